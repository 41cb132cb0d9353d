#pragma once

#include "editor/tools/LightTool.h"
#include "world/Light.h"

// Places and edits spot lights.
class SpotLightTool : public LightTool {
public:
    SpotLightTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : LightTool(engine, cursor, input) {
        m_toolPath = "Light/Spot";
        m_lightType = Light::Kind::Spot;
    }
};
