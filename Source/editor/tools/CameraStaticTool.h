#pragma once

#include "editor/tools/CameraTool.h"

// Places and edits the camera triggers that cut to a still camera pose.
class CameraStaticTool : public CameraTool {
public:
    CameraStaticTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CameraTool(engine, cursor, input) {
        m_toolPath = "Camera/Static";
    }
};
