/*
 * Runs the pause menu as pages that slide sideways while a frame picture and the heading come down
 * from above. Show resets the state, builds the pages and starts the drop; Update then moves the
 * frame, acts on the input and shows the page that is on. Close only starts the way out, and
 * Finish resumes the game once both the slide and the rising frame have ended. HideAll runs early
 * in each Update, so a picture stays in view only if that frame shows it again.
 */
#include "screens/PauseMenu.h"

#include "characters/Character.h"
#include "logic/LevelState.h"
#include "rendering/UIQuad.h"
#include "screens/OptionMenu.h"
#include "screens/ScreenQueries.h"

namespace {

// Where the frame picture waits above the screen before it drops.
constexpr float kFrameTop = 1160.0f;

}  // namespace

void PauseMenu::Start() {
    HideAll();
    m_active = false;
}

void PauseMenu::Resize(float oldHalfWidth, float oldHalfHeight, float newHalfWidth, float newHalfHeight) {
    Overlay::Resize(oldHalfWidth, oldHalfHeight, newHalfWidth, newHalfHeight);
    // A zero old width would divide by zero below. From 640 to 960 a frame gets 1.5 times as wide.
    if (oldHalfWidth == 0.0f) return;
    for (const char* name : {"FrogPauseFrameA", "PelicanPauseFrameA", "SnakePauseFrameA"}) {
        if (UIQuad* frame = FindImage(name)) frame->m_width *= newHalfWidth / oldHalfWidth;
    }
}

// Pages hold pointers to shared pictures: YesA is in Prompt and PromptNoHeader, so moving it
// through one page moves it for both. The NoHeader pages exist because the heading travels with
// the frame, not with the sliding page. Names that are not found are left out.
void PauseMenu::BuildGroups() {
    ClearPages();
    auto fill = [this](const char* page, std::initializer_list<const char*> images, bool exitWord) {
        Word& word = GetPage(page);
        for (const char* name : images) {
            if (UIQuad* image = FindImage(name)) word.m_quads.push_back(image);
        }
        if (exitWord) {
            if (Word* exit = FindWord("exit_levelA")) word.AddChild(*exit, true, false);
        }
        word.ComputeBounds(true);
    };
    fill("Top", {"PauseQuitA", "RestartA", "ResumeA", "OptionsA", "PausedHeadingA"}, true);
    fill("TopNoHeader", {"PauseQuitA", "RestartA", "ResumeA", "OptionsA"}, true);
    fill("Prompt", {"YesA", "NoA", "AreYouSureA"}, false);
    fill("PromptNoHeader", {"YesA", "NoA"}, false);
    fill("Controls", {"HowToPlayHeaderA", "ControlSchemeA"}, false);
    fill("ControlsNoHeader", {"ControlSchemeA"}, false);
}

// PauseQuitA and the exit word stand for the same fourth choice, so one of them is hidden after
// ShowPage has shown the page.
void PauseMenu::ShowTop() {
    ShowPage("Top");
    if (m_quitMode) {
        ShowWord("exit_levelA", false);
        if (Word* top = FindPage("Top")) {
            for (Word& child : top->m_children) child.SetVisible(false);
        }
    } else {
        ShowImage("PauseQuitA", false);
    }
}

void PauseMenu::SelectChoiceImage() {
    switch (m_menuChoice) {
        case Resume: SelectImage(FindImage("ResumeA")); break;
        case Restart: SelectImage(FindImage("RestartA")); break;
        case OptionsChoice: SelectImage(FindImage("OptionsA")); break;
        case QuitOrExitChoice:
            if (m_quitMode) {
                SelectImage(FindImage("PauseQuitA"));
            } else {
                SelectWord(FindWord("exit_levelA"));
            }
            break;
        default: break;
    }
}

