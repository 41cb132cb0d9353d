#pragma once

#include <algorithm>
#include <cmath>

#include "engine/FrameTimer.h"
#include "engine/Matrix4.h"
#include "engine/Vector3.h"

// The small steps the frog's files share: angles from unit dot products,
// turns about an axis and the timers it borrows, which may be missing.
namespace frog {

constexpr float kRadiansToDegrees = 57.29578f;
// The tongue's links are this long; the flown path is cut into pieces of it.
constexpr float kTongueSegmentLength = 10.0f;

// Angles measured from the normal and its tangent use acos; rounding can
// carry a dot product of unit vectors just past 1.
inline float SafeAcosDegrees(float value) { return std::acos(std::clamp(value, -1.0f, 1.0f)) * kRadiansToDegrees; }

inline Vector3 TurnAbout(const Vector3& v, const Vector3& axis, float degrees) {
    return Matrix4::AxisAngle(Vector4(axis.x, axis.y, axis.z, 0.0f), degrees).RotateVector(v);
}

inline bool Expired(const FrameTimer* timer) { return timer != nullptr && timer->HasExpired(); }
inline void StartTimer(FrameTimer* timer, unsigned int milliseconds) {
    if (timer != nullptr) timer->Start(milliseconds);
}
inline void StopTimer(FrameTimer* timer) {
    if (timer != nullptr) timer->Stop();
}

}  // namespace frog
