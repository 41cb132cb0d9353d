#pragma once

#include <cstdint>

#include "engine/Message.h"

// The level editor's input word. Held bits stay set from a press to its
// release; one-shot bits say that something happened this frame and are
// cleared at the end of every editor update. Only the LevelEditor writes the
// word; the tool box, the tools and the handle read it through a pointer.
namespace InputFlags {
enum : uint32_t {
    LeftMouseHeld = 0x1,
    RightMouseHeld = 0x2,
    MouseWheelUp = 0x4,
    MouseWheelDown = 0x8,
    CtrlKeyHeld = 0x10,
    ShiftKeyHeld = 0x20,
    AltKeyHeld = 0x40,
    DeleteKeyHeld = 0x80,
    CKeyHeld = 0x100,
    ZKeyHeld = 0x200,
    XKeyHeld = 0x400,
    MiddleMouseHeld = 0x800,
    LeftMouseReleased = 0x1000,
    RightMouseReleased = 0x2000,
    MiddleMouseReleased = 0x4000,
    ZKeyPressed = 0x8000,
    XKeyPressed = 0x10000,
    CKeyPressed = 0x20000,
    VKeyPressed = 0x40000,
    DeleteKeyPressed = 0x80000,
};

// What survives the end of an editor update: the held bits.
constexpr uint32_t kKeptAtFrameEnd = 0xFE100FF3u;
// Every bit that a press sets and its release clears.
constexpr uint32_t kHeldBits = LeftMouseHeld | RightMouseHeld | CtrlKeyHeld | ShiftKeyHeld | AltKeyHeld |
                               DeleteKeyHeld | CKeyHeld | ZKeyHeld | XKeyHeld | MiddleMouseHeld;

// Applies a key, mouse-button or wheel message to the word; other messages
// leave it as it is.
void Apply(uint32_t& word, const Message& message);
}  // namespace InputFlags
