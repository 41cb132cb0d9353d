/*
 * Runs the options pages as a state machine over m_state. Each Update hides everything, then the
 * handler of the current state draws its page, reads m_inputBits and may switch state or start a
 * slide. Settings go out as broadcast messages, while members such as m_musicVolume and
 * m_resolutionIndex keep the values the pages draw. Start must run before each visit, as it
 * rebuilds the pages, reads the volumes and clears m_done, the flag by which the menu tells its
 * owner that the player has left.
 */
#include "screens/OptionMenu.h"

#include "rendering/UIQuad.h"

namespace {

// The choice counters index these two tables, so their order must match the cases in UpdateTop and
// UpdateAudio. The last entry of each is the way back.
constexpr const char* kTopItems[] = {"HowToPlayA", "AudioA", "VideoA", "BackBlackA"};
constexpr const char* kAudioItems[] = {"MusicA", "SFXA", "MuteA", "BackBlackB"};
constexpr const char* kResolutionChecks[] = {"checkBoxONC", "checkBoxOND", "checkBoxONE", "checkBoxONF"};
// Shares its index with kResolutionChecks and with the items in HighlightResolution; entry 0
// belongs to the word defaultA.
constexpr int32_t kResolutions[4][2] = {{0, 0}, {800, 600}, {1024, 768}, {1280, 1024}};
// The bar is 197 units long; a slider at 0 stands at its left end.
constexpr float kBarLength = 197.0f;
// Must stay half of kBarLength, as it leads from the bar's centre to its left end.
constexpr float kBarHalf = 98.5f;
// A slider takes about 20 steps from one end to the other.
constexpr float kVolumeStep = 0.05f;
constexpr float kNudge = -50.0f;

}  // namespace

void OptionMenu::Start() {
    HideAll();
    BuildGroups();
    m_state = Top;
    m_topChoice = 0;
    m_audioChoice = 0;
    m_videoChoice = 0;
    // The volumes are asked for on each visit, so the sliders start from the current values.
    auto sfx = MakeMessage<MsgGetSfxVolume>();
    Broadcast(sfx);
    m_sfxVolume = sfx.value;
    auto music = MakeMessage<MsgGetMusicVolume>();
    Broadcast(music);
    m_musicVolume = music.value;
    BuildGroups();
    HighlightTop();
    // Clears input left from before the visit, so the press that opened the menu does not also
    // pick an item.
    m_inputBits = 0;
    m_done = false;
}

void OptionMenu::BuildGroups() {
    ClearPages();
    // Fills one page, skips images and words that are not found, and computes the bounds last,
    // when the contents are complete.
    auto fill = [this](const char* page, std::initializer_list<const char*> images,
                       std::initializer_list<const char*> words) {
        Word& word = GetPage(page);
        for (const char* name : images) {
            if (UIQuad* image = FindImage(name)) word.m_quads.push_back(image);
        }
        for (const char* name : words) {
            if (Word* child = FindWord(name)) word.AddChild(*child, true, false);
        }
        word.ComputeBounds(true);
    };
    // Each page is built twice, with and without its heading, so that HeaderlessPage can hand out
    // the version without it.
    fill("Top", {"OptionsHeadingA", "HowToPlayA", "AudioA", "VideoA", "BackBlackA"}, {});
    fill("TopNoHeader", {"HowToPlayA", "AudioA", "VideoA", "BackBlackA"}, {});
    fill("Audio", {"AudioHeaderA", "MusicA", "SFXA", "MuteA", "barA", "barB", "sliderA", "sliderB", "CheckBoxA",
                   "checkBoxONA", "BackBlackB"}, {});
    fill("AudioNoHeader", {"MusicA", "SFXA", "MuteA", "barA", "barB", "sliderA", "sliderB", "CheckBoxA",
                           "checkBoxONA", "BackBlackB"}, {});
    fill("Video", {"VideoHeaderA", "BackBlackC", "CheckBoxB", "checkBoxONB", "checkBoxONC", "checkBoxOND",
                   "checkBoxONE", "checkBoxONF", "Resolution1A", "Resolution2A", "Resolution3A", "colonA"},
         {"fullscreenA", "resolutionsA", "defaultA"});
    fill("VideoNoHeader", {"BackBlackC", "CheckBoxB", "checkBoxONB", "checkBoxONC", "checkBoxOND", "checkBoxONE",
                           "checkBoxONF", "Resolution1A", "Resolution2A", "Resolution3A", "colonA"},
         {"fullscreenA", "resolutionsA", "defaultA"});
    fill("HowToPlay", {"HowToPlayHeaderA", "XboxcontrollerA"}, {});
    fill("HowToPlayNoHeader", {"XboxcontrollerA"}, {});
}

