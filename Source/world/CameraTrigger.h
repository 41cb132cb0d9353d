#pragma once

#include <cstdint>
#include <vector>

#include "logic/CameraPose.h"
#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Switches the camera when the player reaches it.
class CameraTrigger : public Trigger {
public:
    explicit CameraTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::CameraTrigger;
    }

    int32_t m_cameraKind = 0;
    CameraPose m_pose{};
    std::vector<CameraPose> m_poses{};
};
