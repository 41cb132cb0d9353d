#pragma once

#include "logic/TargetCamera.h"

class Pelican;

// Follows the pelican, looks ahead of its facing, and rides booster tubes
// with it: while the pelican waits at a tube's entry the camera closes in,
// then lets the ride start with the pelican's half loop.
class PelicanCamera : public TargetCamera {
public:
    // An eased step this short (units) counts as having caught up at a tube.
    static constexpr float kTubeCaughtUp = 3.0f;
    // How far in front of the character the game-over view sits (units, +z).
    static constexpr float kGameOverDistance = 400.0f;

    explicit PelicanCamera(GameEngine& engine) : TargetCamera(engine) {}

    int GetType() const override { return CameraType::Pelican; }
    // The pelican (character kind 1).
    void FindTarget() override;
    // x and y looked ahead by LookAheadDistance and raised by the height
    // offset, z at the pelican's camera depth.
    Vector4 GetTargetPoint() override;

protected:
    void Follow(Object& target) override;
};
