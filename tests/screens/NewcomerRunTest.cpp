#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "characters/Character.h"
#include "data/DataTestSupport.h"
#include "data/OverlayRegister.h"
#include "engine/EngineTestSupport.h"
#include "engine/PlayTestSupport.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "platform/BarLayer.h"
#include "rendering/UIQuad.h"
#include "rendering/WindowReadBack.h"
#include "screens/LoadingScreen.h"
#include "screens/MainMenu.h"
#include "screens/OptionMenu.h"
#include "screens/PauseMenu.h"
#include "screens/ScreenTestSupport.h"
#include "screens/SplashScreen.h"
#include "screens/WinScreen.h"
#include "world/ZepaPod.h"

namespace {

// A newcomer's first run, on the shipped files and the real game rules, with
// the keyboard alone: no pad is connected. Frames are counted, never timed.
class NewcomerRun : public PlayFixture {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Data"});
        CopyShippedShapeFiles(scratch);
        // A newcomer has no save file yet.
        std::filesystem::remove(scratch.Path("Data/SaveFile.xml"));
        StartOnScratch(engine, scratch, nullptr);
    }
    void Key(SDL_Keycode code) {
        ReleaseKey(code);
        engine.RunFrame();
    }
    // Pressed and released within a frame, as a quick tap comes.
    void Tap(SDL_Keycode code) {
        PressKey(code);
        ReleaseKey(code);
        Frames(2);
    }
    bool Playing() { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }
    // The names of the bars the bar layer shows, as it reports them.
    static std::vector<std::string> ShownBars() {
        std::vector<std::string> shown;
        for (Bar* bar : bars::AllBars()) {
            int visible = 0;
            if (bars::GetParamInts(bar, nullptr, "visible", &visible, 1) && visible != 0) {
                shown.push_back(bars::GetBarName(bar));
            }
        }
        return shown;
    }
    static bool Has(const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

};

// The splash and the title, the main menu starting the game through the
// loading screen, and a pause and a resume on Escape.
TEST_F(NewcomerRun, TheTitleAndMenuLeadThroughTheLoadingScreenIntoALevelThatEscapePausesAndResumes) {
    GameLogic& logic = engine.GetGameLogic();
    const OverlayList& screens = logic.Overlays();
    auto* menu = dynamic_cast<MainMenu*>(engine.GetOverlayRegister().Find(ObjectType::MainMenu));
    ASSERT_NE(menu, nullptr);

    // The start level file opens the game on the title level and its splash.
    engine.RunFrame();
    ASSERT_EQ(LevelName(), "Menu");
    EXPECT_TRUE(screens.SplashShown());
    PressKey(SDLK_SPACE);
    ReleaseKey(SDLK_SPACE);
    ASSERT_TRUE(RunUntil([&] { return !screens.SplashShown(); }, 400));

    // The title waits for Start (or Enter); the first choice starts the game.
    ASSERT_TRUE(RunUntil([&] { return menu->m_state == MainMenu::PressStart; }, 200));
    Key(SDLK_RETURN);
    ASSERT_EQ(menu->m_state, MainMenu::Choices);
    ASSERT_TRUE(RunUntil([&] { return !menu->m_slideRunning; }, 200));
    EXPECT_EQ(menu->m_choice, MainMenu::StartGameChoice);
    Key(SDLK_RETURN);
    bool covered = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            covered = covered || screens.LoadingShown();
            return LevelName() == "Meadow";
        },
        900));
    EXPECT_TRUE(covered) << "the loading screen covers the way from the menu into the first level";
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 900));

    // Escape pauses the world under the pause menu; Escape again resumes it.
    Frames(10);
    const Vector4 held = Player()->m_position;
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(logic.IsPaused());
    EXPECT_TRUE(screens.PauseMenuShown());
    Frames(10);
    EXPECT_EQ(Player()->m_position.x, held.x);
    EXPECT_EQ(Player()->m_position.y, held.y);
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(RunUntil([&] { return !logic.IsPaused(); }, 200));
    EXPECT_FALSE(screens.PauseMenuShown());
}

