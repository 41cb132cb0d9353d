/*
 * Folds single input messages into a word of flag bits and compares the result with hand-written
 * expectations. A table drives most of it: each row's starting word goes through ApplyOne, which
 * builds the matching message and hands it to Apply, and the result is checked twice, as it stands
 * and masked with kKeptAtFrameEnd. The last test instead chains calls, feeding each returned word
 * into the next, to show how several messages in one frame combine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editor/InputFlags.h"
#include "engine/Message.h"

namespace {

using namespace InputFlags;

// One row: the left release starts at LeftMouseHeld, becomes LeftMouseReleased after the message,
// and masks to 0 because a release bit lasts only for its frame.
struct InputCase {
    const char* what;
    MessageId id;
    int32_t value;  // key code, button or wheel amount
    uint32_t before;
    uint32_t after;      // the word right after the message
    uint32_t frameEnd;   // the word after the end-of-update mask
};

// The word is taken by value, so Apply changes a local copy and the caller must use the returned
// word.
uint32_t ApplyOne(uint32_t word, MessageId id, int32_t value) {
    switch (id) {
        case MsgKeyDown:
        case MsgKeyUp: {
            auto key = MakeMessage<MsgKeyDown>();
            // Presses and releases share one message struct, so the id has to be overwritten or a
            // release would arrive as a press.
            key.id = id;
            key.key = static_cast<uint16_t>(value);
            key.modifiers = 0x40;  // the modifier field is never read
            Apply(word, key);
            break;
        }
        case MsgMouseButtonDown:
        case MsgMouseButtonUp: {
            auto button = MakeMessage<MsgMouseButtonDown>();
            button.id = id;
            button.button = value;
            Apply(word, button);
            break;
        }
        case MsgMouseWheel: {
            auto wheel = MakeMessage<MsgMouseWheel>();
            // A fixed non-zero x lets a row with value 0 stand for a purely horizontal wheel,
            // which is expected to set MouseWheelUp.
            wheel.x = 3;
            wheel.y = value;
            Apply(word, wheel);
            break;
        }
        default: {
            Message other{id};
            Apply(word, other);
            break;
        }
    }
    return word;
}

TEST(InputFlags, EachMessageSetsItsBitAndTheFrameEndKeepsOnlyHeldBits) {
    // Release rows start with the held bit set, so a release that failed to clear it would show up
    // in the after column.
    const InputCase cases[] = {
        {"left press", MsgMouseButtonDown, 1, 0, LeftMouseHeld, LeftMouseHeld},
        {"left release", MsgMouseButtonUp, 1, LeftMouseHeld, LeftMouseReleased, 0},
        {"right press", MsgMouseButtonDown, 3, 0, RightMouseHeld, RightMouseHeld},
        {"right release", MsgMouseButtonUp, 3, RightMouseHeld, RightMouseReleased, 0},
        {"middle press", MsgMouseButtonDown, 2, 0, MiddleMouseHeld, MiddleMouseHeld},
        {"middle release", MsgMouseButtonUp, 2, MiddleMouseHeld, MiddleMouseReleased, 0},
        {"fourth button", MsgMouseButtonDown, 4, 0, 0, 0},
        {"wheel down", MsgMouseWheel, -1, 0, MouseWheelDown, 0},
        {"wheel up", MsgMouseWheel, 2, 0, MouseWheelUp, 0},
        {"horizontal wheel only", MsgMouseWheel, 0, 0, MouseWheelUp, 0},
        {"left ctrl", MsgKeyDown, 224, 0, CtrlKeyHeld, CtrlKeyHeld},
        {"right ctrl up", MsgKeyUp, 228, CtrlKeyHeld, 0, 0},
        {"right shift", MsgKeyDown, 229, 0, ShiftKeyHeld, ShiftKeyHeld},
        {"left alt", MsgKeyDown, 226, 0, AltKeyHeld, AltKeyHeld},
        {"right alt up", MsgKeyUp, 230, AltKeyHeld, 0, 0},
        {"delete down", MsgKeyDown, 127, 0, DeleteKeyHeld, DeleteKeyHeld},
        {"delete up", MsgKeyUp, 127, DeleteKeyHeld, DeleteKeyPressed, 0},
        {"c down", MsgKeyDown, 99, 0, CKeyHeld, CKeyHeld},
        {"c up", MsgKeyUp, 99, CKeyHeld, CKeyPressed, 0},
        {"slash down", MsgKeyDown, 47, 0, CKeyHeld, CKeyHeld},
        {"slash up sets no press", MsgKeyUp, 47, CKeyHeld, 0, 0},
        {"z up", MsgKeyUp, 122, ZKeyHeld, ZKeyPressed, 0},
        {"x down with ctrl", MsgKeyDown, 120, CtrlKeyHeld, CtrlKeyHeld | XKeyHeld, CtrlKeyHeld | XKeyHeld},
        {"x up", MsgKeyUp, 120, XKeyHeld, XKeyPressed, 0},
        {"v down sets nothing", MsgKeyDown, 118, 0, 0, 0},
        {"v up", MsgKeyUp, 118, 0, VKeyPressed, 0},
        {"an editor key", MsgKeyDown, 113, 0, 0, 0},
        {"not an input message", MsgQuit, 0, LeftMouseHeld, LeftMouseHeld, LeftMouseHeld},
    };
    for (const InputCase& c : cases) {
        const uint32_t after = ApplyOne(c.before, c.id, c.value);
        EXPECT_EQ(after, c.after) << c.what;
        EXPECT_EQ(after & kKeptAtFrameEnd, c.frameEnd) << c.what;
    }
}

TEST(InputFlags, APressAndReleaseInOneFrameLeaveOnlyTheRelease) {
    uint32_t word = ApplyOne(0, MsgMouseButtonDown, 1);
    word = ApplyOne(word, MsgMouseButtonUp, 1);
    EXPECT_EQ(word, static_cast<uint32_t>(LeftMouseReleased));
    // Both wheel directions in one frame set both bits.
    word = ApplyOne(ApplyOne(0, MsgMouseWheel, -1), MsgMouseWheel, 1);
    EXPECT_EQ(word, static_cast<uint32_t>(MouseWheelUp | MouseWheelDown));
    // Every held bit must lie inside the frame-end mask, or a key or button still down would be
    // forgotten after one frame.
    EXPECT_EQ(kHeldBits & ~kKeptAtFrameEnd, 0u);
}

}  // namespace