void PauseMenu::Show() {
    HideAll();
    m_quitMode = ScreenQueries::CurrentLevelName(*this) == "Overworld";
    if (!m_quitMode) ShowWord("exit_levelA");
    for (const char* name : {"PauseQuitA", "RestartA", "ResumeA", "PausedHeadingA", "OptionsA", "HowToPlayA"}) {
        ShowImage(name);
    }
    m_menuChoice = Resume;
    // The rest place has to be taken before DropFrame lifts the heading; taken after, Finish would
    // put it back too high and each visit would raise it further.
    if (UIQuad* heading = FindImage("PausedHeadingA")) {
        m_headingRest[0] = heading->m_x;
        m_headingRest[1] = heading->m_y;
        m_headingRest[2] = heading->m_depth;
    }
    m_promptShown = false;
    m_closing = false;
    m_frameRising = false;
    m_optionsShown = false;
    SelectImage(FindImage("ResumeA"));
    BuildGroups();
    DropFrame();
    m_optionMenu = dynamic_cast<OptionMenu*>(ScreenQueries::FindOverlay(*this, ObjectType::OptionMenu));
    // Without the heading, which comes down with the frame instead.
    SlideToPage(nullptr, FindPage("TopNoHeader"), true, 0.0f, 0.0f);
    PlaySound(m_buttonPress);
    m_inputBits = 0;
    // Makes the first Update drop its input, so the press that paused the game does not also pick
    // a choice.
    m_justShown = true;
    m_active = true;
}

// With a distance of 600 the frame starts at 1160 and ends at 560, while the heading starts 600
// above its rest place and ends on it.
void PauseMenu::DropFrame() {
    auto character = MakeMessage<MsgGetCharacter>();
    Broadcast(character);
    if (character.character != nullptr) {
        switch (character.character->GetType()) {
            case 1: m_frameImage = FindImage("PelicanPauseFrameA"); break;
            case 2: m_frameImage = FindImage("FrogPauseFrameA"); break;
            case 3: m_frameImage = FindImage("SnakePauseFrameA"); break;
            default: break;
        }
    }
    // Without a character the frog's frame is shown.
    if (m_frameImage == nullptr) m_frameImage = FindImage("FrogPauseFrameA");
    if (m_frameImage != nullptr) m_frameImage->m_y = kFrameTop;
    m_frameDropping = true;
    m_frameTravelled = 0.0f;
    if (UIQuad* heading = FindImage("PausedHeadingA")) heading->m_y += m_topFrameDistance;
}

// The header of the page on show becomes m_risingImage, since it leaves upward with the frame
// while the rest slides out.
void PauseMenu::Close() {
    m_frameTravelled = 0.0f;
    m_closing = true;
    m_frameRising = true;
    if (m_optionsShown && m_optionMenu) {
        SlideToPage(m_optionMenu->HeaderlessPage(), nullptr, false, 0.0f, 0.0f);
        m_risingImage = m_optionMenu->PageHeader();
    } else {
        SlideOutPage();
    }
    if (m_risingImage != nullptr) {
        m_risingRest[0] = m_risingImage->m_x;
        m_risingRest[1] = m_risingImage->m_y;
        m_risingRest[2] = m_risingImage->m_depth;
    }
    PlaySound(m_buttonPress);
}

// Show brings in TopNoHeader and SetPrompt returns to Top, so either one as the arriving page
// means the main list is on.
void PauseMenu::SlideOutPage() {
    Word* top = FindPage("Top");
    Word* topNoHeader = FindPage("TopNoHeader");
    Word* prompt = FindPage("Prompt");
    if (m_arrivingPage != nullptr && (m_arrivingPage == top || m_arrivingPage == topNoHeader)) {
        SlideToPage(topNoHeader, nullptr, false, 0.0f, 0.0f);
        m_risingImage = FindImage("PausedHeadingA");
    } else if (m_arrivingPage != nullptr && m_arrivingPage == prompt) {
        SlideToPage(FindPage("PromptNoHeader"), nullptr, false, 0.0f, 0.0f);
        m_risingImage = FindImage("AreYouSureA");
    }
}

