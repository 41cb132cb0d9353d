#pragma once

#include "editor/tools/EnemyTool.h"
#include "engine/Vector3.h"
#include "objects/ObjectType.h"

class VultureSpawner;

// The base of the vulture spawner tools, one per path kind: the spawner is
// placed by drawing its vultures' path from its muzzle, turning toward the
// path's first stretch, and gets its activation trigger when the path is
// done. Its shooting values are shared by every spawner, its spawn time is
// its own. Only its subclasses are built.
class VultureTool : public EnemyTool {
public:
    VultureTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    void TweakCtrlKeyMouseWheelUp() override;
    void TweakCtrlKeyMouseWheelDown() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;
    // Takes spawners of the tool's path kind only.
    bool IsToolFor(Object* object) override;

    VultureSpawner* EditedSpawner() const;
    // The muzzle: half the cannon's width out along its side.
    Vector3 Muzzle() const;
    // Before the path's first point the spawner follows the cursor; with it,
    // the spawner turns toward the point; a right release before the first
    // point stands it upright again.
    void AimWhileDrawing(int pointsDrawn, const Vector3& toward);

    // 0 line, 1 curve: the spawners the tool places and takes.
    int32_t m_vultureType = 0;
    float m_spawnTime = 0.0f;
    // Half the spawner's VultureSpeed.
    float m_vultureSpeed = 0.0f;
    float m_shootOffset = 0.0f;
    float m_shootTime = 0.0f;
};
