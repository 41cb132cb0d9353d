/*
 * Runs the results of a finished level as a state machine: Update calls the routine that m_state
 * points to once per frame, and the routines choose their successors. PauseWithStep parks the
 * machine in WaitBetweenSteps, where m_step selects what follows; with no medal owned yet the
 * steps run 10, 1, 3, 2, 4, 5, 8. Start has to come first, because it rebuilds the pages and reads
 * the level's counters that the counting and medal routines share. Medals and diamonds change the
 * save file object along the way, and the request to write it goes out when the player confirms a
 * button.
 */
#include "screens/WinScreen.h"

#include <cmath>

#include "data/Medal.h"
#include "data/SaveFile.h"
#include "engine/MathUtil.h"
#include "engine/SoundEntry.h"
#include "logic/LevelState.h"
#include "rendering/UIQuad.h"
#include "screens/ScreenQueries.h"
#include "world/ZepaPod.h"

namespace {

// The save file's FindMedal and AddMedal take these numbers, so a medal has to keep its number.
enum MedalType : int32_t { LevelComplete = 0, Time = 1, Challenge = 2, Zepaball = 3, Perfection = 4 };
constexpr float kRadiansToDegrees = 57.2958f;

}  // namespace

void WinScreen::Init() {
    Overlay::Init();
    AddSound("Countdown");
    AddSound("GoingB");
    AddSound("Menu");
    // The countdown loops, so a count that starts it must also stop it; CountBalls and CountTime
    // do so when they reach their target.
    LoopSound("Countdown");
}

std::string WinScreen::LevelName() const { return m_level != nullptr ? m_level->GetName() : std::string(); }

// Keeps the order of the names and leaves a null entry for a name that is not found, so users of
// the list check each pointer.
std::vector<NumberPatch*> WinScreen::Patches(std::initializer_list<const char*> names) {
    std::vector<NumberPatch*> patches;
    for (const char* name : names) patches.push_back(FindNumberPatch(name));
    return patches;
}

// Words are linked into a page rather than copied, so moving or fading the page acts on the words
// themselves. Images are shared by pointer: each gold medal belongs to "Top" and also to a page of
// its own, which lets Award slide that medal alone.
void WinScreen::BuildGroups() {
    ClearPages();
    Word& top = GetPage("Top");
    for (const char* name : {"clearedA", "perfectionA", "zepaballsA", "timeA", "challengeA"}) {
        if (Word* word = FindWord(name)) top.AddChild(*word, false, true);
    }
    for (const char* name : {"StageClearA", "ZepaballMedalA", "PerfectionMedalA", "LevelCompleteMedalA", "TimeMedalA",
                             "ChallengeMedalA", "GraymedalA", "GraymedalB", "GraymedalC", "GraymedalD", "GraymedalE",
                             "colonA", "colonB", "colonC", "colonD", "colonE", "colonF"}) {
        if (UIQuad* image = FindImage(name)) top.m_quads.push_back(image);
    }
    for (NumberPatch& patch : m_numberPatches) top.AddQuads(patch.m_digits);
    top.ComputeBounds(true);
    Word& options = GetPage("Options");
    for (const char* name : {"replayA", "continueA"}) {
        if (Word* word = FindWord(name)) options.AddChild(*word, false, true);
    }
    options.ComputeBounds(true);
    for (const char* name : {"ZepaballMedalA", "PerfectionMedalA", "LevelCompleteMedalA", "TimeMedalA",
                             "ChallengeMedalA"}) {
        Word& page = GetPage(name);
        if (UIQuad* image = FindImage(name)) page.m_quads.push_back(image);
        page.ComputeBounds(true);
    }
}

void WinScreen::Start() {
    HideAll();
    BuildGroups();
    HideAll();
    m_level = ScreenQueries::CurrentLevel(*this);
    auto counters = MakeMessage<MsgGetLevelCounters>();
    Broadcast(counters);
    m_balls = static_cast<float>(counters.balls);
    m_diamonds = static_cast<float>(counters.diamonds);
    m_deaths = static_cast<float>(counters.deaths);
    m_time = static_cast<float>(counters.timeMs);
    m_state = &WinScreen::FadeInBackground;
    m_step = 0;
    m_clock = 0.0f;
    m_continueSelected = true;
    m_backgroundFaded = false;
    m_shownBalls = 0.0f;
    m_shownTime = 0.0f;
    // The size of "NumbersA" stands for every digit that pulses: PulseCount swings the width
    // around it and puts each digit back to it at the end.
    if (NumberPatch* numbers = FindNumberPatch("NumbersA")) {
        m_baseDigitSize[0] = numbers->m_halfWidth;
        m_baseDigitSize[1] = numbers->m_halfHeight;
    }
    SetAlpha(1.0f);
    HideAll();
}

