#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/GameEngine.h"

namespace {

class FakePad : public PadSource {
public:
    bool Read(RawPadState& out) override {
        out = connected ? state : RawPadState{};
        return connected;
    }
    RawPadState state{};
    bool connected = true;
};

// Collects the pad button messages as (+bit) for down and (-bit) for up.
struct PadLog {
    std::vector<int> events;
    static void Callback(void* self, Message& m) {
        auto* log = static_cast<PadLog*>(self);
        if (m.id == MsgPadButtonDown) log->events.push_back(As<MsgPadButtonDown>(m).bit);
        if (m.id == MsgPadButtonUp) log->events.push_back(-As<MsgPadButtonUp>(m).bit);
    }
};

class WindowPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<FakePad>();
        pad = source.get();
        engine.GetWindow().SetPadSource(std::move(source));
        engine.Bus().Subscribe(&log, &PadLog::Callback);
    }
    void Poll(int16_t x, int16_t y, uint8_t left = 0, uint8_t right = 0, uint16_t buttons = 0) {
        pad->state.leftStickX = x;
        pad->state.leftStickY = y;
        pad->state.leftTrigger = left;
        pad->state.rightTrigger = right;
        pad->state.buttons = buttons;
        engine.GetWindow().PollPad();
    }
    uint32_t Held() { return engine.GetWindow().GetPadState().heldBits; }
    const RawPadState& Raw() { return engine.GetWindow().GetPadState().pad; }
    void Key(SDL_Keycode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = key;
        engine.GetWindow().DispatchEvent(event);
    }

    GameEngine engine;
    FakePad* pad = nullptr;
    PadLog log;
};

TEST_F(WindowPadTest, HeldTriggerRepeatsItsDownMessageEveryPoll) {
    for (int i = 0; i < 3; ++i) Poll(0, 0, 200, 0);
    Poll(0, 0, 0, 0);
    EXPECT_EQ(log.events, (std::vector<int>{0x200, 0x200, 0x200, -0x200}));
    log.events.clear();
    Poll(0, 0, 0, 31);
    Poll(0, 0, 0, 30);
    EXPECT_EQ(log.events, (std::vector<int>{0x100, -0x100}));
}

TEST_F(WindowPadTest, ButtonsSendOneEdgeEachInTheirOrder) {
    const uint16_t all = PadButtons::kA | PadButtons::kB | PadButtons::kX | PadButtons::kStart | PadButtons::kY;
    Poll(0, 0, 0, 0, all);
    Poll(0, 0, 0, 0, all);
    EXPECT_EQ(log.events, (std::vector<int>{0x20, 0x40, 0x80, 0x10}));
    EXPECT_EQ(engine.GetWindow().GetPadState().pressedBits, 0u) << "pressed bits clear at every poll";
    Poll(0, 0);
    EXPECT_EQ(Held(), 0u);
}

TEST_F(WindowPadTest, StickDirectionsAndDeadZone) {
    struct Case {
        std::vector<std::pair<int16_t, int16_t>> polls;
        std::vector<int> events;
    };
    const Case cases[] = {
        // Fully down, then back into the dead zone.
        {{{0, -32768}, {0, 0}}, {0x8, -0x8}},
        // Down-left holds two bits; the dead zone releases down then left.
        {{{-20000, -20000}, {0, 0}}, {0x8, 0x1, -0x8, -0x1}},
        // The dead-zone corner is inside; one unit more along x alone sets right.
        {{{8688, 8688}}, {}},
        {{{8689, 0}}, {0x2}},
        // A 3:4 diagonal (0.6 and 0.8 after normalising) holds up and right.
        {{{12000, 16000}}, {0x4, 0x2}},
    };
    for (const Case& c : cases) {
        log.events.clear();
        for (auto [x, y] : c.polls) Poll(x, y);
        EXPECT_EQ(log.events, c.events);
        Poll(0, 0);
    }
}

TEST_F(WindowPadTest, LeavingADirectionReleasesOnlyThatBit) {
    Poll(0, 30000);
    EXPECT_EQ(Held(), 0x4u);
    Poll(30000, 12000);  // normalised y ~ 0.37: up is released, right pressed
    EXPECT_EQ(Held(), 0x2u);
    EXPECT_EQ(log.events, (std::vector<int>{0x4, -0x4, 0x2}));
}

