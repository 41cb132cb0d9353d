/*
 * Turns two points into a unit aiming vector, with an optional quarter turn about z, and measures
 * the angle between unit vectors.
 */
#include "editor/Aiming.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRadiansToDegrees = 57.295776f;

}  // namespace

bool AimToward(const Vector3& from, const Vector3& to, AimTurn turn, Vector3& out) {
    const Vector3 d(to.x - from.x, to.y - from.y, to.z - from.z);
    const float length = d.Length();
    // Written as a negation so that a NaN length also answers false before the divisions.
    if (!(length > 0.0f)) return false;
    const Vector3 n(d.x / length, d.y / length, d.z / length);
    switch (turn) {
        // Aiming along (1, 0, 0), this gives (0, -1, 0) and the next case (0, 1, 0).
        case AimTurn::Clockwise: out = Vector3(n.y, -n.x, n.z); break;
        case AimTurn::CounterClockwise: out = Vector3(-n.y, n.x, n.z); break;
        case AimTurn::None: out = n; break;
    }
    return true;
}

float AngleBetweenDegrees(const Vector3& a, const Vector3& b) {
    return std::acos(std::clamp(a.Dot(b), -1.0f, 1.0f)) * kRadiansToDegrees;
}