// No panel shows over the splash, the title or play; the player's tuning bar
// shows in edit mode (with the editor's own) and in debug mode.
TEST_F(NewcomerRun, TheTuningBarsShowOnlyInEditOrDebugMode) {
    engine.RunFrame();
    ASSERT_TRUE(engine.GetGameLogic().Overlays().SplashShown());
    EXPECT_EQ(ShownBars(), std::vector<std::string>{}) << "at the splash";
    PressKey(SDLK_SPACE);
    ReleaseKey(SDLK_SPACE);
    ASSERT_TRUE(RunUntil([&] { return !engine.GetGameLogic().Overlays().SplashShown(); }, 400));
    EXPECT_EQ(ShownBars(), std::vector<std::string>{}) << "at the title";

    Go("Meadow");
    engine.RunFrame();
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 900));
    EXPECT_EQ(ShownBars(), std::vector<std::string>{}) << "in play";

    Tap(SDLK_BACKQUOTE);
    ASSERT_TRUE(engine.EditMode());
    std::vector<std::string> shown = ShownBars();
    EXPECT_TRUE(Has(shown, "Frog") && Has(shown, "Tools") && Has(shown, "Levels")) << shown.size();
    EXPECT_FALSE(Has(shown, "Pelican") || Has(shown, "Snake")) << "only the player's bar";
    // The snake's bar is built and goes with it as the others do.
    auto change = MakeMessage<MsgSwitchCharacter>();
    change.value = ObjectType::Snake;
    engine.Bus().Broadcast(change);
    Frames(2);
    shown = ShownBars();
    EXPECT_TRUE(Has(shown, "Snake") && !Has(shown, "Frog")) << shown.size();
    change.value = ObjectType::Frog;
    engine.Bus().Broadcast(change);
    Frames(2);
    Tap(SDLK_BACKQUOTE);
    ASSERT_FALSE(engine.EditMode());
    EXPECT_EQ(ShownBars(), std::vector<std::string>{}) << "back in play";

    Tap(SDLK_F1);
    shown = ShownBars();
    EXPECT_TRUE(Has(shown, "Frog")) << "in debug mode";
    Tap(SDLK_F1);
    EXPECT_FALSE(Has(ShownBars(), "Frog")) << "out of debug mode";
}

// The pause board drops to rest wholly inside the window, at the small and at
// the large window size: its four corners are on screen and show its rim.
TEST_F(NewcomerRun, ThePauseBoardRestsWhollyOnScreenAtBothWindowSizes) {
    auto* pause = dynamic_cast<PauseMenu*>(engine.GetOverlayRegister().Find(ObjectType::PauseMenu));
    ASSERT_NE(pause, nullptr);
    Go("Meadow");
    engine.RunFrame();
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 900));
    const struct {
        int width, height;
    } sizes[] = {{1170, 760}, {1920, 1080}};
    for (const auto& size : sizes) {
        auto resolution = MakeMessage<MsgSetResolution>();
        resolution.width = size.width;
        resolution.height = size.height;
        engine.Bus().Broadcast(resolution);
        Frames(2);
        Key(SDLK_ESCAPE);
        ASSERT_TRUE(RunUntil([&] { return !pause->m_frameDropping && !pause->m_slideRunning; }, 200));
        const UIQuad* board = pause->m_frameImage;
        ASSERT_NE(board, nullptr);
        auto halfWidth = MakeMessage<MsgGetUiHalfWidth>();
        engine.Bus().Broadcast(halfWidth);
        auto halfHeight = MakeMessage<MsgGetUiHalfHeight>();
        engine.Bus().Broadcast(halfHeight);
        const WindowFrame frame = DrawAndReadFrame(engine);
        ASSERT_EQ(frame.width, size.width);
        ASSERT_EQ(frame.height, size.height);
        for (const float sx : {-1.0f, 1.0f}) {
            for (const float sy : {-1.0f, 1.0f}) {
                // A few pixels in from the corner, on the board's rim.
                const float x = board->m_x + sx * board->m_width * 0.5f;
                const float y = board->m_y + sy * board->m_height * 0.5f;
                const int px = static_cast<int>((x / halfWidth.value + 1.0f) * 0.5f * frame.width - sx * 4.0f);
                const int py = static_cast<int>((1.0f - y / halfHeight.value) * 0.5f * frame.height + sy * 4.0f);
                const std::string where = std::to_string(size.width) + " wide, corner " + std::to_string(px) + ", " +
                                          std::to_string(py);
                ASSERT_TRUE(px >= 0 && px < frame.width && py >= 0 && py < frame.height) << where;
                const uint8_t* rim = frame.At(px, py);
                EXPECT_NEAR(rim[0], 230, 16) << where;
                EXPECT_NEAR(rim[1], 230, 16) << where;
                EXPECT_NEAR(rim[2], 240, 16) << where;
            }
        }
        Key(SDLK_ESCAPE);
        ASSERT_TRUE(RunUntil([&] { return !engine.GetGameLogic().IsPaused(); }, 200));
    }
}

