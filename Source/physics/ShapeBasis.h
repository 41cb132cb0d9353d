#pragma once

#include <vector>

// Where one shape sits in an alternative layout of a body's shapes, measured
// with the body at angle 0.
struct ShapeOffset {
    float angle = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// One entry per shape, in shape order: a body facing left or right, or a
// portal's two sides, swaps between these.
using ShapeBasis = std::vector<ShapeOffset>;