void WinScreen::Update(float dt) {
    Overlay::Update(dt);
    // Fetched again each frame before the routine runs, because the routines use m_saveFile
    // directly and take null to mean that nothing can be saved.
    m_saveFile = ScreenQueries::GetSaveFile(*this);
    m_dt = dt;
    if (m_state != nullptr) (this->*m_state)();
    // Input counts for one frame only. A button pressed while medals or counts are still running
    // is dropped here and does not reach ChooseButton later.
    m_inputBits = 0;
}

// Stops the level's music and sends the camera to the exit pod. The music is handled first, so it
// stops even when the level has no pod and the camera stays.
void WinScreen::StartOutro() {
    m_level = ScreenQueries::CurrentLevel(*this);
    if (m_level == nullptr) {
        ReportOnce("no current level; the outro is skipped");
        return;
    }
    auto sound = MakeMessage<MsgGetSound>();
    sound.name = m_level->GetMusic().c_str();
    Broadcast(sound);
    if (sound.sound != nullptr) {
        if (sound.sound->m_music != 0) {
            sound.sound->StopWithFade();
        } else {
            sound.sound->Stop();
        }
    }
    if (m_level->m_exitPod == nullptr) {
        ReportOnce("the level has no exit pod; the outro camera stays");
        return;
    }
    auto camera = MakeMessage<MsgSwitchCamera>();
    camera.x = m_level->m_exitPod->m_position.x;
    camera.y = m_level->m_exitPod->m_position.y;
    camera.z = m_level->m_exitPod->m_position.z;
    camera.angle = m_cameraRotation;
    camera.speed = m_cameraSpeed;
    camera.cutTime = -1;
    camera.cameraType = 3;
    Broadcast(camera);
}

// Restarts the pause clock and names the step to take once m_inBetweenTime has passed. It replaces
// m_state, so a routine that calls it is not run again in the next frame.
void WinScreen::PauseWithStep(int32_t step) {
    m_pauseClock = 0.0f;
    m_state = &WinScreen::WaitBetweenSteps;
    m_step = step;
}

// Without a save file the answer is false, so medals can still be won and shown, but none is
// recorded.
bool WinScreen::Owns(int32_t medal) {
    return m_saveFile != nullptr && m_saveFile->FindMedal(LevelName(), medal) != nullptr;
}

void WinScreen::Award(int32_t medal, const char* page) {
    if (Word* word = FindPage(page)) {
        word->SetVisible(true);
        // The target is the page's own centre, so the medal comes to rest where its image already
        // stands on the results page.
        SlideToPage(nullptr, word, true, word->m_x, word->m_y);
    }
    PlaySound("GoingB");
    // A medal already won is never added twice.
    if (m_saveFile != nullptr && !Owns(medal)) m_saveFile->AddMedal(LevelName(), medal);
}

void WinScreen::PlaySound(const std::string& name) {
    Object::PlaySound(name.c_str());
}

void WinScreen::CountStep(float& shown, float target) {
    const float done = target != 0.0f ? shown / target * 100.0f : 0.0f;
    float increment = 0.0f;
    if (done > 70.0f) {
        increment = (105.0f - done) / 50.0f * m_countSpeed + target / 15.0f;
    } else {
        increment = target / 13.0f + m_countSpeed;
    }
    // A count that cannot go up would never reach its target: it ends there at once.
    if (!(increment > 0.0f)) {
        shown = target;
        return;
    }
    // Small shares gather until they exceed 1, so the count moves in whole numbers. With a target
    // of 13 and a speed of 0 the share is exactly 1: the first call adds nothing and the second
    // adds 2. The fraction left over is dropped.
    m_countRemainder += increment;
    if (m_countRemainder > 1.0f) {
        shown += std::floor(m_countRemainder);
        m_countRemainder = 0.0f;
    }
}

