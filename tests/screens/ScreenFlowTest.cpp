#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "data/OverlayRegister.h"
#include "data/SaveFile.h"
#include "engine/Audio.h"
#include "engine/EngineTestSupport.h"
#include "engine/SoundEntry.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "rendering/Graphics.h"
#include "rendering/UIQuad.h"
#include "rendering/WindowReadBack.h"
#include "screens/Credits.h"
#include "screens/Hud.h"
#include "screens/LoadingScreen.h"
#include "screens/MainMenu.h"
#include "screens/OptionMenu.h"
#include "screens/PauseMenu.h"
#include "screens/ScreenTestSupport.h"
#include "screens/SplashScreen.h"
#include "screens/WinScreen.h"

namespace {

// Counts the level loads asked for while it lives.
struct LoadCounter {
    explicit LoadCounter(GameEngine& listened) : engine(listened) { engine.Bus().Subscribe(this, &LoadCounter::Heard); }
    ~LoadCounter() { engine.Bus().Unsubscribe(this); }
    LoadCounter(const LoadCounter&) = delete;
    LoadCounter& operator=(const LoadCounter&) = delete;
    static void Heard(void* self, Message& message) {
        if (message.id == MsgLoadLevel) ++static_cast<LoadCounter*>(self)->count;
    }
    GameEngine& engine;
    int count = 0;
};

// The real engine on the shipped data; everything it writes goes to a scratch
// tree. Frames are counted, never timed: the screens step by 0.016 s a frame.
class ScreenFlow : public testing::Test {
protected:
    void SetUp() override {
        engine.Init();
        engine.SetFixedFrameDt(0.016f);
        // The levels and data files are read from the copy, and written there.
        const std::filesystem::path source = ZEPALUNE_SOURCE_DIR;
        std::filesystem::create_directories(scratch.Path("Assets"));
        std::filesystem::copy(source / "Data", scratch.Path("Data"), std::filesystem::copy_options::recursive);
        std::filesystem::copy(source / "Assets/Levels", scratch.Path("Assets/Levels"),
                              std::filesystem::copy_options::recursive);
        engine.GetSerializer().SetRootFolder(scratch.Path());
        engine.GetWindow().SetPadSource(std::make_unique<HandPad>(&pad));
        logic = std::make_unique<GameLogicStandIn>(engine);
        // A small window keeps the software renderer's frames short.
        auto size = MakeMessage<MsgSetResolution>();
        size.width = 320;
        size.height = 200;
        engine.Bus().Broadcast(size);
    }
    void TearDown() override {
        logic.reset();
        engine.Shutdown();
    }

    void GoTo(const char* level) {
        auto go = MakeMessage<MsgGoToLevelNamed>();
        go.name = level;
        engine.Bus().Broadcast(go);
        engine.RunFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    // Runs frames until the test holds, at most the given count; answers whether it held.
    bool Until(const std::function<bool()>& done, int most = 600) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            engine.RunFrame();
        }
        return done();
    }
    void Key(SDL_Keycode key) {
        ReleaseKey(key);
        engine.RunFrame();
    }
    void Pad(uint16_t buttons) {
        pad.buttons = buttons;
        engine.RunFrame();
        pad.buttons = 0;
        engine.RunFrame();
    }
    template <class T>
    T* Screen(int32_t type) {
        return dynamic_cast<T*>(engine.GetOverlayRegister().Find(type));
    }
    std::string Level() {
        LevelState* level = engine.GetGameStateManager().CurrentState();
        return level != nullptr ? level->GetName() : std::string();
    }
    // Pixels of the frame the UI draws whose colour is near the logo's gold.
    int GoldPixels() {
        engine.GetGraphics().Update(0.016f);
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int gold = 0;
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
            if (pixels[i] > 200 && pixels[i + 1] > 160 && pixels[i + 1] < 230 && pixels[i + 2] < 120) ++gold;
        }
        return gold;
    }

    // The frame as a picture in the build folder, for a person to look at.
    void SaveFrame(const std::string& name) {
        SaveWindowFrame(engine, std::string(ZEPALUNE_BINARY_DIR) + "/ScreenFlow-" + name + ".png");
    }

    ScopedFatalHandler fatal;
    ScratchTree scratch;
    GameEngine engine;
    RawPadState pad{};
    std::unique_ptr<GameLogicStandIn> logic;
};

