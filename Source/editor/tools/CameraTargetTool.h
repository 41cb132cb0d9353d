#pragma once

#include "editor/tools/CameraTool.h"

// Places and edits the camera triggers that switch to a character's target
// camera.
class CameraTargetTool : public CameraTool {
public:
    CameraTargetTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CameraTool(engine, cursor, input) {
        m_toolPath = "Camera/Target";
    }
};