void WinScreen::FadeInBackground() {
    HideAll();
    m_clock += m_dt;
    if (!m_backgroundFaded) {
        if (m_clock >= 1.0f) {
            m_clock = 1.0f;
            m_backgroundFaded = true;
        }
        ShowImage("winscreenbackgroundA");
        SetImageAlpha("winscreenbackgroundA", m_clock);
        return;
    }
    ShowImage("winscreenbackgroundA");
    // The clock runs on from 1 after the fade. A start time of 2.5 holds the background until the
    // clock passes 2.5, while one of 1 or less goes on in the first frame after the fade.
    if (m_clock > m_startTime || m_startTime <= 1.0f) {
        PauseWithStep(10);
        PlaySound("Menu");
    }
}

void WinScreen::WaitBetweenSteps() {
    m_pauseClock += m_dt;
    // The step names what comes after the pause, so the gray medal hidden here belongs to the
    // check before it: step 3 follows the level complete check and hides "GraymedalA". It goes
    // only during the squish of a running slide, when the gold one covers its place.
    if (m_slideRunning && m_squishPhase) {
        switch (m_step) {
            case 2: ShowImage("GraymedalB", false); break;
            case 3: ShowImage("GraymedalA", false); break;
            case 4: ShowImage("GraymedalC", false); break;
            case 5: ShowImage("GraymedalD", false); break;
            case 8: ShowImage("GraymedalE", false); break;
            default: break;
        }
    }
    if (!(m_pauseClock > m_inBetweenTime)) return;
    // Each count starts without a fraction left by the one before.
    m_countRemainder = 0.0f;
    switch (m_step) {
        // The results page comes in the same frame as its pause ends.
        case 10: ShowResults(); break;
        case 1: m_state = &WinScreen::CheckLevelCompleteMedal; break;
        case 2: m_state = &WinScreen::CheckChallengeMedal; break;
        case 3: m_state = &WinScreen::CheckPerfectionMedal; break;
        case 4: m_state = &WinScreen::StartBallCount; break;
        case 5:
            m_state = &WinScreen::CountTime;
            PlaySound("Countdown");
            break;
        case 8: m_state = &WinScreen::ShowButtons; break;
        default: break;
    }
}

void WinScreen::ShowResults() {
    m_state = &WinScreen::WaitForSlide;
    SlideToPage(nullptr, FindPage("Top"), true, 0.0f, 0.0f);
    Overlay::PlaySound(m_buttonPress);
    ShowPage("Top");
    // A save file's count can stand at the int's end: the sum stops there.
    if (m_saveFile != nullptr) {
        // Runs once per showing of the screen, since the state has already moved on to
        // WaitForSlide; a second pass would credit the level's diamonds again.
        m_saveFile->SetDiamonds(SaturatingAdd(m_saveFile->Diamonds(), SaturatingInt(m_diamonds, 0, 2147483647)));
    }
    static constexpr struct {
        int32_t medal;
        const char* gold;
        const char* gray;
    } kMedals[] = {{LevelComplete, "LevelCompleteMedalA", "GraymedalA"}, {Perfection, "PerfectionMedalA", "GraymedalB"},
                   {Challenge, "ChallengeMedalA", "GraymedalC"},         {Zepaball, "ZepaballMedalA", "GraymedalD"},
                   {Time, "TimeMedalA", "GraymedalE"}};
    // Ownership is read before this level's medals are awarded, so a medal about to be won still
    // starts out gray.
    for (const auto& medal : kMedals) {
        const bool owned = Owns(medal.medal);
        ShowImage(medal.gold, owned);
        ShowImage(medal.gray, !owned);
    }
    std::vector<NumberPatch*> all;
    for (NumberPatch& patch : m_numberPatches) all.push_back(&patch);
    ShowNumber(all, 0.0f);
}

void WinScreen::WaitForSlide() {
    if (!m_slideRunning) PauseWithStep(1);
}

void WinScreen::CheckLevelCompleteMedal() {
    // A medal already owned costs no pause: the next check simply runs in the following frame.
    if (Owns(LevelComplete)) {
        m_state = &WinScreen::CheckPerfectionMedal;
        return;
    }
    Award(LevelComplete, "LevelCompleteMedalA");
    PauseWithStep(3);
}

void WinScreen::CheckPerfectionMedal() {
    if (Owns(Perfection)) {
        m_state = &WinScreen::CheckChallengeMedal;
        return;
    }
    // Medals share one slide, so the check waits for the previous medal to arrive before it may
    // start another.
    if (m_slideRunning) return;
    if (m_deaths == 0.0f) Award(Perfection, "PerfectionMedalA");
    PauseWithStep(2);
}