TEST_F(ScreenFlow, TheGameOpensOnItsSplashAndTitleAndTheMainMenuStartsALevelThroughTheLoadingScreen) {
    GoTo("Menu");
    auto* splash = Screen<SplashScreen>(ObjectType::SplashScreen);
    auto* menu = Screen<MainMenu>(ObjectType::MainMenu);
    auto* options = Screen<OptionMenu>(ObjectType::OptionMenu);
    auto* credits = Screen<Credits>(ObjectType::Credits);
    auto* loading = Screen<LoadingScreen>(ObjectType::LoadingScreen);
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(options, nullptr);
    ASSERT_NE(credits, nullptr);
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(engine.GetGameLogic().Overlays().SplashShown());
    EXPECT_EQ(menu->m_pages.size(), 6u);

    // The logo fades in over its first second: a frame then shows its gold.
    Frames(70);
    EXPECT_EQ(splash->m_step, SplashScreen::Logo);
    EXPECT_GT(GoldPixels(), 200);
    SaveFrame("Splash");

    // A key skips to the end of the controller notice; the splash ends 1.5 s later.
    PressKey(SDLK_SPACE);
    engine.RunFrame();
    EXPECT_EQ(splash->m_step, SplashScreen::Controller);
    ASSERT_TRUE(Until([&] { return !engine.GetGameLogic().Overlays().SplashShown(); }, 200));
    EXPECT_TRUE(splash->m_musicStarted);

    // The title's logo fades for 63 frames, then the press-start page waits.
    ASSERT_TRUE(Until([&] { return menu->m_state == MainMenu::PressStart; }, 100));
    Key(SDLK_DOWN);
    EXPECT_EQ(menu->m_state, MainMenu::PressStart);  // arrows do not leave it
    Pad(PadButtons::kStart);
    EXPECT_EQ(menu->m_state, MainMenu::Choices);
    // Enter leaves it as well, for a player without a pad.
    menu->m_state = MainMenu::PressStart;
    Key(SDLK_RETURN);
    EXPECT_EQ(menu->m_state, MainMenu::Choices);
    EXPECT_EQ(menu->m_selectedImage, menu->FindImage("StartGameA"));
    ASSERT_TRUE(Until([&] { return !menu->m_slideRunning; }));

    // Previous on the first choice does nothing; the stick and the arrow both move it.
    Key(SDLK_UP);
    EXPECT_EQ(menu->m_choice, MainMenu::StartGameChoice);
    pad.leftStickY = -30000;
    engine.RunFrame();
    pad.leftStickY = 0;
    engine.RunFrame();
    EXPECT_EQ(menu->m_choice, MainMenu::OptionsChoice);
    EXPECT_EQ(menu->m_selectedImage, menu->FindImage("OptionsA"));
    SaveFrame("MainMenu");

    // Options: audio, the music slider from 0 to 1 in twenty presses, kept in the sound file.
    Key(SDLK_RETURN);
    EXPECT_EQ(menu->m_state, MainMenu::Options);
    ASSERT_TRUE(Until([&] { return !menu->m_slideRunning; }));
    EXPECT_EQ(options->m_state, OptionMenu::Top);
    Key(SDLK_DOWN);
    EXPECT_EQ(options->m_topChoice, 1);
    Key(SDLK_RETURN);
    EXPECT_EQ(options->m_state, OptionMenu::Audio);
    ASSERT_TRUE(Until([&] { return !options->m_slideRunning; }));
    SaveFrame("Options");
    Key(SDLK_RETURN);
    EXPECT_EQ(options->m_state, OptionMenu::MusicSlider);
    for (int i = 0; i < 20; ++i) Key(SDLK_LEFT);
    EXPECT_FLOAT_EQ(engine.GetAudio().GetMusicVolume(), 0.0f);
    for (int i = 0; i < 19; ++i) Key(SDLK_RIGHT);
    EXPECT_LT(engine.GetAudio().GetMusicVolume(), 1.0f);
    Key(SDLK_RIGHT);
    EXPECT_FLOAT_EQ(options->m_musicVolume, 1.0f);
    Key(SDLK_RIGHT);
    EXPECT_FLOAT_EQ(engine.GetAudio().GetMusicVolume(), 1.0f);
    const UIQuad* bar = options->FindImage("barA");
    EXPECT_FLOAT_EQ(options->FindImage("sliderA")->m_x, bar->m_x + 98.5f);  // the bar's right end
    Key(SDLK_RETURN);
    EXPECT_EQ(options->m_state, OptionMenu::Audio);
    EXPECT_NE(scratch.Read("Data/Sounds.xml").find("MusicVolume=\"1.000000\""), std::string::npos)
        << scratch.Read("Data/Sounds.xml");

    // Back twice leaves the options; the main menu slides its page back.
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(Until([&] { return !options->m_slideRunning; }));
    EXPECT_EQ(options->m_state, OptionMenu::Top);
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(options->m_done);
    EXPECT_EQ(menu->m_state, MainMenu::Choices);
    ASSERT_TRUE(Until([&] { return !menu->m_slideRunning; }));

    // Credits: the roll starts, and any key returns to the choices at once.
    Key(SDLK_DOWN);
    EXPECT_EQ(menu->m_choice, MainMenu::CreditsChoice);
    Key(SDLK_RETURN);
    EXPECT_EQ(menu->m_state, MainMenu::CreditsRoll);
    EXPECT_TRUE(credits->m_running);
    Frames(60);
    Key(SDLK_SPACE);
    EXPECT_EQ(menu->m_state, MainMenu::Choices);
    EXPECT_FALSE(credits->m_running);
    ASSERT_TRUE(Until([&] { return !menu->m_slideRunning; }));

    // Start game: the loading screen fades in, asks for the level and fades out there.
    // Enter pressed again meanwhile loads nothing more.
    Key(SDLK_UP);
    Key(SDLK_UP);
    EXPECT_EQ(menu->m_choice, MainMenu::StartGameChoice);
    LoadCounter loads(engine);
    auto music = MakeMessage<MsgGetLevelMusic>();
    engine.Bus().Broadcast(music);
    ASSERT_NE(music.sound, nullptr);
    SoundEntry* menuMusic = music.sound;
    ASSERT_TRUE(menuMusic->IsPlaying());
    const auto volume = [&] { return engine.GetAudio().GetMixer().GetVolume(menuMusic->m_channel); };
    const float full = volume();
    Key(SDLK_RETURN);
    Key(SDLK_RETURN);
    Key(SDLK_RETURN);
    EXPECT_EQ(loads.count, 1) << "three presses, one load";
    EXPECT_FALSE(menu->m_active);
    EXPECT_TRUE(engine.GetGameLogic().Overlays().LoadingShown());
    // The menu's music fades out over a hundred frames, then the level changes.
    std::vector<float> heard;
    ASSERT_TRUE(Until(
        [&] {
            if (Level() == "Menu") heard.push_back(menuMusic->IsPlaying() ? volume() : 0.0f);
            return Level() == "Meadow";
        },
        400));
    ASSERT_GT(heard.size(), 90u) << "the fade is heard before the switch";
    EXPECT_GT(full, 0.0f);
    EXPECT_LT(heard.front(), full);
    EXPECT_GT(heard[40], full * 0.4f) << "still half heard well into the fade";
    EXPECT_TRUE(std::is_sorted(heard.rbegin(), heard.rend())) << "it only falls";
    EXPECT_EQ(heard.back(), 0.0f);
    EXPECT_TRUE(loading->m_closing);
    ASSERT_TRUE(Until([&] { return !engine.GetGameLogic().Overlays().LoadingShown(); }, 200));
    EXPECT_FALSE(loading->FindImage("LoadingA")->m_visible && loading->FindImage("LoadingA")->m_alpha > 0.0f);
}