// Also called by MainMenu while this page slides in or out.
void OptionMenu::ShowTopPage() {
    for (const char* name : {"OptionsHeadingA", "HowToPlayA", "AudioA", "VideoA", "BackBlackA"}) ShowImage(name);
}

void OptionMenu::ShowAudioPage() {
    for (const char* name : {"AudioHeaderA", "MusicA", "SFXA", "MuteA", "barA", "barB", "sliderA", "sliderB",
                             "CheckBoxA", "BackBlackB"}) {
        ShowImage(name);
    }
    // The empty box is drawn with the page; the mark on top appears only while muted.
    if (m_muted) ShowImage("checkBoxONA");
}

void OptionMenu::ShowVideoPage() {
    for (const char* name : {"VideoHeaderA", "CheckBoxB", "BackBlackC", "Resolution1A", "Resolution2A",
                             "Resolution3A", "colonA"}) {
        ShowImage(name);
    }
    for (const char* name : {"fullscreenA", "resolutionsA", "defaultA"}) ShowWord(name);
    if (m_fullScreen) ShowImage("checkBoxONB");
    // An index outside the table marks no resolution.
    if (m_resolutionIndex >= 0 && m_resolutionIndex < 4) ShowImage(kResolutionChecks[m_resolutionIndex]);
}

// Compares m_arrivingPage by address with the entries of m_pages: when Audio is arriving, the
// result is AudioNoHeader. Null means that the arriving page is none of the four.
Word* OptionMenu::HeaderlessPage() {
    for (const auto& [page, headerless] : {std::pair{"Audio", "AudioNoHeader"}, std::pair{"Video", "VideoNoHeader"},
                                           std::pair{"Top", "TopNoHeader"}, std::pair{"HowToPlay", "HowToPlayNoHeader"}}) {
        auto found = m_pages.find(page);
        if (found != m_pages.end() && m_arrivingPage == &found->second) return FindPage(headerless);
    }
    return nullptr;
}

// Finds the heading image by the same address test as HeaderlessPage, so the two lists must name
// the same pages.
UIQuad* OptionMenu::PageHeader() {
    for (const auto& [page, header] : {std::pair{"Audio", "AudioHeaderA"}, std::pair{"Video", "VideoHeaderA"},
                                       std::pair{"Top", "OptionsHeadingA"}, std::pair{"HowToPlay", "HowToPlayHeaderA"}}) {
        auto found = m_pages.find(page);
        if (found != m_pages.end() && m_arrivingPage == &found->second) return FindImage(header);
    }
    return nullptr;
}

void OptionMenu::Update(float dt) {
    Overlay::Update(dt);
    HideAll();
    ShowImage("OptionsHeadingA");
    switch (m_state) {
        case Top: UpdateTop(); break;
        case Audio: UpdateAudio(); break;
        case MusicSlider: UpdateSlider(true); break;
        case SfxSlider: UpdateSlider(false); break;
        // Lasts a single update: it flips the flag, broadcasts it and returns to the Audio state,
        // so one confirm toggles once.
        case MuteToggle: {
            ShowAudioPage();
            m_muted = !m_muted;
            auto mute = MakeMessage<MsgSetMuted>();
            mute.on = m_muted ? 1 : 0;
            Broadcast(mute);
            m_state = Audio;
            break;
        }
        case HowToPlay: UpdateHowToPlay(); break;
        case Video: UpdateVideo(); break;
        // Works like the mute toggle, but each direction has its own message.
        case FullScreenToggle: {
            ShowVideoPage();
            m_fullScreen = !m_fullScreen;
            if (m_fullScreen) {
                auto full = MakeMessage<MsgSetFullscreen>();
                Broadcast(full);
            } else {
                auto windowed = MakeMessage<MsgSetWindowed>();
                Broadcast(windowed);
            }
            m_state = Video;
            break;
        }
        case ResolutionList: UpdateResolutionList(); break;
        default: break;
    }
    // Comes after the handlers, which need the input bits of this update.
    SpendInput();
}