// The pause page keeps its items together on the board from one pause to the
// next: the restart question closed again brings "EXIT LEVEL" back beside the
// other items, and so does every later pause.
TEST_F(NewcomerRun, ThePausePageKeepsEveryItemInPlaceOnTheBoardFromOnePauseToTheNext) {
    auto* pause = dynamic_cast<PauseMenu*>(engine.GetOverlayRegister().Find(ObjectType::PauseMenu));
    ASSERT_NE(pause, nullptr);
    Go("Meadow");
    engine.RunFrame();
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 900));
    const auto settled = [&] {
        return RunUntil([&] { return !pause->m_frameDropping && !pause->m_slideRunning; }, 300);
    };
    std::vector<const UIQuad*> items = {pause->FindImage("ResumeA"), pause->FindImage("RestartA"),
                                        pause->FindImage("OptionsA")};
    ASSERT_NE(pause->FindWord("exit_levelA"), nullptr);
    for (const UIQuad* letter : pause->FindWord("exit_levelA")->m_quads) items.push_back(letter);
    ASSERT_TRUE(std::find(items.begin(), items.end(), nullptr) == items.end());
    // Each item's place from the first item's.
    const auto layout = [&] {
        std::vector<float> from;
        for (const UIQuad* item : items) from.push_back(item->m_x - items[0]->m_x);
        return from;
    };
    const auto expectInPlace = [&](const std::vector<float>& first, const char* when) {
        const std::vector<float> now = layout();
        const UIQuad* board = pause->m_frameImage;
        ASSERT_NE(board, nullptr);
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_NEAR(now[i], first[i], 0.5f) << when << ", item " << i;
            EXPECT_LT(std::fabs(items[i]->m_x - board->m_x), board->m_width * 0.5f) << when << ", item " << i;
        }
    };

    Key(SDLK_ESCAPE);
    ASSERT_TRUE(settled());
    const std::vector<float> first = layout();
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(RunUntil([&] { return !Logic().IsPaused(); }, 200));
    for (const char* pass : {"second pause", "third pause"}) {
        Key(SDLK_ESCAPE);
        ASSERT_TRUE(settled());
        expectInPlace(first, pass);
        Key(SDLK_DOWN);
        Key(SDLK_RETURN);
        ASSERT_TRUE(pause->m_promptShown);
        ASSERT_TRUE(settled());
        Key(SDLK_ESCAPE);
        ASSERT_TRUE(settled());
        expectInPlace(first, "back from the question");
        Key(SDLK_ESCAPE);
        ASSERT_TRUE(RunUntil([&] { return !Logic().IsPaused(); }, 200));
    }
}