// Restart and leaving share one prompt, and m_quitQuestion tells Yes which was asked. The choice
// is read into m_savedChoice and m_quitQuestion before No replaces it. No is preselected, so a
// repeated confirm press backs out. Asking for the state already held does nothing.
void PauseMenu::SetPrompt(bool open) {
    if (open && !m_promptShown) {
        m_savedChoice = m_menuChoice;
        m_promptShown = true;
        m_quitQuestion = m_menuChoice == QuitOrExitChoice;
        m_menuChoice = No;
        SlideToPage(FindPage("Top"), FindPage("Prompt"), true, 0.0f, 0.0f);
        PlaySound(m_buttonPress);
        SelectImage(FindImage("NoA"));
    } else if (!open && m_promptShown) {
        m_promptShown = false;
        SlideToPage(FindPage("Prompt"), FindPage("Top"), false, 0.0f, 0.0f);
        m_menuChoice = m_savedChoice;
        PlaySound(m_buttonPress);
        SelectChoiceImage();
    }
}

void PauseMenu::OpenOptions() {
    if (m_optionsShown || !m_optionMenu) return;
    m_optionsShown = true;
    m_optionMenu->Reset();
    m_optionMenu->Start();
    Word* optionTop = m_optionMenu->FindPage("Top");
    SlideToPage(FindPage("Top"), optionTop, true, 0.0f, 0.0f);
    // The slide runs on this menu, so the option menu is told by hand which page it stands on.
    m_optionMenu->m_arrivingPage = optionTop;
    PlaySound(m_buttonPress);
}

void PauseMenu::RestartLevel() {
    Overlay::Reset();
    auto restart = MakeMessage<MsgRestartLevel>();
    Broadcast(restart);
    Close();
    PlaySound(m_buttonPress);
}

// In quit mode the menu does not close after MsgQuit. Otherwise the overworld is found by name and
// loaded by index, and the menu closes even when it was not found.
void PauseMenu::QuitOrExit() {
    if (m_quitMode) {
        auto quit = MakeMessage<MsgQuit>();
        Broadcast(quit);
        return;
    }
    auto find = MakeMessage<MsgFindLevel>();
    find.name = "Overworld";
    Broadcast(find);
    if (find.level != nullptr) {
        auto load = MakeMessage<MsgLoadLevel>();
        load.level = find.level->GetIndex();
        Broadcast(load);
    } else {
        ReportOnce("no level \"Overworld\" to go back to; the level goes on");
    }
    auto completed = MakeMessage<MsgSetLevelCompleted>();
    Broadcast(completed);
    Close();
    PlaySound(m_buttonPress);
}

// Puts the heading back to the place Show stored, so the next visit starts from the same rest
// place.
void PauseMenu::Finish() {
    Overlay::Reset();
    auto resume = MakeMessage<MsgSetPaused>();
    Broadcast(resume);
    if (UIQuad* heading = FindImage("PausedHeadingA")) {
        heading->m_x = m_headingRest[0];
        heading->m_y = m_headingRest[1];
        heading->m_depth = m_headingRest[2];
    }
    if (m_optionsShown && m_optionMenu) {
        m_optionMenu->Reset();
        m_optionsShown = false;
    }
    m_closing = false;
    m_frameRising = false;
    m_active = false;
    m_inputBits = 0;
}

