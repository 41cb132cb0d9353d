#pragma once

#include "engine/Vector3.h"
#include "objects/Object.h"

// The level's fog. Each setter stores its value and hands it to the renderer,
// which keeps the last values it was given.
class Fog : public Object {
public:
    explicit Fog(GameEngine& engine);

    void SetFogColor(float r, float g, float b);
    void SetFar(float value);
    void SetVolume(float value);
    void SetCap(float value);

    Vector3 m_fogColor{0.0f, 0.0f, 0.0f};
    float m_far = 0.0f;
    float m_volume = 0.0f;
    float m_cap = 0.0f;
};
