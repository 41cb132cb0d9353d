#pragma once

#include "editor/tools/LightTool.h"
#include "world/Light.h"

// Places and edits spot lights; Alt with a drag moves the point the light
// aims at nearer or farther.
class SpotLightTool : public LightTool {
public:
    SpotLightTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : LightTool(engine, cursor, input) {
        m_toolPath = "Light/Spot";
        m_lightType = Light::Kind::Spot;
    }

    void TweakAltKeyMouseMotion() override {
        if (Light* light = GetLight()) light->m_targetDistance += m_cursorDelta.y;
    }
};
