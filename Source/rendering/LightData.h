#pragma once

#include <cstdint>

#include "engine/Vector3.h"

// What the light pass reads from a light object, in world space. Graphics
// fills it from each Light it holds.
struct LightData {
    enum Type : int32_t { Point = 0, Spot = 1, Directional = 2 };

    int32_t type = Point;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 direction{1.0f, 0.0f, 0.0f};
    Vector3 ambient{0.0f, 0.0f, 0.0f};
    Vector3 diffuse{1.0f, 1.0f, 1.0f};
    Vector3 specular{0.0f, 0.0f, 0.0f};
    float constantAtt = 1.0f;
    float linearAtt = 0.0f;
    float quadraticAtt = 0.0f;
    float innerAngle = 0.52359878f;  // radians
    float outerAngle = 1.04719755f;
    float radius = 1000.0f;
    uint8_t shadowCaster = 0;
    bool active = true;
};
