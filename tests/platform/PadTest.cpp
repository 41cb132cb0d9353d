/*
 * Checks how the default pad source fills a RawPadState from SDL. The fixture starts SDL, then
 * attaches and opens a virtual controller; its test sets inputs, updates SDL and only then reads.
 * The other test attaches no controller and expects zeros.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/Pad.h"

namespace {

// A virtual SDL game controller stands in for a real pad.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        // No window has the focus in a test, so SDL would otherwise hold back joystick events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr);
    }
    void TearDown() override {
        // The source is released while SDL is still running, because SDL_Quit ends everything it
        // could be using.
        source.reset();
        if (joystick != nullptr) SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(index);
        SDL_Quit();
    }

    int index = -1;
    SDL_Joystick* joystick = nullptr;
    std::unique_ptr<PadSource> source;
};

TEST_F(VirtualPad, ReadsButtonsTriggersAndSticksInTheGameLayout) {
    source = MakeDefaultPadSource();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 20000);
    // SDL reports up as negative. Negating -32768 gives 32768, one more than 16 signed bits hold,
    // so the expected value is 32767.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    SDL_JoystickUpdate();

    RawPadState state{};
    source->Read(state);
    EXPECT_EQ(state.buttons, PadButtons::kA | PadButtons::kStart);
    EXPECT_EQ(state.leftTrigger, 255);
    EXPECT_EQ(state.rightTrigger, 0);
    EXPECT_EQ(state.leftStickX, 20000);
    EXPECT_EQ(state.leftStickY, 32767) << "up reads positive";
}

TEST(NoPad, ReadsAllZero) {
    ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
    auto source = MakeDefaultPadSource();
    RawPadState state;
    // The stale value shows that Read overwrites the state even without a pad.
    state.buttons = 0xFFFF;
    source->Read(state);
    EXPECT_EQ(state.buttons, 0);
    EXPECT_EQ(state.leftStickY, 0);
    source.reset();
    SDL_Quit();
}

}  // namespace
