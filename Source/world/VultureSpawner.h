#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "objects/ObjectType.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "world/Enemy.h"


// Sends vultures along a line or curve path once its trigger is reached.
class VultureSpawner : public Enemy {
public:
    explicit VultureSpawner(GameEngine& engine);

    void Init() override;
    void Update(float dt) override;
    void Reset() override;
    void EditorDraw(Graphics& graphics) override;
    void CopyTo(Object* clone) override;
    void OnDestroy() override;
    void Translate(float dx, float dy, float dz) override;
    void Rotate(float degrees) override;
    void ComputeBounds() override;

    // Creates the checkpoint trigger that wakes the spawner, beside it.
    Object* CreateActivationTrigger();
    // Restarts the shot clip; the vulture comes out partway through it.
    void FireCannon();
    // Releases the vulture once the shot clip has passed the shoot time.
    void CheckShot();
    // Makes a vulture beside the muzzle, on a copy of the flight path.
    Object* SpawnVulture();
    // A wall for a character that cannot defeat it, a sensor for one that can.
    void SetContactMode();
    void RotatePath(float degrees);
    // The path of the current vulture type, or null for a type with none.
    Shape* CurrentPath();

    int32_t m_vultureType = 0;
    float m_vultureSpeed = 0.0f;
    float m_spawnTime = 0.0f;
    // The flight paths are free-standing shapes of the spawner's own.
    LineShape m_ownLinePath;
    CurveShape m_ownCurvePath;
    LineShape* m_linePath = &m_ownLinePath;
    CurveShape* m_curvePath = &m_ownCurvePath;
    ObjectPtr<Object> m_activationTrigger;
    float m_vultureOffset = 0.0f;
    float m_shootTime = 0.0f;
    LogicItem* m_shootEffect = nullptr;
    float m_shotClock = 0.0f;
    bool m_shotPending = false;
    bool m_isSpawning = false;
    // The vultures it fired and how many; tests and the level read them.
    int32_t m_vulturesFired = 0;
    ObjectPtr<Object> m_lastVulture;
};