// The labels and choices of the options' video page stand clear of each other
// on their rows, and inside a 5:4 window, at each step of a first visit: the
// page arrived, the resolution label highlighted, the resolution list open.
TEST_F(NewcomerRun, TheVideoPageShowsItsLabelsAndChoicesWithoutOverlapping) {
    auto* menu = dynamic_cast<MainMenu*>(engine.GetOverlayRegister().Find(ObjectType::MainMenu));
    auto* options = dynamic_cast<OptionMenu*>(engine.GetOverlayRegister().Find(ObjectType::OptionMenu));
    ASSERT_TRUE(menu != nullptr && options != nullptr);
    auto quiet = [&] { return RunUntil([&] { return !menu->m_slideRunning && !options->m_slideRunning; }, 300); };
    engine.RunFrame();
    PressKey(SDLK_SPACE);
    ReleaseKey(SDLK_SPACE);
    ASSERT_TRUE(RunUntil([&] { return menu->m_state == MainMenu::PressStart; }, 600));
    Key(SDLK_RETURN);
    ASSERT_TRUE(quiet());
    Key(SDLK_DOWN);
    Key(SDLK_RETURN);
    Frames(2);
    ASSERT_TRUE(quiet());
    Key(SDLK_DOWN);
    Key(SDLK_DOWN);
    Key(SDLK_RETURN);
    ASSERT_EQ(options->m_state, OptionMenu::Video);
    ASSERT_TRUE(quiet());
    Frames(2);

    // A 5:4 window is the narrowest the list offers: 375 units each side.
    constexpr float kHalfWidth = 375.0f;
    const auto expectClear = [&](const char* when) {
        std::vector<std::pair<std::string, const UIQuad*>> shown;
        for (const auto& [name, quad] : options->m_images) {
            // The tick marks sit in their boxes; the heading of the top page
            // has slid off the screen.
            if (quad->m_visible && name.rfind("checkBoxON", 0) != 0 && std::fabs(quad->m_x) < kHalfWidth * 2.0f) {
                shown.emplace_back(name, quad);
            }
        }
        for (const Word& word : options->m_words) {
            for (const UIQuad* quad : word.m_quads) {
                if (quad->m_visible) shown.emplace_back(word.m_name, quad);
            }
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const UIQuad& a = *shown[i].second;
            EXPECT_LT(std::fabs(a.m_x) + a.m_width * 0.5f, kHalfWidth) << when << ": " << shown[i].first;
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const UIQuad& b = *shown[j].second;
                if (std::fabs(a.m_y - b.m_y) >= (a.m_height + b.m_height) * 0.25f) continue;
                const float gap = std::fabs(a.m_x - b.m_x) - (a.m_width + b.m_width) * 0.5f;
                EXPECT_GT(gap, 0.0f) << when << ": " << shown[i].first << " and " << shown[j].first;
            }
        }
    };
    expectClear("the page arrived");
    Key(SDLK_DOWN);
    Frames(2);
    expectClear("the resolution label highlighted");
    Key(SDLK_RETURN);
    ASSERT_EQ(options->m_state, OptionMenu::ResolutionList);
    Frames(2);
    expectClear("the resolution list open");
}

// Escape pressed while the loading screen covers a level change pauses
// nothing: the next level plays with no pause menu over it, and Escape then
// pauses it at once.
TEST_F(NewcomerRun, EscapeWhileALevelLoadsLeavesNoPauseMenuOverTheNextLevel) {
    GameLogic& logic = engine.GetGameLogic();
    const OverlayList& screens = logic.Overlays();
    auto* pause = dynamic_cast<PauseMenu*>(engine.GetOverlayRegister().Find(ObjectType::PauseMenu));
    ASSERT_NE(pause, nullptr);
    Go("Overworld");
    engine.RunFrame();
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 900));
    ASSERT_NO_FATAL_FAILURE(Load("Meadow"));
    Frames(10);
    ASSERT_TRUE(screens.LoadingShown());
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(RunUntil([&] { return LevelName() == "Meadow" && !screens.LoadingShown() && Playing(); }, 900));
    Frames(10);
    EXPECT_FALSE(logic.IsPaused());
    EXPECT_FALSE(screens.PauseMenuShown());
    for (const auto& [name, quad] : pause->m_images) EXPECT_FALSE(quad->m_visible) << name;
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(logic.IsPaused());
    EXPECT_TRUE(screens.PauseMenuShown());
}

