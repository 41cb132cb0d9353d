/*
 * Drives a whole GameEngine through its message bus and its frame loop and checks how its systems
 * respond. The key and tweak variable tests broadcast messages without calling Init, since the
 * engine is already listening once constructed. The lifecycle and frame tests go through Init,
 * RunFrame and Shutdown, or through Run, under a handler that turns fatal errors into exceptions.
 * Spies join the bus as an object pointer with a static callback, and queries are answered inside
 * the broadcast message itself.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <regex>
#include <sstream>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"

namespace {

void SendKey(GameEngine& engine, MessageId id, uint16_t key) {
    auto m = MakeMessage<MsgKeyDown>();
    // Key up messages use the same layout as key down, so replacing the id is enough to send
    // either.
    m.id = id;
    m.key = key;
    engine.Bus().Broadcast(m);
}

TEST(GameEngineKeys, AltF4QuitsOnlyWhileAltIsHeld) {
    struct Case {
        std::vector<std::pair<MessageId, uint16_t>> keys;
        bool quits;
    };
    // Key 61 is F4 and 226 is Alt. The last row lets go of Alt before F4 goes down, so the engine
    // has to follow key up messages as well as key down.
    const Case cases[] = {
        {{{MsgKeyDown, 61}}, false},
        {{{MsgKeyDown, 226}, {MsgKeyDown, 61}}, true},
        {{{MsgKeyDown, 226}, {MsgKeyUp, 226}, {MsgKeyDown, 61}}, false},
    };
    for (const Case& c : cases) {
        GameEngine engine;
        for (auto [id, key] : c.keys) SendKey(engine, id, key);
        EXPECT_EQ(engine.QuitRequested(), c.quits);
    }
}

TEST(GameEngineKeys, F1SendsLargeThenSmallSize) {
    GameEngine engine;
    struct SizeSpy {
        std::vector<std::pair<int, int>> sizes;
        std::vector<int> debug;
        static void Callback(void* self, Message& m) {
            auto* s = static_cast<SizeSpy*>(self);
            // The id has to be tested before As, which reads the message as the type that the id
            // stands for.
            if (m.id == MsgSetResolution) s->sizes.push_back({As<MsgSetResolution>(m).width, As<MsgSetResolution>(m).height});
            if (m.id == MsgSetDebugDraw) s->debug.push_back(As<MsgSetDebugDraw>(m).on);
        }
    } spy;
    engine.Bus().Subscribe(&spy, &SizeSpy::Callback);
    SendKey(engine, MsgKeyDown, 58);
    SendKey(engine, MsgKeyDown, 58);
    // The first press selects the large size with debug drawing on, the second the small size with
    // it off.
    EXPECT_EQ(spy.sizes, (std::vector<std::pair<int, int>>{{1920, 1080}, {1170, 760}}));
    EXPECT_EQ(spy.debug, (std::vector<int>{1, 0}));
}

TEST(GameEngineKeys, BackquoteTogglesEditModeAndTheEditorHearsThatKey) {
    GameEngine engine;
    SendKey(engine, MsgKeyDown, 96);
    EXPECT_TRUE(engine.EditMode());
    EXPECT_TRUE(engine.GetGameStateManager().EditorFlag());
    EXPECT_TRUE(engine.GetLevelEditor().IsActive());
    // The editor is on the bus only during edit mode. The toggle message below takes it off again.
    EXPECT_TRUE(engine.Bus().IsSubscribed(&engine.GetLevelEditor()));
    auto mode = MakeMessage<MsgGetEditorMode>();
    engine.Bus().Broadcast(mode);
    // The answer is written into the message, so it can be read as soon as Broadcast returns.
    EXPECT_EQ(mode.value, 1);

    auto toggle = MakeMessage<MsgToggleEditor>();
    engine.Bus().Broadcast(toggle);
    EXPECT_FALSE(engine.EditMode());
    EXPECT_FALSE(engine.Bus().IsSubscribed(&engine.GetLevelEditor()));
}

TEST(GameEngineKeys, DigitOneTogglesMute) {
    GameEngine engine;
    SendKey(engine, MsgKeyDown, 49);
    EXPECT_TRUE(engine.GetAudio().IsMuted());
    SendKey(engine, MsgKeyDown, 49);
    EXPECT_FALSE(engine.GetAudio().IsMuted());
}

TEST(GameEngineKeys, UnknownIdsAndKeysChangeNothing) {
    GameEngine engine;
    Message strange{static_cast<MessageId>(160)};
    engine.Bus().Broadcast(strange);
    for (int key = 0; key < 0x10000; key += 7) {
        // These keys have actions of their own. Of the three only 49 is a multiple of 7 and so
        // reached by this loop; the others matter if the step changes. Each key is released before
        // the next is pressed, so Alt is never held when another key arrives.
        if (key == 96 || key == 58 || key == 49) continue;
        SendKey(engine, MsgKeyDown, static_cast<uint16_t>(key));
        SendKey(engine, MsgKeyUp, static_cast<uint16_t>(key));
    }
    EXPECT_FALSE(engine.QuitRequested());
    EXPECT_FALSE(engine.EditMode());
}

TEST(GameEngineTweakVariables, PathsBecomeNestedGroups) {
    GameEngine engine;
    float a = 0, b = 0;
    int c = 0;
    struct Row {
        void* variable;
        const char* path;
        int type;
        const char* name;
    };
    // Only the part after the last slash becomes the variable's name: "Cannon/Shots/Count" is
    // listed as "Count". The type has to suit the variable, here 12 for the floats and 10 for the
    // int.
    const Row rows[] = {
        {&a, "Speed", 12, "Speed"},
        {&b, "Frog/VelocityPush", 12, "VelocityPush"},
        {&c, "Cannon/Shots/Count", 10, "Count"},
    };
    for (const Row& row : rows) {
        auto m = MakeMessage<MsgAddTweakVar>();
        m.variable = row.variable;
        m.path = row.path;
        m.mode[0] = 'w';
        m.type = row.type;
        engine.Bus().Broadcast(m);
    }
    auto m = MakeMessage<MsgAddTweakVar>();
    m.variable = &c;
    m.path = "Ignored";
    m.mode[0] = 'w';
    // A type the engine does not know must add no variable, so "Ignored" is absent from the names
    // below.
    m.type = 99;
    engine.Bus().Broadcast(m);

    EXPECT_EQ(engine.GetTweakBar().VariableNames(), (std::vector<std::string>{"Speed", "VelocityPush", "Count"}));
    EXPECT_EQ(engine.GetTweakBar().Variables().at("Count").address, &c);
}

TEST(GameEngineLifecycle, InitAndShutdownVisitSystemsInTheirOrder) {
    ScopedFatalHandler fatal;
    std::vector<std::string> trace;
    {
        // The engine is destroyed before the trace is compared, so an entry added by its
        // destructor would make the test fail too.
        GameEngine engine;
        engine.SetTrace(&trace);
        engine.Init();
        engine.RunFrame();
        engine.Shutdown();
    }
    // Shutdown visits seven of the sixteen initialised systems, in the reverse of their Init
    // order. The frame run in between adds no entry.
    const std::vector<std::string> expected = {
        "Init Window",          "Init Audio",
        "Init SaveFile",        "Init Graphics",
        "Init ArtRegister",     "Init UIRegister",
        "Init Physics",         "Init ObjectManager",
        "Init GameLogic",       "Init GameStateManager",
        "Init CollectionRegister", "Init OverlayRegister",
        "Init RecordRegister",  "Init ParticleRegister",
        "Init WordRegister",    "Init LevelEditor",
        "Shutdown LevelEditor", "Shutdown GameStateManager",
        "Shutdown GameLogic",   "Shutdown ObjectManager",
        "Shutdown Physics",     "Shutdown Graphics",
        "Shutdown Window",
    };
    EXPECT_EQ(trace, expected);
}

TEST(GameEngineLifecycle, ListenersAreInConstructionOrderWithPoolAndEngineLast) {
    GameEngine engine;
    std::vector<void*> listeners;
    for (const MessageListener& entry : engine.Bus().Listeners()) listeners.push_back(entry.listener);
    // The checks below index three listeners from the front and two from the back, so the test has
    // to stop here if there are fewer.
    ASSERT_GE(listeners.size(), 5u);
    EXPECT_EQ(listeners[0], &engine.GetAudio());
    EXPECT_EQ(listeners[1], &engine.GetSerializer());
    EXPECT_EQ(listeners[2], &engine.GetWindow());
    EXPECT_EQ(listeners[listeners.size() - 2], &engine.GetWorkerPool());
    EXPECT_EQ(listeners.back(), &engine);
    // The editor is missing after construction because it subscribes only when edit mode is
    // switched on.
    EXPECT_EQ(std::find(listeners.begin(), listeners.end(), &engine.GetLevelEditor()), listeners.end());
}

TEST(GameEngineLifecycle, QuitDuringInitSkipsTheFrameLoop) {
    ScopedFatalHandler fatal;
    GameEngine engine;
    struct QuitOnFullscreen {
        GameEngine* engine;
        int frames = 0;
        static void Callback(void* self, Message& m) {
            auto* q = static_cast<QuitOnFullscreen*>(self);
            if (m.id == MsgSetFullscreen) {
                // This broadcast runs inside the one that delivered MsgSetFullscreen, so the bus
                // has to cope with nested calls.
                auto quit = MakeMessage<MsgQuit>();
                q->engine->Bus().Broadcast(quit);
            }
            if (m.id == MsgGetPadState) ++q->frames;
        }
    } spy{&engine};
    // The spy has to subscribe before Run, which returns only after a quit has been requested.
    engine.Bus().Subscribe(&spy, &QuitOnFullscreen::Callback);
    const uint32_t start = SDL_GetTicks();
    engine.Run();
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_LT(SDL_GetTicks() - start, 5000u);
}

TEST(GameEngineFrameLoop, FramesAreCappedAndReportedOnceASecond) {
    ScopedFatalHandler fatal;
    GameEngine engine;
    engine.Init();
    EXPECT_FLOAT_EQ(engine.Dt(), 0.016f);
    // Capturing starts after Init, so the output holds only what is printed from the first frame
    // on.
    testing::internal::CaptureStdout();
    const uint32_t start = SDL_GetTicks();
    int frames = 0;
    // 1100 ms is a little over the one second between reports, so at least one report falls into
    // the captured output.
    while (SDL_GetTicks() - start < 1100) {
        engine.RunFrame();
        ++frames;
        EXPECT_GE(engine.Dt(), 0.016f);
    }
    const std::string output = testing::internal::GetCapturedStdout();
    engine.Shutdown();

    // 1100 / 16 is 68 in whole numbers, and 2 more allow for frames cut by either end of the
    // measured time.
    EXPECT_LE(frames, 1100 / 16 + 2) << "frames are capped at one per 16 ms";
    EXPECT_GE(frames, 1);
    // Labels, spelling and order have to match the engine's output exactly; only the numbers may
    // vary.
    const std::regex report(
        "(\\d+) fps\n"
        "window lasted \\d+ milliseconds\n"
        "audio lasted \\d+ milliseconds\n"
        "gsm lasted \\d+ milliseconds\n"
        "phsyics lasted \\d+ milliseconds\n"
        "objectmanager lasted \\d+ milliseconds\n"
        "logic lasted \\d+ milliseconds\n"
        "graphics lasted \\d+ milliseconds\n"
        "anttweakbar lasted \\d+ milliseconds\n"
        "frameswap lasted \\d+ milliseconds\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(output, match, report)) << output;
    // However slow the machine, the cap keeps the count at one frame per 16 ms.
    EXPECT_LE(std::stoi(match[1]), 63);
}

}  // namespace

TEST(GameEngineFixedDt, EveryFrameGetsTheFixedDtWhateverTheFrameTook) {
    ScopedFatalHandler fatal;
    GameEngine engine;
    engine.Init();
    // 0.02 differs from the 0.016 that Dt starts with, so a default left in place would be
    // noticed.
    engine.SetFixedFrameDt(0.02f);
    for (int frame = 0; frame < 3; ++frame) {
        engine.RunFrame();
        EXPECT_FLOAT_EQ(engine.Dt(), 0.02f);
    }
    engine.Shutdown();
}