void OptionMenu::HighlightTop() { SelectImage(FindImage(kTopItems[m_topChoice])); }
void OptionMenu::HighlightAudio() { SelectImage(FindImage(kAudioItems[m_audioChoice])); }

// The first two items are words and the last is an image, so they are selected through different
// calls.
void OptionMenu::HighlightVideo() {
    if (m_videoChoice == 0) {
        SelectWord(FindWord("fullscreenA"));
    } else if (m_videoChoice == 1) {
        // The first highlight of the run puts the word in its place.
        NudgeOnce(m_optionFlags[1], "resolutionsA");
        SelectWord(FindWord("resolutionsA"));
    } else {
        SelectImage(FindImage("BackBlackC"));
    }
}

void OptionMenu::HighlightResolution() {
    if (m_resolutionChoice == 0) {
        NudgeOnce(m_optionFlags[0], "defaultA");
        SelectWord(FindWord("defaultA"));
        return;
    }
    // Choice 0 has returned above, so the first entry only keeps the indexes in line with
    // kResolutions.
    static constexpr const char* kItems[] = {"", "Resolution1A", "Resolution2A", "Resolution3A"};
    SelectImage(FindImage(kItems[m_resolutionChoice]));
}

// Moves a word 50 units along x, once per flag. Start does not clear the flags, so opening the
// page again does not shift the word further. The flag is set even when the word is not found.
void OptionMenu::NudgeOnce(bool& flag, const char* word) {
    if (flag) return;
    flag = true;
    if (Word* found = FindWord(word)) found->Move(kNudge, 0.0f, 0.0f);
    // Names the base class on purpose: a plain Update call would enter this class's Update again
    // from within a handler.
    Overlay::Update(kFrameStep);
}

// Moves a choice by one and holds it between 0 and last: with last 3, a step on from 3 gives 4 and
// is set back to 3. The highlight and the sound follow even then. If both directions are pressed,
// previous wins.
void OptionMenu::StepChoice(int32_t& choice, int32_t last, void (OptionMenu::*highlight)()) {
    int32_t by = 0;
    if ((m_inputBits & OverlayInput::kNext) != 0) by = 1;
    if ((m_inputBits & OverlayInput::kPrevious) != 0) by = -1;
    if (by == 0) return;
    choice += by;
    if (choice < 0) choice = 0;
    if (choice > last) choice = last;
    (this->*highlight)();
    PlaySound(m_buttonTransition);
}

// m_topChoice is untouched, so the highlight returns to the item that opened the page.
void OptionMenu::BackToTop(const char* fromPage) {
    m_state = Top;
    SlideToPage(FindPage(fromPage), FindPage("Top"), false, 0.0f, 0.0f);
    HighlightTop();
    PlaySound(m_buttonPress);
}