// A move pressed while a menu page still slides in waits for the page and
// then moves the choice once: the arrow key and the keyboard's stick (S) on
// the title, in its options and in the pause menu.
TEST_F(NewcomerRun, ADownPressedWhileAMenuPageSlidesMovesTheChoiceOnceThePageHasArrived) {
    auto* menu = dynamic_cast<MainMenu*>(engine.GetOverlayRegister().Find(ObjectType::MainMenu));
    auto* options = dynamic_cast<OptionMenu*>(engine.GetOverlayRegister().Find(ObjectType::OptionMenu));
    auto* pause = dynamic_cast<PauseMenu*>(engine.GetOverlayRegister().Find(ObjectType::PauseMenu));
    ASSERT_TRUE(menu != nullptr && options != nullptr && pause != nullptr);
    const auto stickDown = [&] {
        PressKey(SDLK_s);
        engine.RunFrame();
        ReleaseKey(SDLK_s);
        engine.RunFrame();
    };
    // Down during the slide of the overlay that runs it; the choice it moved
    // read once everything has settled.
    const auto downWhileSliding = [&](Overlay& sliding, const std::function<void()>& down) {
        EXPECT_TRUE(sliding.m_slideRunning);
        down();
        EXPECT_TRUE(sliding.m_slideRunning) << "the press came while the page slid";
        EXPECT_TRUE(RunUntil([&] { return !sliding.m_slideRunning; }, 200));
        Frames(3);
    };

    engine.RunFrame();
    PressKey(SDLK_SPACE);
    ReleaseKey(SDLK_SPACE);
    ASSERT_TRUE(RunUntil([&] { return menu->m_state == MainMenu::PressStart; }, 600));
    Key(SDLK_RETURN);
    downWhileSliding(*menu, [&] { Key(SDLK_DOWN); });
    EXPECT_EQ(menu->m_choice, MainMenu::OptionsChoice) << "the arrow on the title's choices";
    Frames(3);
    EXPECT_EQ(menu->m_choice, MainMenu::OptionsChoice) << "once only";

    Key(SDLK_RETURN);
    ASSERT_EQ(menu->m_state, MainMenu::Options);
    Frames(1);
    downWhileSliding(*menu, stickDown);
    EXPECT_EQ(options->m_topChoice, 1) << "the stick as the options slide in";
    Key(SDLK_RETURN);
    ASSERT_EQ(options->m_state, OptionMenu::Audio);
    downWhileSliding(*options, [&] { Key(SDLK_DOWN); });
    EXPECT_EQ(options->m_audioChoice, 1) << "the arrow on the audio page";

    Go("Meadow");
    engine.RunFrame();
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 900));
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(engine.GetGameLogic().Overlays().PauseMenuShown());
    downWhileSliding(*pause, stickDown);
    EXPECT_EQ(pause->m_menuChoice, PauseMenu::Restart) << "the stick as the pause menu slides in";
}

// With no pad the keyboard plays: D hops the frog to the right along
// Meadow's ground and W jumps it up.
TEST_F(NewcomerRun, OnTheKeyboardTheFrogHopsRightAndJumpsInMeadow) {
    Go("Meadow");
    engine.RunFrame();
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 900));
    Frames(60);
    const Vector4 start = Player()->m_position;
    PressKey(SDLK_d);
    Frames(60);
    ReleaseKey(SDLK_d);
    Frames(60);
    const Vector4 walked = Player()->m_position;
    EXPECT_GT(walked.x, start.x + 100.0f) << start.x << " to " << walked.x;

    PressKey(SDLK_w);
    float top = walked.y;
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame();
        top = std::max(top, Player()->m_position.y);
    }
    ReleaseKey(SDLK_w);
    EXPECT_GT(top, walked.y + 60.0f) << "rests at " << walked.y << ", rose to " << top;
}

// What an overlay draws: its images and words that are shown and not clear.
std::vector<std::string> DrawnElements(const Overlay& overlay) {
    std::vector<std::string> drawn;
    for (const auto& [name, quad] : overlay.m_images) {
        if (quad != nullptr && quad->m_visible && quad->m_alpha > 0.0f) drawn.push_back(name);
    }
    for (const Word& word : overlay.m_words) {
        if (word.m_visible) drawn.push_back(word.m_name);
    }
    return drawn;
}

// A moment of the title: frames run from the start, after a key that skips
// the splash when asked, and until the splash has handed over to the title.
struct TitleMoment {
    const char* name;
    bool skip;
    bool untilTitle;
    int frames;
};

void PrintTo(const TitleMoment& moment, std::ostream* out) { *out << moment.name; }