TEST_F(ScreenFlow, EscapePausesALevelAndResumeRestoresItExactly) {
    GoTo("Meadow");
    Frames(3);
    auto* pause = Screen<PauseMenu>(ObjectType::PauseMenu);
    ASSERT_NE(pause, nullptr);
    const UIQuad* heading = pause->FindImage("PausedHeadingA");
    ASSERT_NE(heading, nullptr);
    const float headingX = heading->m_x, headingY = heading->m_y;

    // Start pauses; the same press does not close the menu it opened.
    Pad(PadButtons::kStart);
    EXPECT_TRUE(logic->paused);
    EXPECT_TRUE(engine.GetGameLogic().Overlays().PauseMenuShown());
    Frames(5);
    EXPECT_FALSE(pause->IsClosing());
    ASSERT_TRUE(Until([&] { return !pause->m_frameDropping && !pause->m_slideRunning; }));
    EXPECT_FLOAT_EQ(pause->m_frameImage->m_y, 1160.0f - pause->m_topFrameDistance);
    EXPECT_FLOAT_EQ(heading->m_y, headingY);
    EXPECT_TRUE(pause->FindImage("ResumeA")->m_visible);
    SaveFrame("Pause");

    // The restart question opens on no and closes back to the choice that opened it.
    Key(SDLK_DOWN);
    EXPECT_EQ(pause->m_menuChoice, PauseMenu::Restart);
    Key(SDLK_RETURN);
    EXPECT_TRUE(pause->m_promptShown);
    EXPECT_EQ(pause->m_menuChoice, PauseMenu::No);
    EXPECT_EQ(pause->m_selectedImage, pause->FindImage("NoA"));
    ASSERT_TRUE(Until([&] { return !pause->m_slideRunning; }));
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(pause->m_promptShown);
    EXPECT_EQ(pause->m_menuChoice, PauseMenu::Restart);
    EXPECT_EQ(logic->restarts, 0);
    ASSERT_TRUE(Until([&] { return !pause->m_slideRunning; }));

    // Resume: the page slides out, the frame rises and the game goes on.
    Key(SDLK_UP);
    EXPECT_EQ(pause->m_menuChoice, PauseMenu::Resume);
    Key(SDLK_RETURN);
    EXPECT_TRUE(pause->IsClosing());
    ASSERT_TRUE(Until([&] { return !logic->paused; }, 200));
    EXPECT_FALSE(engine.GetGameLogic().Overlays().PauseMenuShown());
    EXPECT_FLOAT_EQ(heading->m_x, headingX);
    EXPECT_FLOAT_EQ(heading->m_y, headingY);
    Frames(2);
    for (const auto& [name, quad] : pause->m_images) EXPECT_FALSE(quad->m_visible) << name;
    EXPECT_EQ(logic->pauses, 1);

    // Escape pauses again and Escape closes it.
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(logic->paused);
    ASSERT_TRUE(Until([&] { return !pause->m_slideRunning && !pause->m_frameDropping; }));
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(Until([&] { return !logic->paused; }, 200));
}

