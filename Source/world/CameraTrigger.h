#pragma once

#include <cstdint>
#include <vector>

#include "logic/CameraPose.h"
#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// Switches the camera when the player reaches it.
// Its base moves up to Trigger when Trigger lands; the kind keeps its place.
class CameraTrigger : public BodyBase {
public:
    explicit CameraTrigger(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::CameraTrigger;
        m_flags = ObjectFlags::kTriggerDefault;
    }

    int32_t m_cameraKind = 0;
    CameraPose m_pose{};
    std::vector<CameraPose> m_poses{};
};
