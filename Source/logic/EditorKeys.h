#pragma once

#include <cstdint>

// The key codes (low 16 bits of MsgKeyDown/MsgKeyUp) and mouse buttons the
// editor cameras answer.
namespace EditorKeys {
constexpr uint16_t kRight = 79;
constexpr uint16_t kLeft = 80;
constexpr uint16_t kDown = 81;
constexpr uint16_t kUp = 82;
constexpr uint16_t kA = 97;
constexpr uint16_t kD = 100;
constexpr uint16_t kS = 115;
constexpr uint16_t kW = 119;
constexpr uint16_t kLeftCtrl = 224;
constexpr uint16_t kLeftShift = 225;
constexpr uint16_t kLeftAlt = 226;
constexpr uint16_t kRightCtrl = 228;
constexpr uint16_t kRightShift = 229;
constexpr uint16_t kRightAlt = 230;
constexpr int32_t kLeftButton = 1;
constexpr int32_t kMiddleButton = 2;
// Bit of the motion message's button state: middle held.
constexpr int32_t kMiddleHeld = 2;

// The move bit of a key: 1 up/forward, 2 left, 4 right, 8 down/back; 0 for
// other keys.
inline int32_t MoveBit(uint16_t key) {
    switch (key) {
        case kUp:
        case kW:
            return 1;
        case kLeft:
        case kA:
            return 2;
        case kRight:
        case kD:
            return 4;
        case kDown:
        case kS:
            return 8;
        default:
            return 0;
    }
}
}  // namespace EditorKeys
