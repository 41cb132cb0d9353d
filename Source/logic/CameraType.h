#pragma once

#include <cstdint>

// The camera type ids: what Camera::GetType answers and the CameraType of
// camera records. Any other value names no camera.
namespace CameraType {
enum : int32_t {
    Plain = 1,
    Cut = 2,
    Transition = 3,
    Pelican = 4,
    Frog = 5,
    Snake = 6,
    Target = 7,
    SimpleTarget = 8,
    InputControlled2D = 9,
    InputControlled3D = 10,
};
constexpr int32_t kFirst = Plain;
constexpr int32_t kLast = InputControlled3D;
inline bool IsValid(int32_t type) { return type >= kFirst && type <= kLast; }
// The types that follow an object and take a catch-up.
inline bool IsTargetType(int32_t type) { return type >= Pelican && type <= SimpleTarget; }
}  // namespace CameraType
