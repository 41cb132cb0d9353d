/*
 * Sets the tool path and the light kind in the constructor and leaves all placing and editing to
 * LightTool.
 */
#pragma once

#include "editor/tools/LightTool.h"
#include "world/Light.h"

// Places and edits point lights.
class PointLightTool : public LightTool {
public:
    PointLightTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : LightTool(engine, cursor, input) {
        m_toolPath = "Light/Point";
        m_lightType = Light::Kind::Point;
    }
};
