/*
 * Steps slides, pulses, scrolls and counts by hand, one update per frame, and checks how many
 * frames they take and where they come to rest. The screens stand on a GameEngine that is
 * constructed but not initialised, and the tests set member fields directly to reach a state
 * without playing up to it. Quads belong to the tests and are handed over as pointers, so the
 * result of a movement is read straight from them. The loops over soft-lock settings carry a frame
 * cap, so a movement that does not end fails an expectation instead of hanging the run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameEngine.h"
#include "rendering/UIQuad.h"
#include "screens/LoadingScreen.h"
#include "screens/NumberPatch.h"
#include "screens/Overlay.h"
#include "screens/PauseMenu.h"
#include "screens/Shop.h"
#include "screens/WinScreen.h"
#include "screens/WordStrip.h"

namespace {

UIQuad MakeQuad(float x, float y, float width, float height) {
    UIQuad quad;
    quad.m_x = x;
    quad.m_y = y;
    quad.m_width = width;
    quad.m_height = height;
    return quad;
}

// A page of one image of 40 x 20 at (x, 50).
struct Page {
    explicit Page(float x) : quad(MakeQuad(x, 50, 40, 20)) {
        // The word points at this page's own quad, so a Page has to stay where it was built: a
        // copy would still point at the first one's quad. The list is filled before the bounds are
        // fitted to it.
        word.m_quads = {&quad};
        word.ComputeBounds(true);
    }
    UIQuad quad;
    Word word;
};

TEST(OverlaySlide, ASlideFromTheRightArrivesOnTheEleventhFrameAndSettlesAfterItsSquish) {
    GameEngine engine;
    Overlay overlay(engine);
    Page leaving(0), arriving(-300);
    overlay.SlideToPage(&leaving.word, &arriving.word, true, 0.0f, 0.0f);
    // The slide sets its own starting point: the page begins at 785 although its quad was made at
    // -300.
    EXPECT_FLOAT_EQ(arriving.word.m_x, 785.0f);
    int slideFrames = 0;
    // m_slideRunning stays true through the squish as well, so m_squishPhase is what marks the
    // arrival.
    while (overlay.m_slideRunning && !overlay.m_squishPhase && slideFrames < 100) {
        overlay.Update(0.016f);
        ++slideFrames;
    }
    EXPECT_EQ(slideFrames, 11);
    // In the same eleven frames the leaving page travels 838.4 units and the arriving one needs
    // 785. The last step would carry it about 53 too far, so it must be put on its target.
    EXPECT_NEAR(arriving.word.m_x, 0.0f, 1e-3f);
    EXPECT_NEAR(leaving.word.m_x, -838.4f, 0.1f);  // the leaving page is not moved back
    int squishFrames = 0;
    while (overlay.m_slideRunning && squishFrames < 200) {
        overlay.Update(0.016f);
        ++squishFrames;
    }
    EXPECT_EQ(squishFrames, 39);  // 38 frames of wobble, settled on the next update
    EXPECT_NEAR(arriving.word.m_x, 0.0f, 1e-3f);
    EXPECT_NEAR(arriving.quad.m_width, 40.0f, 1e-3f);
    // The half width equals the quad's m_width of 40 because a quad reaches one full scale to each
    // side of its centre.
    EXPECT_FLOAT_EQ(arriving.word.m_halfWidth, 40.0f);
}

TEST(OverlaySlide, ASecondSlideDuringTheSquishRestoresTheWobblingPageFirst) {
    GameEngine engine;
    Overlay overlay(engine);
    Page first(0), second(0);
    overlay.SlideToPage(nullptr, &first.word, false, 0.0f, 0.0f);
    while (!overlay.m_squishPhase) overlay.Update(0.016f);
    // Three frames into the wobble the width is away from 40, which the next expectation confirms.
    // Without that, the check after the second slide would pass even if nothing were restored.
    for (int i = 0; i < 3; ++i) overlay.Update(0.016f);
    EXPECT_NE(first.quad.m_width, 40.0f);
    // The wobbling page is now the leaving one. Its rest size has to come back before the new
    // slide takes over, or it would keep whatever width the wobble had reached.
    overlay.SlideToPage(&first.word, &second.word, true, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(first.quad.m_width, 40.0f);
}

TEST(OverlayPulse, TheSelectionPulsesAroundItsRestSizeAndAPressEndsAfterHalfAPeriod) {
    GameEngine engine;
    Overlay overlay(engine);
    UIQuad image = MakeQuad(0, 0, 100, 50);
    overlay.SelectImage(&image);
    float widest = 0.0f;
    // Sixty frames are 0.96 s, long enough for the pulse to reach its peak, 13 percent over the
    // rest width of 100.
    for (int i = 0; i < 60; ++i) {
        overlay.Update(0.016f);
        widest = std::max(widest, image.m_width);
    }
    EXPECT_NEAR(widest, 113.0f, 0.1f);
    overlay.Reset();  // at any phase the rest scale comes back
    EXPECT_FLOAT_EQ(image.m_width, 100.0f);
    EXPECT_EQ(overlay.m_selectedImage, nullptr);

    UIQuad pressed = MakeQuad(0, 0, 30, 30);
    overlay.PressImage(&pressed);
    int frames = 0;
    // The press ends by clearing m_pressedImage. Half a period is pi / 7, about 0.449 s: 28 frames
    // give 0.448 s, just short of it, so the 29th ends the press.
    while (overlay.m_pressedImage != nullptr && frames < 100) {
        overlay.Update(0.016f);
        ++frames;
    }
    EXPECT_EQ(frames, 29);  // pi / 7 s
    EXPECT_FLOAT_EQ(pressed.m_width, 30.0f);
}

TEST(OverlayInput, KeysActOnReleaseAndPadButtonsOnPress) {
    GameEngine engine;
    Overlay overlay(engine);
    // Rows with 0 expect the message to be ignored: the opposite edge of a known key or button, or
    // a code with no action. Enter counts on release but not on press, and pad bit 0x20 the other
    // way round.
    const struct {
        MessageId id;
        int code;
        uint32_t bits;
    } cases[] = {
        {MsgKeyUp, 13, OverlayInput::Enter},     {MsgKeyDown, 13, 0},
        {MsgKeyUp, 81, OverlayInput::Down},      {MsgKeyUp, 27, OverlayInput::Escape},
        {MsgKeyUp, 'a', 0},                      {MsgPadButtonDown, 0x8, OverlayInput::PadDown},
        {MsgPadButtonDown, 0x20, OverlayInput::PadA}, {MsgPadButtonUp, 0x20, 0},
        {MsgPadButtonDown, 0x200, OverlayInput::PadLeftTrigger}, {MsgPadButtonDown, 0x80, 0},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that the bits of the row before cannot count towards this one.
        overlay.m_inputBits = 0;
        if (c.id == MsgPadButtonDown || c.id == MsgPadButtonUp) {
            // The message is built as a press and its id is then overwritten, so a release row
            // runs through the same overload with the same payload.
            auto m = MakeMessage<MsgPadButtonDown>();
            m.id = c.id;
            m.bit = c.code;
            overlay.HandleInput(m);
        } else {
            auto m = MakeMessage<MsgKeyUp>();
            m.id = c.id;
            m.key = static_cast<uint16_t>(c.code);
            overlay.HandleInput(m);
        }
        EXPECT_EQ(overlay.m_inputBits, c.bits) << c.id << " " << c.code;
    }
}

// Digits shown on a list of patches, ones first; -1 where a patch shows nothing.
struct Digits {
    // Both vectors get their full size before any address is taken, since growing them later would
    // leave the pointers dangling. Patch p uses a run of consecutive quads: with ten digits, digit
    // 4 of patch 2 is quad 24.
    explicit Digits(std::size_t patchCount, std::size_t digitCount = 10) : quads(patchCount * digitCount) {
        patches.resize(patchCount);
        for (std::size_t p = 0; p < patchCount; ++p) {
            for (std::size_t d = 0; d < digitCount; ++d) patches[p].m_digits.push_back(&quads[p * digitCount + d]);
        }
        for (NumberPatch& patch : patches) list.push_back(&patch);
    }
    // Walks the patches from last to first, so the ones end up on the right and 42 on three
    // patches reads 042. A patch with no visible digit gives a dash.
    std::string Shown() const {
        std::string text;
        for (auto it = patches.rbegin(); it != patches.rend(); ++it) {
            char shown = '-';
            for (std::size_t d = 0; d < it->m_digits.size(); ++d) {
                if (it->m_digits[d]->m_visible) shown = static_cast<char>('0' + d);
            }
            text += shown;
        }
        return text;
    }
    std::vector<UIQuad> quads;
    std::vector<NumberPatch> patches;
    std::vector<NumberPatch*> list;
};

TEST(ShowNumber, ShowsOneDigitAPatchOnesFirstAndNeverLoopsOnABadValue) {
    // Digits beyond the patches are dropped (1234 on three gives 234), fractions are cut off
    // rather than rounded (9.9 gives 09), and negative values and NaN show zeros. With only the
    // digits 0 to 4 present, 41 still works but 7 leaves its patch blank.
    const struct {
        std::size_t patches;
        std::size_t digits;
        float value;
        const char* shown;
    } cases[] = {
        {3, 10, 42.0f, "042"}, {2, 10, 7.0f, "07"},  {2, 10, 10.0f, "10"}, {3, 10, 0.0f, "000"},
        {3, 10, -5.0f, "000"}, {3, 10, 1234.0f, "234"}, {2, 10, 9.9f, "09"}, {1, 5, 7.0f, "-"},
        {2, 5, 41.0f, "41"},   {3, 10, NAN, "000"},
    };
    for (const auto& c : cases) {
        Digits digits(c.patches, c.digits);
        ShowNumber(digits.list, c.value);
        EXPECT_EQ(digits.Shown(), c.shown) << c.value;
    }
}

TEST(WordStrip, TheSelectionScrollsOntoTheOriginAndNeighboursFade) {
    WordStrip strip;
    UIQuad items[3] = {MakeQuad(0, 0, 40, 40), MakeQuad(0, 0, 40, 40), MakeQuad(0, 0, 40, 40)};
    for (UIQuad& item : items) strip.AddItem(&item);
    EXPECT_FLOAT_EQ(items[1].m_y, 90.0f);
    strip.Previous();
    EXPECT_FALSE(strip.m_moving);  // nothing before the first
    strip.Next();
    int frames = 0;
    while (strip.m_moving && frames < 100) {
        strip.Update();
        ++frames;
    }
    // The second item starts 90 units away, so four updates mean an average of 22.5 units each.
    EXPECT_EQ(frames, 4);
    EXPECT_FLOAT_EQ(items[1].m_y, 0.0f);
    strip.Update();
    EXPECT_FLOAT_EQ(items[1].m_alpha, 1.0f);
    EXPECT_FLOAT_EQ(items[0].m_alpha, 0.25f);
}

// Every setting that could never bring its movement to an end ends it at once
// at its end value, so no screen can hold the game.
TEST(SoftLocks, SettingsThatCouldNeverConvergeEndTheirMovementAtOnce) {
    GameEngine engine;
    // Each run puts one setting out of range, starts the movement and steps it up to a cap well
    // above what is needed. Most also check the end value, because stopping halfway would be no
    // better than not stopping.
    const struct {
        const char* name;
        std::function<bool(Overlay&)> run;  // answers whether the movement ended
    } cases[] = {
        {"slide speed 0",
         [](Overlay& o) {
             Page page(0);
             o.m_transitionSpeed = 0.0f;
             // The target is 10 and not 0, so a page merely left where it was made would fail.
             o.SlideToPage(nullptr, &page.word, true, 10.0f, 0.0f);
             for (int i = 0; i < 200 && o.m_slideRunning; ++i) o.Update(0.016f);
             return !o.m_slideRunning && std::fabs(page.word.m_x - 10.0f) < 1e-3f;
         }},
        {"slide damping 1",
         [](Overlay& o) {
             Page page(0);
             o.m_transitionDamping = 1.0f;
             o.SlideToPage(nullptr, &page.word, false, 0.0f, 0.0f);
             for (int i = 0; i < 200 && o.m_slideRunning; ++i) o.Update(0.016f);
             return !o.m_slideRunning;
         }},
        {"slide too short to arrive",
         [](Overlay& o) {
             Page page(0);
             // Steps that halve each frame add up to a finite distance: 100, 50, 25 and so on stay
             // below 200, while the slide in the first test had 785 to cover.
             o.m_transitionDamping = 0.5f;  // 200 units at most
             o.SlideToPage(nullptr, &page.word, true, 0.0f, 0.0f);
             for (int i = 0; i < 200 && o.m_slideRunning; ++i) o.Update(0.016f);
             return !o.m_slideRunning && std::fabs(page.word.m_x) < 1e-3f;
         }},
        {"squish damping 0",
         [](Overlay& o) {
             Page page(0);
             o.m_squishDamping = 0.0f;
             o.SlideToPage(nullptr, &page.word, true, 0.0f, 0.0f);
             for (int i = 0; i < 200 && o.m_slideRunning; ++i) o.Update(0.016f);
             return !o.m_slideRunning && std::fabs(page.quad.m_width - 40.0f) < 1e-3f;
         }},
        {"press pulse frequency 0",
         [](Overlay& o) {
             UIQuad quad = MakeQuad(0, 0, 10, 10);
             // Half a period is pi divided by the frequency, so at 0 that moment would not come.
             o.m_pulseFrequency = 0.0f;
             o.PressImage(&quad);
             for (int i = 0; i < 200 && o.m_pressedImage != nullptr; ++i) o.Update(0.016f);
             return o.m_pressedImage == nullptr && quad.m_width == 10.0f;
         }},
        {"strip step 0",
         [](Overlay&) {
             WordStrip strip;
             strip.m_step = 0.0f;
             UIQuad items[2] = {MakeQuad(0, 0, 10, 10), MakeQuad(0, 0, 10, 10)};
             for (UIQuad& item : items) strip.AddItem(&item);
             strip.Next();
             for (int i = 0; i < 200 && strip.m_moving; ++i) strip.Update();
             return !strip.m_moving && items[1].m_y == 0.0f;
         }},
        // A shop change of no frames, or fewer, takes one frame out and one back.
        {"shop change time 0",
         [&engine](Overlay&) {
             Shop shop(engine);
             shop.m_open = true;
             shop.m_changeTime = 0;
             shop.m_inputBits = OverlayInput::PadLeftTrigger;
             // This update takes in the button and starts the change. It is left out of the count,
             // so frames holds just the updates made while Changing() is true.
             shop.Update(0.016f);
             int frames = 0;
             for (; frames < 200 && shop.Changing(); ++frames) shop.Update(0.016f);
             return frames == 2 && !shop.m_closetMode;
         }},
        {"shop change time below 0",
         [&engine](Overlay&) {
             Shop shop(engine);
             shop.m_open = true;
             shop.m_changeTime = -5;
             shop.m_inputBits = OverlayInput::PadRightTrigger;
             shop.Update(0.016f);
             int frames = 0;
             for (; frames < 200 && shop.Changing(); ++frames) shop.Update(0.016f);
             return frames == 2 && shop.m_characterName == "Pelican";
         }},
    };
    for (const auto& c : cases) {
        // A fresh overlay for each row keeps one row's broken setting out of the next.
        Overlay overlay(engine);
        EXPECT_TRUE(c.run(overlay)) << c.name;
    }

    // The screens' own movements.
    PauseMenu pause(engine);
    UIQuad frame = MakeQuad(0, 1160, 10, 10);
    // The menu finds its frame by name, so the quad has to be in m_images before DropFrame runs.
    pause.m_images.emplace("FrogPauseFrameA", &frame);
    pause.m_topFrameDistance = 100.0f;
    pause.m_topFrameSpeed = 0.0f;
    // With a speed of 0 a single update must cover the whole distance, from 1160 down to 1060.
    pause.DropFrame();
    pause.Update(0.016f);
    EXPECT_FALSE(pause.m_frameDropping) << "pause frame speed 0";
    EXPECT_FLOAT_EQ(frame.m_y, 1060.0f);

    LoadingScreen loading(engine);
    UIQuad picture = MakeQuad(0, 0, 300, 60);
    loading.m_images.emplace("LoadingA", &picture);
    loading.m_scaleSpeed = 0.0f;
    loading.Start();
    // Waits for the zoom to begin; the one update after it must then bring the picture to its full
    // width.
    for (int i = 0; i < 100 && !loading.m_zooming; ++i) loading.Update(0.016f);
    loading.Update(0.016f);
    EXPECT_FLOAT_EQ(picture.m_width, 300.0f) << "loading growth 0";

    WinScreen win(engine);
    win.m_endCountFrequency = 500.0f;  // 8 radians a frame: the window is stepped over
    // PulseCount is called directly rather than through Update, so the frame time has to be set
    // here.
    win.m_dt = 0.016f;
    win.m_state = &WinScreen::PulseCount;
    win.m_afterPulse = &WinScreen::CheckTimeMedal;
    for (int i = 0; i < 100 && win.m_state == &WinScreen::PulseCount; ++i) win.PulseCount();
    EXPECT_NE(win.m_state, &WinScreen::PulseCount) << "a pulse that misses its window";

    // Counting with this speed would move away from 10, so the count has to jump to its total and
    // hand over to the pulse.
    win.m_countSpeed = -1000.0f;  // a count whose increment is never positive
    win.m_balls = 10.0f;
    win.m_shownBalls = 0.0f;
    win.m_state = &WinScreen::CountBalls;
    for (int i = 0; i < 100 && win.m_state == &WinScreen::CountBalls; ++i) win.CountBalls();
    EXPECT_EQ(win.m_state, &WinScreen::PulseCount) << "a count with a negative speed";
    EXPECT_FLOAT_EQ(win.m_shownBalls, 10.0f);
}

}  // namespace
