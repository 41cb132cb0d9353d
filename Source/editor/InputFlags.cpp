/*
 * Turns key, mouse-button and wheel messages into bits of the word that the editor polls. Small
 * lookup functions map a key or button to its held bit and to its one-shot bit, and Apply sets or
 * clears what they return. A press sets a held bit; a release clears it and raises the one-shot
 * bit, so a click or key stroke takes effect on release.
 */
#include "editor/InputFlags.h"

namespace InputFlags {
namespace {

constexpr uint16_t kKeyDelete = 127;
constexpr uint16_t kKeyC = 99;
constexpr uint16_t kKeySlash = 47;
constexpr uint16_t kKeyV = 118;
constexpr uint16_t kKeyX = 120;
constexpr uint16_t kKeyZ = 122;

// The held bit of a key, 0 for keys that hold nothing.
uint32_t HeldBitOfKey(uint16_t key) {
    // Paired codes share one bit, which follows whichever key changed last: 224 down, 228 down,
    // 228 up leaves CtrlKeyHeld clear.
    switch (key) {
        case 224:
        case 228: return CtrlKeyHeld;
        case 225:
        case 229: return ShiftKeyHeld;
        case 226:
        case 230: return AltKeyHeld;
        case kKeyDelete: return DeleteKeyHeld;
        case kKeyC:
        case kKeySlash: return CKeyHeld;
        case kKeyZ: return ZKeyHeld;
        case kKeyX: return XKeyHeld;
        default: return 0;
    }
}

// The one-shot bit a key's release sets; '/' holds like 'c' but sets none.
uint32_t PressedBitOfKey(uint16_t key) {
    switch (key) {
        case kKeyC: return CKeyPressed;
        case kKeyX: return XKeyPressed;
        case kKeyZ: return ZKeyPressed;
        case kKeyV: return VKeyPressed;
        case kKeyDelete: return DeleteKeyPressed;
        default: return 0;
    }
}

uint32_t HeldBitOfButton(int32_t button) {
    switch (button) {
        case 1: return LeftMouseHeld;
        case 2: return MiddleMouseHeld;
        case 3: return RightMouseHeld;
        default: return 0;
    }
}

uint32_t ReleasedBitOfButton(int32_t button) {
    switch (button) {
        case 1: return LeftMouseReleased;
        case 2: return MiddleMouseReleased;
        case 3: return RightMouseReleased;
        default: return 0;
    }
}

}  // namespace

void Apply(uint32_t& word, const Message& message) {
    Message& record = const_cast<Message&>(message);
    switch (message.id) {
        case MsgKeyDown:
            word |= HeldBitOfKey(As<MsgKeyDown>(record).key);
            break;
        case MsgKeyUp: {
            const uint16_t key = As<MsgKeyUp>(record).key;
            // A key without a held bit yields 0 here, and masking with ~0 leaves the word as it
            // was.
            word &= ~HeldBitOfKey(key);
            word |= PressedBitOfKey(key);
            break;
        }
        case MsgMouseButtonDown:
            word |= HeldBitOfButton(As<MsgMouseButtonDown>(record).button);
            break;
        case MsgMouseButtonUp: {
            const int32_t button = As<MsgMouseButtonUp>(record).button;
            word &= ~HeldBitOfButton(button);
            word |= ReleasedBitOfButton(button);
            break;
        }
        case MsgMouseWheel:
            // A y of exactly 0 counts as up.
            word |= As<MsgMouseWheel>(record).y < 0 ? MouseWheelDown : MouseWheelUp;
            break;
        default:
            break;
    }
}

}  // namespace InputFlags