constexpr TitleMoment kTitleMoments[] = {
    {"Logo", false, false, 30},
    {"MakerLogo", false, false, 300},
    {"SkippedSplash", true, false, 20},
    {"TitleLogoFade", true, true, 20},
};

// The editor opened, or a level gone to, at any moment of the title leaves
// neither the splash nor the title's gradient over the level.
class NewcomerAtTitle : public NewcomerRun, public testing::WithParamInterface<std::tuple<TitleMoment, bool>> {};

TEST_P(NewcomerAtTitle, TheLevelShowsWhenTheEditorOpensOrALevelIsGoneTo) {
    const auto& [moment, editor] = GetParam();
    const OverlayList& screens = Logic().Overlays();
    auto* splash = dynamic_cast<SplashScreen*>(engine.GetOverlayRegister().Find(ObjectType::SplashScreen));
    auto* menu = dynamic_cast<MainMenu*>(engine.GetOverlayRegister().Find(ObjectType::MainMenu));
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(menu, nullptr);
    engine.RunFrame();
    ASSERT_EQ(LevelName(), "Menu");
    if (moment.skip) {
        PressKey(SDLK_SPACE);
        ReleaseKey(SDLK_SPACE);
    }
    if (moment.untilTitle) {
        ASSERT_TRUE(RunUntil([&] { return !screens.SplashShown(); }, 400));
    }
    Frames(moment.frames);
    ASSERT_FALSE(DrawnElements(*splash).empty() && DrawnElements(*menu).empty()) << "the title covers the level";

    if (editor) {
        Tap(SDLK_BACKQUOTE);
        ASSERT_TRUE(engine.EditMode());
        // Past the title's own logo fade.
        Frames(80);
        EXPECT_EQ(LevelName(), "Menu");
        EXPECT_TRUE(splash->m_musicStarted) << "the menu music plays in the editor too";
        const std::vector<std::string> menuDrawn = DrawnElements(*menu);
        EXPECT_EQ(std::count(menuDrawn.begin(), menuDrawn.end(), "logobackgroundA"), 0);
    } else {
        Go("Meadow");
        engine.RunFrame();
        ASSERT_EQ(LevelName(), "Meadow");
        ASSERT_TRUE(RunUntil([&] { return Playing(); }, 900));
        Frames(60);
        EXPECT_EQ(DrawnElements(*menu), std::vector<std::string>{});
    }
    EXPECT_FALSE(screens.SplashShown());
    EXPECT_EQ(DrawnElements(*splash), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Moments, NewcomerAtTitle, testing::Combine(testing::ValuesIn(kTitleMoments), testing::Bool()),
                         [](const testing::TestParamInfo<NewcomerAtTitle::ParamType>& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) ? "Editor" : "Meadow");
                         });

// Finishing the first level shows the win screen, which counts the results
// and awards the level's medal; going on writes it to the save file.
TEST_F(NewcomerRun, FinishingTheFirstLevelShowsTheWinScreenAndItsMedalIsInTheSaveFile) {
    auto first = MakeMessage<MsgGoToLevelNamed>();
    first.name = "Meadow";
    engine.Bus().Broadcast(first);
    engine.RunFrame();
    ASSERT_EQ(LevelName(), "Meadow");
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 900));
    ZepaPod* exit = engine.GetGameStateManager().CurrentState()->m_exitPod;
    ASSERT_NE(exit, nullptr);
    Player()->SetPosition(exit->m_position.x - 60.0f, exit->m_position.y, -200.0f, 1.0f);
    const OverlayList& screens = engine.GetGameLogic().Overlays();
    ASSERT_TRUE(RunUntil([&] { return screens.WinScreenShown(); }, 600));
    const char* medal = "<Medal Type=\"0\" Level=\"Meadow\" />";
    for (int i = 0; i < 1500 && scratch.Read("Data/SaveFile.xml").find(medal) == std::string::npos; ++i) {
        if (i % 10 == 9) ReleaseKey(SDLK_RETURN);
        engine.RunFrame();
    }
    EXPECT_NE(scratch.Read("Data/SaveFile.xml").find(medal), std::string::npos) << scratch.Read("Data/SaveFile.xml");
}

}  // namespace