void OptionMenu::UpdateTop() {
    ShowTopPage();
    // Tested before the slide check, so the player can leave the menu while a page is still
    // moving.
    if ((m_inputBits & OverlayInput::kBack) != 0) {
        PlaySound(m_buttonPress);
        m_done = true;
    }
    if (m_slideRunning) {
        // The state is already Top while the old page slides out, so that page is drawn from here.
        if (m_leavingPage == FindPage("Audio")) {
            ShowAudioPage();
        } else if (m_leavingPage == FindPage("Video")) {
            ShowVideoPage();
        } else if (m_leavingPage == FindPage("HowToPlay")) {
            ShowPage("HowToPlay");
        }
        // Confirm and moves are not taken until the page has arrived.
        return;
    }
    if ((m_inputBits & OverlayInput::kConfirm) != 0) {
        switch (m_topChoice) {
            case 0:
                m_state = HowToPlay;
                SlideToPage(FindPage("Top"), FindPage("HowToPlay"), true, 0.0f, 0.0f);
                break;
            case 1:
                m_state = Audio;
                m_audioChoice = 0;
                SlideToPage(FindPage("Top"), FindPage("Audio"), true, 0.0f, 0.0f);
                HighlightAudio();
                break;
            case 2:
                m_state = Video;
                m_videoChoice = 0;
                SlideToPage(FindPage("Top"), FindPage("Video"), true, 0.0f, 0.0f);
                HighlightVideo();
                break;
            // Choice 3, the back item, ends the visit as the back input does.
            default:
                m_done = true;
                break;
        }
        PlaySound(m_buttonPress);
        return;
    }
    StepChoice(m_topChoice, 3, &OptionMenu::HighlightTop);
}

// Works the positions out from the bar each time, so the sliders stay on it wherever it stands.
// With the bar at x 300 the left end is 201.5, and a volume of 0.5 adds 98.5, which puts the
// slider at 300. Both sliders measure from barA.
void OptionMenu::PlaceSliders() {
    if (UIQuad* bar = FindImage("barA")) m_sliderLeft = bar->m_x - kBarHalf;
    if (UIQuad* music = FindImage("sliderA")) music->m_x = m_musicVolume * kBarLength + m_sliderLeft;
    if (UIQuad* sfx = FindImage("sliderB")) sfx->m_x = m_sfxVolume * kBarLength + m_sliderLeft;
}

void OptionMenu::UpdateAudio() {
    ShowAudioPage();
    PlaceSliders();
    // Back works during the slide too, while the items below wait for its end.
    if ((m_inputBits & OverlayInput::kBack) != 0) {
        BackToTop("Audio");
        return;
    }
    if (m_slideRunning) {
        ShowTopPage();
        return;
    }
    if ((m_inputBits & OverlayInput::kConfirm) != 0) {
        switch (m_audioChoice) {
            case 0:
                m_state = MusicSlider;
                // Kept so that leaving the slider with back can restore it.
                m_savedVolume = m_musicVolume;
                SelectImage(FindImage("sliderA"));
                PlaySound(m_buttonTransition);
                break;
            case 1:
                m_state = SfxSlider;
                m_savedVolume = m_sfxVolume;
                SelectImage(FindImage("sliderB"));
                PlaySound(m_buttonTransition);
                break;
            case 2:
                // The toggle itself happens in the next update, in its own state.
                m_state = MuteToggle;
                PlaySound(m_buttonTransition);
                break;
            default:
                BackToTop("Audio");
                break;
        }
        return;
    }
    StepChoice(m_audioChoice, 3, &OptionMenu::HighlightAudio);
}

// Changes the volume in place. Confirm keeps the new value and back restores m_savedVolume; both
// return to the Audio state and ask for a write.
void OptionMenu::AdjustVolume(float& value) {
    constexpr uint32_t kLeave = OverlayInput::kConfirm | OverlayInput::kBack;
    if ((m_inputBits & kLeave) != 0) {
        m_state = Audio;
        HighlightAudio();
        if ((m_inputBits & OverlayInput::kBack) != 0) value = m_savedVolume;
        PlaySound(m_buttonTransition);
        // The volumes the player leaves the slider with are kept for the next run.
        m_pendingWrite = true;
    }
    // The result is held between 0 and 1: a step down from 0.03 would give -0.02 and becomes 0.
    if ((m_inputBits & OverlayInput::kLeft) != 0) value = value - kVolumeStep < 0.0f ? 0.0f : value - kVolumeStep;
    if ((m_inputBits & OverlayInput::kRight) != 0) value = value + kVolumeStep > 1.0f ? 1.0f : value + kVolumeStep;
}