TEST_F(ScreenFlow, TheHudShowsTheBallCountItIsSentAndTheLevelTime) {
    GoTo("Meadow");
    auto* hud = Screen<Hud>(ObjectType::Hud);
    ASSERT_NE(hud, nullptr);
    auto shown = [&](const char* patch) {
        const NumberPatch* p = hud->FindNumberPatch(patch);
        for (std::size_t digit = 0; digit < p->m_digits.size(); ++digit) {
            if (p->m_digits[digit]->m_visible) return static_cast<int>(digit);
        }
        return -1;
    };
    logic->balls = 42;
    { auto ask = MakeMessage<MsgShowBallCounter>(); engine.Bus().Broadcast(ask); }
    Frames(70);
    EXPECT_EQ(shown("NumbersE"), 0);
    EXPECT_EQ(shown("NumbersC"), 4);
    EXPECT_EQ(shown("NumbersD"), 2);
    EXPECT_FLOAT_EQ(hud->m_fade, 1.0f);
    EXPECT_TRUE(hud->FindImage("ZepaballA")->m_visible);
    // The time asked for meanwhile waits until the balls have faded out.
    logic->timeMs = 125400;
    { auto ask = MakeMessage<MsgShowTimeCounter>(); engine.Bus().Broadcast(ask); }
    EXPECT_TRUE(hud->m_timeCounterWaiting);
    ASSERT_TRUE(Until([&] { return hud->m_timeCounterShown && hud->m_fade >= 1.0f; }, 400));
    EXPECT_EQ(shown("NumbersA"), 0);
    EXPECT_EQ(shown("NumbersB"), 2);
    EXPECT_EQ(shown("NumbersC"), 0);
    EXPECT_EQ(shown("NumbersD"), 5);
    ASSERT_TRUE(Until([&] { return !hud->m_timeCounterShown; }, 400));
}