void PauseMenu::Update(float dt) {
    Overlay::Update(dt);
    HideAll();
    if (m_frameImage != nullptr) m_frameImage->m_visible = true;
    if (m_justShown) {
        m_inputBits = 0;
        m_justShown = false;
    }
    UIQuad* heading = FindImage("PausedHeadingA");
    if (m_frameDropping) {
        // A speed of 0 or less would never bring the frame down: it lands at once.
        const float step = m_topFrameSpeed > 0.0f ? m_topFrameSpeed : m_topFrameDistance;
        if (m_frameImage != nullptr) m_frameImage->m_y -= step;
        if (heading != nullptr) heading->m_y -= step;
        m_frameTravelled += step;
        // The frame may overshoot. With distance 600 and speed 40, 15 steps give 600, which is not
        // past it; the 16th gives 640, and the excess of 40 is taken back.
        if (m_topFrameDistance < m_frameTravelled || m_topFrameSpeed <= 0.0f) {
            const float excess = m_frameTravelled - m_topFrameDistance;
            if (m_frameImage != nullptr) m_frameImage->m_y += excess;
            if (heading != nullptr) heading->m_y += excess;
            m_frameDropping = false;
            if (Word* top = FindPage("Top")) top->ComputeBounds(true);
        }
    }
    if (m_closing) {
        if (m_promptShown) {
            ShowPage("Prompt");
        } else if (!m_optionsShown) {
            ShowTop();
        }
        if (m_frameRising) {
            const float step = m_topFrameSpeed > 0.0f ? m_topFrameSpeed : m_topFrameDistance;
            if (m_frameImage != nullptr) m_frameImage->m_y += step;
            if (m_risingImage != nullptr) m_risingImage->m_y += step;
            m_frameTravelled += step;
            if (m_topFrameDistance < m_frameTravelled || m_topFrameSpeed <= 0.0f) {
                m_frameRising = false;
                if (m_risingImage != nullptr) {
                    m_risingImage->m_y = m_risingRest[1];
                    // At its rest height the header would be back in view, so it is also moved
                    // sideways by what the slide has covered.
                    m_risingImage->m_x += m_slideTravelled;
                }
            }
        }
        if (!m_slideRunning && !m_frameRising) Finish();
        return;
    }
    const uint32_t bits = m_inputBits;
    // Back comes before Start, and Start before confirm, so at most one action runs a frame. With
    // the options open, back is left to the option menu, which gets the bits below.
    if ((bits & OverlayInput::kBack) != 0) {
        if (m_promptShown) {
            SetPrompt(false);
        } else if (!m_optionsShown) {
            Close();
        }
    } else if ((bits & OverlayInput::PadStart) != 0) {
        Close();
    } else if ((bits & OverlayInput::kConfirm) != 0 && !m_optionsShown) {
        // Yes and No have values of their own in the same field, so one switch serves both pages.
        switch (m_menuChoice) {
            case Resume: Close(); break;
            case Restart: SetPrompt(true); break;
            case OptionsChoice: OpenOptions(); break;
            case QuitOrExitChoice: SetPrompt(true); break;
            case Yes:
                if (m_quitQuestion) {
                    QuitOrExit();
                } else {
                    RestartLevel();
                }
                break;
            case No: SetPrompt(false); break;
            default: break;
        }
    }
    // An action above may have begun the way out; the closing branch takes over from the next
    // frame.
    if (m_closing) {
        m_inputBits = 0;
        return;
    }
    if (m_optionsShown && m_optionMenu) {
        // Input reaches the option menu only after the slide; until then both pages are drawn.
        if (!m_slideRunning) {
            m_optionMenu->m_inputBits |= bits;
            m_optionMenu->Update(dt);
        } else {
            ShowTop();
            m_optionMenu->ShowTopPage();
        }
        if (m_optionMenu->m_done) {
            SlideToPage(m_optionMenu->FindPage("Top"), FindPage("Top"), false, 0.0f, 0.0f);
            m_optionsShown = false;
            SelectChoiceImage();
        }
    } else if (m_promptShown) {
        ShowPage("Prompt");
        if (m_slideRunning) {
            ShowTop();
        } else if ((bits & OverlayInput::kRight) != 0 && m_menuChoice == Yes) {
            m_menuChoice = No;
            SelectImage(FindImage("NoA"));
            PlaySound(m_buttonTransition);
        } else if ((bits & OverlayInput::kLeft) != 0 && m_menuChoice == No) {
            m_menuChoice = Yes;
            SelectImage(FindImage("YesA"));
            PlaySound(m_buttonTransition);
        }
    } else {
        ShowTop();
        // The page being left has to be drawn too until the slide ends.
        if (m_slideRunning) {
            if (m_leavingPage != nullptr && m_leavingPage == FindPage("Prompt")) ShowPage("Prompt");
            if (m_optionMenu && m_leavingPage == m_optionMenu->FindPage("Top")) m_optionMenu->ShowTopPage();
        } else {
            int32_t by = 0;
            if ((bits & OverlayInput::kNext) != 0) by = 1;
            if ((bits & OverlayInput::kPrevious) != 0) by = -1;
            const int32_t next = m_menuChoice + by;
            // The list does not wrap: up from Resume gives -1 and down from the last choice gives
            // 4, and both are refused.
            if (by != 0 && next >= Resume && next <= QuitOrExitChoice) {
                m_menuChoice = next;
                SelectChoiceImage();
                PlaySound(m_buttonTransition);
            }
        }
    }
    SpendInput();
}
