#pragma once

#include "logic/TargetCamera.h"

// Follows the frog, looks ahead of its fall, and looks at the rotator pole
// while the frog rides it.
class FrogCamera : public TargetCamera {
public:
    static constexpr float kGameOverDistance = 400.0f;
    static constexpr const char* kVelocityPushPath = "Frog/VelocityPush";

    explicit FrogCamera(GameEngine& engine) : TargetCamera(engine) {}

    // The engine bar keeps the address of the velocity push: the switch
    // takes it off the bar before the camera goes.
    void RemoveTweak();

    int GetType() const override { return CameraType::Frog; }
    // The frog (character kind 2); offers the velocity push on the engine bar.
    void FindTarget() override;
    Vector4 GetTargetPoint() override;

protected:
    void Follow(Object& target) override;

private:
    bool m_tweakAdded = false;
};