void WinScreen::CheckChallengeMedal() {
    if (Owns(Challenge)) {
        // Skipping the pause also skips StartBallCount, so the countdown has to be started here.
        // With no balls it stays silent, as CountBalls ends on its first call.
        if (m_balls > 0.0f) PlaySound("Countdown");
        m_state = &WinScreen::CountBalls;
        return;
    }
    if (m_slideRunning) return;
    auto challenge = MakeMessage<MsgIsChallengeComplete>();
    Broadcast(challenge);
    if (challenge.value != 0) Award(Challenge, "ChallengeMedalA");
    PauseWithStep(4);
}

void WinScreen::StartBallCount() {
    if (m_balls > 0.0f) PlaySound("Countdown");
    m_state = &WinScreen::CountBalls;
}

void WinScreen::CountBalls() {
    m_digitList = Patches({"NumbersC", "NumbersB", "NumbersA"});
    // An overshoot from CountStep is cut back to the level's result before the pulse and the medal
    // test read it.
    if (m_shownBalls >= m_balls) {
        m_shownBalls = m_balls;
        m_pulseValue = m_balls;
        m_pulsePhaseTime = 0.0f;
        m_afterPulse = &WinScreen::CheckZepaballMedal;
        m_state = &WinScreen::PulseCount;
        StopSound("Countdown", false);
        // A step after the end would carry the count past the level's
        // result, and the medal tests would read the wrong number.
        ShowNumber(m_digitList, m_shownBalls);
        return;
    }
    ShowNumber(m_digitList, m_shownBalls);
    CountStep(m_shownBalls, m_balls);
}

// Swells the digits along half a sine wave, with the frequency in radians per second. At a
// frequency of 5 the angle reaches 175 degrees after about 0.61 seconds, just short of the 180
// where the width is back to normal. The routine in m_afterPulse then sets the next state, which
// ends the pulse.
void WinScreen::PulseCount() {
    m_pulsePhaseTime += m_dt;
    const float angle = m_pulsePhaseTime * m_endCountFrequency;
    for (NumberPatch* patch : m_digitList) {
        if (patch != nullptr) {
            patch->SetSize(m_baseDigitSize[0] + m_endCountAmplitude * std::sin(angle), m_baseDigitSize[1]);
        }
    }
    const float degrees = angle * kRadiansToDegrees;
    // A pulse whose step jumps over the window ends once it has passed it,
    // and one that never turns ends at once.
    if (degrees >= 175.0f || !(m_endCountFrequency > 0.0f)) {
        for (NumberPatch* patch : m_digitList) {
            if (patch != nullptr) patch->SetSize(m_baseDigitSize[0], m_baseDigitSize[1]);
        }
        if (m_afterPulse != nullptr) (this->*m_afterPulse)();
    }
    ShowNumber(m_digitList, m_pulseValue);
}

void WinScreen::CheckZepaballMedal() {
    // The pause is set whether or not the medal is won, so the sequence goes on to the time count
    // either way.
    PauseWithStep(5);
    if (!Owns(Zepaball) && m_level != nullptr && m_shownBalls >= m_level->m_zepaballMedal) {
        Award(Zepaball, "ZepaballMedalA");
    }
}

// Counts in seconds, while m_time is in milliseconds. The pulse needs one number for all four
// digits, so minutes move up two places: a count of 127 seconds is 2 minutes and 7 seconds and
// becomes 207.
void WinScreen::CountTime() {
    const float minutes = m_shownTime / 60.0f;
    const float seconds = static_cast<float>(static_cast<int64_t>(m_shownTime) % 60);
    if (m_shownTime >= m_time / 1000.0f) {
        // The count may have jumped a few seconds past the level's time: the
        // pulse shows the count as it stood, the medal reads the time itself.
        m_pulseValue = std::floor(minutes) * 100.0f + seconds;
        m_shownTime = m_time / 1000.0f;
        m_digitList = Patches({"NumbersG", "NumbersF", "NumbersE", "NumbersD"});
        m_afterPulse = &WinScreen::CheckTimeMedal;
        m_pulsePhaseTime = 0.0f;
        m_state = &WinScreen::PulseCount;
        StopSound("Countdown", false);
    }
    // Once the target is reached the state is already PulseCount and m_shownTime holds the exact
    // time. Another CountStep would push it past that time and spoil the medal test.
    const bool counting = m_state == &WinScreen::CountTime;
    ShowImage("colonF");
    ShowImage("colonE");
    ShowNumber(Patches({"NumbersG", "NumbersF"}), seconds);
    ShowNumber(Patches({"NumbersE", "NumbersD"}), std::floor(minutes));
    if (counting) CountStep(m_shownTime, m_time / 1000.0f);
}

