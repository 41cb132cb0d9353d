#pragma once

#include <cstdint>
#include <vector>

#include "engine/Vector3.h"

// Twice the signed area of the outline (x right, y up): negative when it runs
// clockwise.
float SignedAreaSum(const std::vector<Vector3>& outline);

// A copy of the outline in counter-clockwise order (x right, y up): reversed
// when its signed area is negative, as given otherwise (a zero area too).
std::vector<Vector3> MakeCounterClockwise(const std::vector<Vector3>& outline);

// Ear clipping of the polygon whose corners are the points of `points` named
// by `remaining`, in order. Appends three indices per clipped ear to `output`
// and consumes `remaining`. Only x and y decide the turns. An outline that
// leaves no ear (self-intersecting or degenerate) stays partly unfilled.
void Triangulate(std::vector<uint32_t>& remaining, std::vector<uint32_t>& output, const std::vector<Vector3>& points);
