#pragma once

#include <cstdint>
#include <string>

#include "engine/CheckedPtr.h"
#include "objects/Interactable.h"
#include "objects/ObjectType.h"

class LogicItem;

// A collectible ball: normal, gold (worth five) or diamond (counted once
// as a diamond). It rests until a sensor touches it, flies to the player, and
// is collected at the next sensor contact of the current character.
class ZepaBall : public Interactable {
public:
    explicit ZepaBall(GameEngine& engine);

    void Init() override;
    void Update(float dt) override;
    void Reset() override;
    void CopyTo(Object* clone) override;

    // Stores the name, empties the ball's sound map and registers that sound.
    void SetSound(const char* name);
    // Kinds: 0 normal, 1 gold, 2 diamond; each has its mesh and size. Other
    // values are kept and change nothing else.
    void SetBallType(int32_t kind);
    // Starts the flight to the player: the sensor shrinks to half the ball.
    void StartAttraction();
    // A diamond's mesh and glow: the collected look once it was taken.
    void DressDiamond();
    static constexpr const char* kCollectedDiamondMesh = "ZepaDiamondCollected";
    // The speed of the flight toward a player moving at the given speed.
    float FlightSpeed(float playerSpeed) const { return m_attractionForce / 35.0f * playerSpeed + m_attractionForce * 5.0f; }

    int32_t m_ballKind = 0;
    bool m_attracting = false;
    bool m_spawned = false;
    bool m_inBoosterTube = false;
    bool m_diamondCollected = false;
    // The direction as the level file holds it: a diamond's own is its spin,
    // set at every reset and turned while it flies to the player.
    Vector4 m_storedDirection{0.0f, 0.0f, 1.0f, 0.0f};
    float m_attractionForce = 0.0f;
    float m_keptSensorRadius = 0.0f;
    std::string m_soundName{};
    ObjectPtr<Object> m_tubeCompanion;
    LogicItem* m_popEffect = nullptr;

private:
    // A sensor of the current character touched the ball in this step.
    bool TouchedByPlayer() const;
    void Collect();
    void RestoreSensorRadius();
};