TEST_F(WindowPadTest, MissingPadReadsAsNothingPressed) {
    engine.GetWindow().SetPadSource(nullptr);
    engine.GetWindow().PollPad();
    EXPECT_TRUE(log.events.empty());
    auto query = MakeMessage<MsgGetPadState>();
    engine.Bus().Broadcast(query);
    ASSERT_NE(query.pad, nullptr);
    EXPECT_EQ(query.pad->pad.buttons, 0);
    auto bits = MakeMessage<MsgGetPadBits>();
    engine.Bus().Broadcast(bits);
    ASSERT_NE(bits.bits, nullptr);
    EXPECT_EQ(bits.bits[0], 0u);
    EXPECT_EQ(&bits.bits[1], &query.pad->pressedBits);
}

// The keyboard's layout, through the pad layer: with no pad connected each key
// fills its pad field, and the pad bits follow as they would from a pad. The
// keys the game reads as keys in play fill nothing.
TEST_F(WindowPadTest, WithoutAPadTheKeyboardFillsThePadInItsLayout) {
    pad->connected = false;
    struct Case {
        SDL_Keycode key;
        int16_t x, y;
        uint8_t left, right;
        uint16_t buttons;
        uint32_t bits;
    };
    const Case cases[] = {
        {SDLK_w, 0, 32767, 0, 0, 0, PadBit::kUp},
        {SDLK_a, -32767, 0, 0, 0, 0, PadBit::kLeft},
        {SDLK_s, 0, -32767, 0, 0, 0, PadBit::kDown},
        {SDLK_d, 32767, 0, 0, 0, 0, PadBit::kRight},
        {SDLK_SPACE, 0, 0, 0, 255, 0, PadBit::kRightTrigger},
        {SDLK_LSHIFT, 0, 0, 255, 0, 0, PadBit::kLeftTrigger},
        {SDLK_k, 0, 0, 0, 0, PadButtons::kA, PadBit::kA},
        {SDLK_l, 0, 0, 0, 0, PadButtons::kB, PadBit::kB},
        {SDLK_j, 0, 0, 0, 0, PadButtons::kX, PadBit::kX},
        {SDLK_i, 0, 0, 0, 0, PadButtons::kY, 0},
        {SDLK_p, 0, 0, 0, 0, PadButtons::kStart, PadBit::kStart},
        {SDLK_UP, 0, 0, 0, 0, 0, 0},
        {SDLK_DOWN, 0, 0, 0, 0, 0, 0},
        {SDLK_LEFT, 0, 0, 0, 0, 0, 0},
        {SDLK_RIGHT, 0, 0, 0, 0, 0, 0},
        {SDLK_RETURN, 0, 0, 0, 0, 0, 0},
        {SDLK_ESCAPE, 0, 0, 0, 0, 0, 0},
        {SDLK_q, 0, 0, 0, 0, 0, 0},
        {SDLK_1, 0, 0, 0, 0, 0, 0},
        {SDLK_BACKQUOTE, 0, 0, 0, 0, 0, 0},
        {SDLK_F1, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Key(c.key, true);
        engine.GetWindow().PollPad();
        EXPECT_EQ(Raw().leftStickX, c.x) << SDL_GetKeyName(c.key);
        EXPECT_EQ(Raw().leftStickY, c.y) << SDL_GetKeyName(c.key);
        EXPECT_EQ(Raw().leftTrigger, c.left) << SDL_GetKeyName(c.key);
        EXPECT_EQ(Raw().rightTrigger, c.right) << SDL_GetKeyName(c.key);
        EXPECT_EQ(Raw().buttons, c.buttons) << SDL_GetKeyName(c.key);
        EXPECT_EQ(Held(), c.bits) << SDL_GetKeyName(c.key);
        Key(c.key, false);
        engine.GetWindow().PollPad();
        EXPECT_EQ(Held(), 0u) << SDL_GetKeyName(c.key);
    }
}

// Two stick keys push a diagonal and opposite ones cancel; a connected pad
// takes over from the keys held, and in edit mode the keys are the editor's.
TEST_F(WindowPadTest, AConnectedPadOrEditModeTakesTheKeyboardOff) {
    pad->connected = false;
    Key(SDLK_w, true);
    Key(SDLK_d, true);
    engine.GetWindow().PollPad();
    EXPECT_EQ(Held(), PadBit::kUp | PadBit::kRight);
    Key(SDLK_a, true);
    engine.GetWindow().PollPad();
    EXPECT_EQ(Raw().leftStickX, 0);
    EXPECT_EQ(Held(), PadBit::kUp);

    pad->connected = true;
    pad->state = RawPadState{};
    pad->state.rightTrigger = 200;
    engine.GetWindow().PollPad();
    EXPECT_EQ(Raw().leftStickY, 0) << "the pad's own state, not the keys";
    EXPECT_EQ(Raw().rightTrigger, 200);

    pad->connected = false;
    engine.GetWindow().PollPad();
    EXPECT_EQ(Raw().leftStickY, 32767) << "the keys still held play again";

    auto edit = MakeMessage<MsgSetEditorMode>();
    edit.on = 1;
    engine.Bus().Broadcast(edit);
    Key(SDLK_s, true);
    engine.GetWindow().PollPad();
    EXPECT_EQ(Raw().leftStickY, 0);
    EXPECT_EQ(Held(), 0u);
    edit.on = 0;
    engine.Bus().Broadcast(edit);
    engine.GetWindow().PollPad();
    EXPECT_EQ(Held(), 0u) << "no key held in edit mode carries out of it";
}

// Collects the key and mouse button messages of a frame: +code for a press,
// -code for a release (mouse buttons as 1000 + button).
struct PressLog {
    std::vector<int> events;
    static void Callback(void* self, Message& m) {
        auto* log = static_cast<PressLog*>(self);
        if (m.id == MsgKeyDown) log->events.push_back(As<MsgKeyDown>(m).key);
        if (m.id == MsgKeyUp) log->events.push_back(-As<MsgKeyUp>(m).key);
        if (m.id == MsgMouseButtonDown) log->events.push_back(1000 + As<MsgMouseButtonDown>(m).button);
        if (m.id == MsgMouseButtonUp) log->events.push_back(-1000 - As<MsgMouseButtonUp>(m).button);
    }
};

// A key or a click pressed and released between two frames is latched: the
// press is seen in one frame, the release in the next, and the keyboard pad
// holds its key for one poll. Two quick clicks make two presses.
TEST_F(WindowPadTest, APressShorterThanAFrameIsSeenForOneFrame) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    pad->connected = false;
    PressLog presses;
    engine.Bus().Subscribe(&presses, &PressLog::Callback);
    auto push = [](uint32_t type, SDL_Keycode key, uint8_t button) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
            event.key.keysym.sym = key;
        } else {
            event.button.button = button;
        }
        SDL_PushEvent(&event);
    };
    push(SDL_KEYDOWN, SDLK_w, 0);
    push(SDL_KEYUP, SDLK_w, 0);
    push(SDL_MOUSEBUTTONDOWN, 0, 1);
    push(SDL_MOUSEBUTTONUP, 0, 1);
    push(SDL_MOUSEBUTTONDOWN, 0, 1);
    push(SDL_MOUSEBUTTONUP, 0, 1);
    std::vector<std::vector<int>> frames;
    std::vector<uint32_t> held;
    for (int i = 0; i < 4; ++i) {
        presses.events.clear();
        engine.GetWindow().Update(0.016f);
        frames.push_back(presses.events);
        held.push_back(Held());
    }
    EXPECT_EQ(frames[0], (std::vector<int>{SDLK_w, 1001}));
    EXPECT_EQ(frames[1], (std::vector<int>{-SDLK_w, -1001, 1001}));
    EXPECT_EQ(frames[2], (std::vector<int>{-1001}));
    EXPECT_TRUE(frames[3].empty());
    // The pad is polled before the frame's events: the key shows in the next poll.
    EXPECT_EQ(held, (std::vector<uint32_t>{0u, PadBit::kUp, 0u, 0u}));
    engine.Bus().Unsubscribe(&presses);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(WindowMessages, ZeroWidthResolutionBecomesTheDesktopSize) {
    GameEngine engine;
    struct SizeSeen {
        int width = -1, height = -1;
        static void Callback(void* self, Message& m) {
            if (m.id != MsgSetResolution) return;
            auto* s = static_cast<SizeSeen*>(self);
            s->width = As<MsgSetResolution>(m).width;
            s->height = As<MsgSetResolution>(m).height;
        }
    } later;
    engine.Bus().Subscribe(&later, &SizeSeen::Callback);
    auto m = MakeMessage<MsgSetResolution>();
    m.width = 0;
    m.height = 123;
    engine.Bus().Broadcast(m);
    EXPECT_EQ(m.oldWidth, 1170);
    EXPECT_EQ(m.oldHeight, 760);
    EXPECT_GT(later.width, 0);
    EXPECT_NE(later.height, 123);
    auto get = MakeMessage<MsgGetResolution>();
    engine.Bus().Broadcast(get);
    EXPECT_EQ(get.width, later.width);
}

}  // namespace