TEST_F(ScreenFlow, TheWinScreenCountsTheLevelsResultsAndWritesItsMedals) {
    GoTo("Meadow");
    auto* win = Screen<WinScreen>(ObjectType::WinScreen);
    ASSERT_NE(win, nullptr);
    LevelState* meadow = engine.GetGameStateManager().CurrentState();
    ASSERT_NE(meadow, nullptr);
    logic->balls = static_cast<int>(meadow->m_zepaballMedal);  // exactly the threshold
    logic->deaths = 0;
    logic->diamonds = 3;
    logic->timeMs = 95000;
    logic->challenge = false;
    SaveFile& save = engine.GetSaveFile();
    const int diamonds = save.Diamonds();
    auto show = MakeMessage<MsgShowWinScreen>();
    show.value = meadow->GetIndex();
    engine.Bus().Broadcast(show);
    EXPECT_TRUE(engine.GetGameLogic().Overlays().WinScreenShown());
    ASSERT_TRUE(Until([&] { return win->m_state == &WinScreen::ChooseButton; }, 2000));
    EXPECT_FLOAT_EQ(win->m_shownBalls, static_cast<float>(logic->balls));
    EXPECT_FLOAT_EQ(win->m_shownTime, 95.0f);
    // The time digits end on the count as it stood when it passed the level's
    // 01:35 (it runs in whole-second jumps), the balls on their count; the
    // medal reads the exact time.
    std::string time;
    for (const char* patch : {"NumbersD", "NumbersE", "NumbersF", "NumbersG", "NumbersA", "NumbersB", "NumbersC"}) {
        const NumberPatch* p = win->FindNumberPatch(patch);
        ASSERT_NE(p, nullptr) << patch;
        char shown = '-';
        for (std::size_t digit = 0; digit < p->m_digits.size(); ++digit) {
            if (p->m_digits[digit]->m_visible) shown = static_cast<char>('0' + digit);
        }
        time += shown;
    }
    const int counted = static_cast<int>(win->m_pulseValue);
    EXPECT_GE(counted, 135);
    EXPECT_LT(counted, 160);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%04d%03d", counted, logic->balls);
    EXPECT_EQ(time, expected);
    EXPECT_EQ(save.Diamonds(), diamonds + 3);
    EXPECT_NE(save.FindMedal("Meadow", 0), nullptr);  // level complete
    EXPECT_NE(save.FindMedal("Meadow", 4), nullptr);  // no death
    EXPECT_EQ(save.FindMedal("Meadow", 2), nullptr);  // the challenge was not done
    EXPECT_NE(save.FindMedal("Meadow", 3), nullptr);  // the ball threshold reached
    EXPECT_EQ(save.FindMedal("Meadow", 1) != nullptr, 95.0f < meadow->m_timeMedal);
    EXPECT_EQ(win->m_selectedWord, win->FindWord("continueA"));
    SaveFrame("WinScreen");

    // Continue fades the results out, writes the save file and asks for the loading screen.
    Key(SDLK_RETURN);
    EXPECT_EQ(win->m_state, &WinScreen::FadeOut);
    ASSERT_TRUE(Until([&] { return engine.GetGameLogic().Overlays().LoadingShown(); }, 200));
    const std::string written = scratch.Read("Data/SaveFile.xml");
    EXPECT_NE(written.find("Meadow"), std::string::npos) << written;
    EXPECT_FALSE(engine.GetGameLogic().Overlays().WinScreenShown());
}

}  // namespace