void WinScreen::CheckTimeMedal() {
    PauseWithStep(8);
    // The time must be strictly below the limit, in seconds; a time equal to it wins nothing.
    if (!Owns(Time) && m_level != nullptr && m_shownTime < m_level->m_timeMedal) Award(Time, "TimeMedalA");
}

// Runs each frame until the "Options" page has arrived. The first call without a running slide
// sends the page in, with the button sound unless the time medal was the last to arrive; a later
// call finds it in place and hands over to ChooseButton.
void WinScreen::ShowButtons() {
    ShowWord("replayA");
    ShowWord("continueA");
    if (m_slideRunning) return;
    Word* options = FindPage("Options");
    auto timePage = m_pages.find("TimeMedalA");
    if (timePage != m_pages.end() && m_arrivingPage == &timePage->second) {
        SlideToPage(nullptr, options, true, 0.0f, 0.0f);
        if (options != nullptr) options->SetVisible(true);
    } else if (options != nullptr && m_arrivingPage == options) {
        m_state = &WinScreen::ChooseButton;
        SelectWord(FindWord("continueA"));
    } else {
        SlideToPage(nullptr, options, true, 0.0f, 0.0f);
        if (options != nullptr) options->SetVisible(true);
        Overlay::PlaySound(m_buttonPress);
    }
}

void WinScreen::ChooseButton() {
    ShowWord("replayA");
    ShowWord("continueA");
    const uint32_t bits = m_inputBits;
    if (m_continueSelected) {
        if ((bits & OverlayInput::kLeft) != 0) {
            m_continueSelected = false;
            SelectWord(FindWord("replayA"));
            Overlay::PlaySound(m_buttonTransition);
            // The confirm of the same frame still takes "continue".
            if ((bits & OverlayInput::kConfirm) != 0) {
                m_continueSelected = true;
            }
        }
        // Tested again because the left press above may have moved the selection in this same
        // frame.
        if (m_continueSelected && (bits & OverlayInput::kConfirm) != 0) {
            m_state = &WinScreen::FadeOut;
            // From here the clock serves as the alpha of the pages, so it starts at full and
            // FadeOut takes one second.
            m_clock = 1.0f;
            auto completed = MakeMessage<MsgSetLevelCompleted>();
            completed.on = 1;
            Broadcast(completed);
            if (m_saveFile != nullptr) {
                auto write = MakeMessage<MsgWriteSaveFile>();
                write.saveFile = m_saveFile;
                Broadcast(write);
            }
        }
        return;
    }
    // A right press ends the frame's handling, so a confirm in the same frame is dropped and has
    // to be pressed again.
    if ((bits & OverlayInput::kRight) != 0) {
        m_continueSelected = true;
        SelectWord(FindWord("continueA"));
        Overlay::PlaySound(m_buttonTransition);
        return;
    }
    if ((bits & OverlayInput::kConfirm) != 0) {
        UnpauseQuietly();
        auto restart = MakeMessage<MsgRestartLevel>();
        Broadcast(restart);
        EndSelection();
        StopSound("Menu", false);
        if (m_saveFile != nullptr) {
            auto write = MakeMessage<MsgWriteSaveFile>();
            write.saveFile = m_saveFile;
            Broadcast(write);
        }
    }
}

void WinScreen::FadeOut() {
    m_clock -= m_dt;
    if (m_clock < 0.0f) {
        m_clock = 0.0f;
        auto loading = MakeMessage<MsgShowLoadingScreen>();
        Broadcast(loading);
        EndSelection();
        StopSound("Menu", true);
        // With no state left, Update runs no routine until Start sets one. The loop below still
        // runs this time and leaves the pages at alpha 0.
        m_state = nullptr;
    }
    for (const char* name : {"Top", "Options"}) {
        if (Word* page = FindPage(name)) page->SetAlpha(m_clock);
    }
}