void OptionMenu::UpdateSlider(bool music) {
    ShowAudioPage();
    float& value = music ? m_musicVolume : m_sfxVolume;
    // Must come before the broadcast, so that a volume restored by back is also the one sent out.
    AdjustVolume(value);
    // Sent on each update in this state, changed or not, so a new volume is passed on as the
    // slider moves.
    if (music) {
        auto set = MakeMessage<MsgSetMusicVolume>();
        set.value = value;
        Broadcast(set);
    } else {
        auto set = MakeMessage<MsgSetSfxVolume>();
        set.value = value;
        Broadcast(set);
    }
    // The write follows the message that sets the volume, so the final value has gone out first.
    if (m_pendingWrite) {
        m_pendingWrite = false;
        auto write = MakeMessage<MsgWriteSounds>();
        Broadcast(write);
    }
    if (UIQuad* bar = FindImage("barA")) m_sliderLeft = bar->m_x - kBarHalf;
    if (UIQuad* slider = FindImage(music ? "sliderA" : "sliderB")) slider->m_x = value * kBarLength + m_sliderLeft;
}

void OptionMenu::UpdateHowToPlay() {
    ShowPage("HowToPlay");
    if (m_slideRunning) ShowTopPage();
    // Any input leaves this page, even while it is still sliding in.
    if (m_inputBits == 0) return;
    SlideToPage(FindPage("HowToPlay"), FindPage("Top"), false, 0.0f, 0.0f);
    m_state = Top;
    HighlightTop();
    PlaySound(m_buttonPress);
}

void OptionMenu::UpdateVideo() {
    ShowVideoPage();
    if ((m_inputBits & OverlayInput::kBack) != 0) {
        BackToTop("Video");
        return;
    }
    if (m_slideRunning) {
        ShowTopPage();
        return;
    }
    // Runs only once the slide has ended, and on the first visit alone because of its flag.
    NudgeOnce(m_optionFlags[2], "fullscreenA");
    if ((m_inputBits & OverlayInput::kConfirm) != 0) {
        switch (m_videoChoice) {
            case 0:
                m_state = FullScreenToggle;
                PlaySound(m_buttonPress);
                break;
            case 1:
                m_state = ResolutionList;
                // Runs at once, so the highlight is in the list before UpdateResolutionList first
                // reads input.
                EnterResolutionList();
                PlaySound(m_buttonPress);
                break;
            default:
                BackToTop("Video");
                break;
        }
        return;
    }
    StepChoice(m_videoChoice, 2, &OptionMenu::HighlightVideo);
}

void OptionMenu::EnterResolutionList() {
    // The list opens on the resolution in use, not on the item last looked at.
    m_resolutionChoice = m_resolutionIndex;
    HighlightResolution();
    // All marks are taken away first, so that only the current resolution's is left.
    for (const char* name : kResolutionChecks) ShowImage(name, false);
    if (m_resolutionIndex >= 0 && m_resolutionIndex < 4) ShowImage(kResolutionChecks[m_resolutionIndex]);
}

void OptionMenu::UpdateResolutionList() {
    ShowVideoPage();
    if ((m_inputBits & OverlayInput::kBack) != 0) {
        PlaySound(m_buttonPress);
        // m_videoChoice is still the item that opened the list, so the highlight goes back to it.
        HighlightVideo();
        m_state = Video;
        return;
    }
    if (m_slideRunning) {
        ShowTopPage();
        return;
    }
    // Applies the choice and stays in the list: choice 2 sends 1024 by 768. The mark moves in the
    // next update, when ShowVideoPage reads the new m_resolutionIndex.
    if ((m_inputBits & OverlayInput::kConfirm) != 0) {
        auto resolution = MakeMessage<MsgSetResolution>();
        resolution.width = kResolutions[m_resolutionChoice][0];
        resolution.height = kResolutions[m_resolutionChoice][1];
        Broadcast(resolution);
        m_resolutionIndex = m_resolutionChoice;
        return;
    }
    // The limit of 3 keeps the choice inside kResolutions, which is indexed without a test above.
    StepChoice(m_resolutionChoice, 3, &OptionMenu::HighlightResolution);
}
