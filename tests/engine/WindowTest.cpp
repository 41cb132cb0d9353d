#include <gtest/gtest.h>

#include <vector>

#include "engine/GameEngine.h"

namespace {

class FakePad : public PadSource {
public:
    void Read(RawPadState& out) override { out = state; }
    RawPadState state{};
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
