#pragma once

#include "rendering/LightData.h"

// What the renderer asks of a light of the scene: its values for the light
// pass, in world space. The renderer knows lights by this face, so it never
// includes the world kind that holds them.
class LightSource {
public:
    virtual LightData ReadLightData() const = 0;

protected:
    ~LightSource() = default;
};
