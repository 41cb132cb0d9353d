#pragma once

#include "objects/Object.h"

// The level's fog. Each setter stores its value and hands it to the renderer,
// which keeps the last values it was given. The fog colour is the object's
// colour, with alpha 0.
class Fog : public Object {
public:
    explicit Fog(GameEngine& engine);

    void SetFogColor(float r, float g, float b);
    void SetFar(float value);
    void SetVolume(float value);
    void SetCap(float value);

    float m_far = 0.0f;
    float m_volume = 0.0f;
    float m_cap = 0.0f;
};
