/*
 * Runs the title screen as a state machine over m_state: Update rebuilds what is visible from
 * nothing each time, while HandleMessage turns key releases and pad presses into state changes.
 * The logo fade and the press-start page are left from Update instead, the latter through
 * m_inputBits, and the options state hands its updates to m_optionMenu until that sets m_done.
 * Page changes go through SlideToPage; while m_slideRunning is set, a move of the choice is held
 * back. StartGame clears m_active once it has asked for a level, which stops both Update and the
 * choices until Start runs again.
 */
#include "screens/MainMenu.h"

#include <cmath>

#include "data/SaveFile.h"
#include "logic/LevelState.h"
#include "rendering/UIQuad.h"
#include "screens/Credits.h"
#include "screens/OptionMenu.h"
#include "screens/ScreenQueries.h"
#include "world/ZepaPod.h"

namespace {

// Indexed by m_choice, so the order must match the Choice enum.
constexpr const char* kChoiceImages[] = {"StartGameA", "OptionsA", "creditsA", "QuitA"};
// m_blinkAngle counts in degrees, while std::cos takes radians.
constexpr float kDegrees = 3.14159265f / 180.0f;

}  // namespace

void MainMenu::Start() {
    HideAll();
    BuildGroups();
    HideAll();
    m_logoFade = 1.0f;
    m_blinkAngle = 0.0f;
    m_state = LogoFade;
    m_choice = StartGameChoice;
    m_quitChoice = 1;
    m_active = true;
    m_optionsOpening = false;
    m_heldMove = 0;
    m_optionMenu = dynamic_cast<OptionMenu*>(ScreenQueries::FindOverlay(*this, ObjectType::OptionMenu));
}

// The selected image gets its size at rest back before the pointer is dropped; afterwards nothing
// here would know which image to restore.
void MainMenu::Reset() {
    HideAll();
    if (m_selectedImage != nullptr) {
        m_selectedImage->m_width = m_selectionRest[0];
        m_selectedImage->m_height = m_selectionRest[1];
        m_selectedImage = nullptr;
    }
    HideAll();
}

// Gathers images into the pages that SlideToPage moves. Images that are not found are left out, so
// a page may hold fewer than its list names. TitleA is in Top but in neither Start nor SubTop, so
// it is not part of the slide from the press-start page to the choices.
void MainMenu::BuildGroups() {
    ClearPages();
    Word& start = GetPage("Start");
    if (UIQuad* image = FindImage("StartbuttonA")) start.m_quads.push_back(image);
    if (Word* press = FindWord("pressA")) start.AddChild(*press, true, false);
    const struct {
        const char* page;
        std::vector<const char*> images;
    } pages[] = {
        {"Top", {"TitleA", "OptionsA", "StartGameA", "creditsA", "QuitA"}},
        {"SubTop", {"OptionsA", "StartGameA", "creditsA", "QuitA"}},
        {"HowToPlay", {"HowToPlayHeaderA", "ControlSchemeA"}},
        {"Credits", {"CreditsHeaderA"}},
        {"Quit", {"quitGamePromptA", "YesA", "NoA"}},
    };
    for (const auto& page : pages) {
        Word& word = GetPage(page.page);
        for (const char* name : page.images) {
            if (UIQuad* image = FindImage(name)) word.m_quads.push_back(image);
        }
    }
    // The bounds depend on a page's contents, so they are computed after the last image has been
    // added.
    for (auto& [name, page] : m_pages) page.ComputeBounds(true);
}

// Only widths follow the window, and the two heights are ignored. Going from a half width of 400
// to 512 gives a ratio of 1.28, so an image 800 wide becomes 1024. An old half width of 0 would
// divide by zero and changes nothing.
void MainMenu::Resize(float oldHalfWidth, float, float newHalfWidth, float) {
    if (oldHalfWidth == 0.0f) return;
    const float ratio = newHalfWidth / oldHalfWidth;
    for (const char* name : {"StartframeA", "CopyrightMessageA"}) {
        if (UIQuad* image = FindImage(name)) image->m_width *= ratio;
    }
}

// Also called by LoadingScreen while its background fades in, so the page goes on blinking under
// the cover.
void MainMenu::ShowPressStart() {
    for (const char* name : {"TitleA", "StartbuttonA", "CopyrightMessageA", "logobackgroundA"}) ShowImage(name);
    ShowWord("pressA");
    // The value swings between 1.3 at 0 degrees and -0.7 at 180. The angle grows by 6 per call,
    // whatever the frame time, so one blink takes 60 calls.
    SetImageAlpha("StartbuttonA", std::cos(m_blinkAngle * kDegrees) + 0.3f);
    m_blinkAngle += 6.0f;
}

void MainMenu::ShowTopImages() {
    for (const char* name : {"TitleA", "CopyrightMessageA", "OptionsA", "StartGameA", "creditsA", "QuitA"}) {
        ShowImage(name);
    }
}

void MainMenu::ShowQuitImages() {
    for (const char* name : {"quitGamePromptA", "YesA", "NoA"}) ShowImage(name);
}

void MainMenu::Update(float dt) {
    Overlay::Update(dt);
    if (!m_active) return;
    m_credits = dynamic_cast<Credits*>(ScreenQueries::FindOverlay(*this, ObjectType::Credits));
    // Everything is hidden first, so each state below has to show all it needs on every update,
    // including a page that is still sliding out.
    HideAll();
    ShowImage("StartframeA");
    switch (m_state) {
        case LogoFade:
            if (m_selectedImage == nullptr) m_logoFade -= dt;
            if (m_logoFade <= 0.0f) {
                m_logoFade = 0.0f;
                m_state = PressStart;
                // Only a press made on the page counts, not one left over
                // from the splash or an earlier visit.
                m_inputBits = 0;
            }
            if (Overlay* splash = ScreenQueries::FindOverlay(*this, ObjectType::SplashScreen)) splash->HideAll();
            ShowPressStart();
            // Fades only the logo background; the rest of the press-start page is already up
            // beneath it.
            SetImageAlpha("logobackgroundA", m_logoFade);
            break;
        case PressStart:
            ShowPressStart();
            // Enter leaves the page too: a player without a pad would otherwise wait for ever.
            if ((m_inputBits & (OverlayInput::PadStart | OverlayInput::Enter)) != 0) {
                SlideToPage(FindPage("Start"), FindPage("SubTop"), true, 0.0f, 0.0f);
                m_state = Choices;
                // The press is used up here, so it cannot be read a second time.
                m_inputBits = 0;
                PlaySound(m_buttonPress);
                SelectImage(FindImage("StartGameA"));
            }
            break;
        case Choices:
            ShowTopImages();
            // Makes the move that MoveChoice put aside during the slide, on the first update after
            // it has ended.
            if (!m_slideRunning && m_heldMove != 0) {
                const int32_t by = m_heldMove;
                m_heldMove = 0;
                MoveChoice(by);
            }
            if (m_slideRunning) {
                // The state has already changed to Choices when the slide starts, so the page
                // being left must be drawn here or it would vanish at once.
                if (m_leavingPage == FindPage("Start")) {
                    for (const char* name : {"StartbuttonA", "logobackgroundA"}) ShowImage(name);
                    ShowWord("pressA");
                } else if (m_leavingPage == FindPage("Quit")) {
                    ShowQuitImages();
                }
            }
            break;
        case CreditsRoll:
            ShowPage("Credits");
            ShowImage("CopyrightMessageA");
            if (m_slideRunning) ShowTopImages();
            if (m_credits) {
                // The roll advances by the fixed kFrameStep per update, not by dt.
                m_credits->Update(kFrameStep);
                if (m_credits->m_finished) {
                    // Cleared as soon as it is read, so one finished roll ends this state once.
                    m_credits->m_finished = false;
                    SlideToPage(nullptr, FindPage("Top"), false, 0.0f, 0.0f);
                    m_state = Choices;
                    PlaySound(m_buttonPress);
                    m_credits->Reset();
                }
            } else {
                // Without a credits overlay nothing could ever report the end of the roll, so the
                // choices come back at once.
                m_state = Choices;
            }
            break;
        case Options:
            ShowImage("CopyrightMessageA");
            if (!m_optionMenu) {
                m_state = Choices;
                break;
            }
            // Done once, on the first update after Confirm. The option menu's Start rebuilds its
            // pages, so its Top page may be looked up for the slide only after that call.
            if (m_optionsOpening) {
                m_optionsOpening = false;
                m_optionMenu->Reset();
                m_optionMenu->Start();
                SlideToPage(FindPage("Top"), m_optionMenu->FindPage("Top"), true, 0.0f, 0.0f);
            }
            // The option menu is drawn but not updated during the slide, so it acts on no input
            // until its page has arrived.
            if (m_slideRunning) {
                ShowTopImages();
                m_optionMenu->ShowTopPage();
            } else {
                m_optionMenu->Update(kFrameStep);
                if (m_optionMenu->m_done) {
                    SlideToPage(m_optionMenu->FindPage("Top"), FindPage("Top"), false, 0.0f, 0.0f);
                    m_state = Choices;
                    // The highlight was on an item of the option menu and goes back to the choice
                    // that opened it.
                    SelectChoiceImage();
                }
            }
            break;
        case QuitPrompt:
            ShowQuitImages();
            ShowImage("CopyrightMessageA");
            if (m_slideRunning) ShowTopImages();
            break;
        default:
            break;
    }
}

void MainMenu::HandleMessage(Message& message) {
    // Comes before the m_active test and the filter below, so input is still passed on when this
    // method takes no choice from it.
    HandleInput(message);
    // A menu that has started the game takes no more choices: a second
    // Enter would load the level again.
    if (!m_active) return;
    const bool keyUp = message.id == MsgKeyUp;
    const bool pad = message.id == MsgPadButtonDown;
    if (!keyUp && !pad) return;
    // -1 and 0 stand for "not this kind of message" and match none of the codes tested below.
    const int key = keyUp ? As<MsgKeyUp>(message).key : -1;
    const int bit = pad ? As<MsgPadButtonDown>(message).bit : 0;
    // The states without a case take their input elsewhere: PressStart from m_inputBits in Update,
    // Options inside the option menu.
    switch (m_state) {
        case Choices:
            if (key == 13 || bit == 0x20) {
                Confirm();
            } else if (key == 81 || bit == 0x8) {
                MoveChoice(1);
            } else if (key == 82 || bit == 0x4) {
                MoveChoice(-1);
            }
            break;
        // Whichever key is released or pad button pressed, the roll ends early.
        case CreditsRoll:
            SelectChoiceImage();
            SlideToPage(nullptr, FindPage("Top"), false, 0.0f, 0.0f);
            m_state = Choices;
            PlaySound(m_buttonPress);
            if (m_credits) m_credits->Reset();
            break;
        case QuitPrompt:
            if (key == 13 || bit == 0x20) {
                ConfirmQuit();
            } else if (key == 27 || bit == 0x40) {
                SlideToPage(FindPage("Quit"), FindPage("Top"), false, 0.0f, 0.0f);
                m_state = Choices;
                PlaySound(m_buttonPress);
            } else if (key == 80 || bit == 0x1) {
                ChooseQuit(0);
            } else if (key == 79 || bit == 0x2) {
                ChooseQuit(1);
            }
            break;
        default:
            break;
    }
}

// The range test guards the index into kChoiceImages.
void MainMenu::SelectChoiceImage() {
    if (m_choice >= 0 && m_choice <= QuitChoice) SelectImage(FindImage(kChoiceImages[m_choice]));
}

// During a slide the move is only stored, and a later one replaces it. Otherwise the choice stops
// at both ends without wrapping: from QuitChoice, 3 + 1 is 4, so nothing moves and no sound plays.
void MainMenu::MoveChoice(int32_t by) {
    if (m_slideRunning) {
        m_heldMove = by;
        return;
    }
    const int32_t next = m_choice + by;
    if (next < StartGameChoice || next > QuitChoice) return;
    m_choice = next;
    SelectChoiceImage();
    PlaySound(m_buttonTransition);
}

void MainMenu::Confirm() {
    // A held move is dropped, or it would shift the choice when the player comes back to this
    // page.
    m_heldMove = 0;
    switch (m_choice) {
        case StartGameChoice:
            StartGame();
            break;
        case OptionsChoice:
            m_state = Options;
            // The slide is left to Update, because the option menu's pages are not rebuilt yet.
            m_optionsOpening = true;
            PlaySound(m_buttonPress);
            break;
        case CreditsChoice:
            // The credits have no page to slide in, so only the Top page moves.
            SlideToPage(FindPage("Top"), nullptr, true, 0.0f, 0.0f);
            m_state = CreditsRoll;
            PlaySound(m_buttonPress);
            m_credits = dynamic_cast<Credits*>(ScreenQueries::FindOverlay(*this, ObjectType::Credits));
            if (m_credits) m_credits->StartRoll();
            break;
        case QuitChoice:
            SlideToPage(FindPage("Top"), FindPage("Quit"), true, 0.0f, 0.0f);
            m_state = QuitPrompt;
            // The prompt opens on No, so confirming twice in a row does not quit the game.
            m_quitChoice = 1;
            SelectImage(FindImage("NoA"));
            PlaySound(m_buttonPress);
            break;
        default:
            break;
    }
}

// Choosing the answer already selected does nothing, so a repeated press makes no sound.
void MainMenu::ChooseQuit(int32_t choice) {
    if (m_quitChoice == choice) return;
    m_quitChoice = choice;
    SelectImage(FindImage(choice == 0 ? "YesA" : "NoA"));
    PlaySound(m_buttonTransition);
}

// Yes only broadcasts the request and leaves the prompt as it is; No slides back to the choices.
void MainMenu::ConfirmQuit() {
    if (m_quitChoice == 0) {
        auto quit = MakeMessage<MsgQuit>();
        Broadcast(quit);
        return;
    }
    m_state = Choices;
    SlideToPage(FindPage("Quit"), FindPage("Top"), false, 0.0f, 0.0f);
    SelectChoiceImage();
    PlaySound(m_buttonPress);
}

// Finds a level, asks for it to be loaded, then sets up the return state: from the save for a
// returning player, with fixed values for a first play.
void MainMenu::StartGame() {
    SaveFile* save = ScreenQueries::GetSaveFile(*this);
    // A missing save file counts as a first play, which is why save can be used without a null
    // test in the branch for returning players below.
    const bool firstPlay = save == nullptr || save->FirstPlay();
    const char* levelName = firstPlay ? "welcome_to_the_lune" : "Overworld";
    auto find = MakeMessage<MsgFindLevel>();
    find.name = levelName;
    Broadcast(find);
    if (find.level == nullptr) {
        // A game without its starting level starts where the menu level's
        // exit pod leads; without that the menu stays up.
        LevelState* menu = ScreenQueries::CurrentLevel(*this);
        if (menu != nullptr && menu->m_exitPod != nullptr && !menu->m_exitPod->m_nextLevel.empty()) {
            find.name = menu->m_exitPod->m_nextLevel.c_str();
            Broadcast(find);
        }
        if (find.level == nullptr) {
            // Returning before m_active is cleared leaves the menu usable, so the player can still
            // reach the options or quit. The report names the level first looked for, not the exit
            // pod's.
            ReportOnce(std::string("no level \"") + levelName + "\" to start; the menu stays up");
            return;
        }
    }
    auto load = MakeMessage<MsgLoadLevel>();
    load.level = find.level->GetIndex();
    load.showWinScreen = 0;
    Broadcast(load);
    if (!firstPlay) {
        auto restore = MakeMessage<MsgRestoreReturnOnLoad>();
        Broadcast(restore);
        auto pod = MakeMessage<MsgFindLevel>();
        pod.name = save->LevelPod().c_str();
        Broadcast(pod);
        // The level named by the save becomes the previous level. If it is not found, the load
        // already asked for still goes ahead.
        if (pod.level != nullptr) {
            auto previous = MakeMessage<MsgSetPreviousLevel>();
            previous.value = pod.level->GetIndex();
            Broadcast(previous);
        } else {
            ReportOnce("no level \"" + save->LevelPod() + "\" for the last pod; the overworld starts at its own pod");
        }
    } else {
        auto character = MakeMessage<MsgSetReturnCharacter>();
        character.value = 2;
        Broadcast(character);
        auto pose = MakeMessage<MsgSetReturnCameraPose>();
        pose.cameraType = 5;
        pose.cutTime = -1;
        Broadcast(pose);
    }
    // Reached only after a load was requested; from here HandleMessage ignores further choices.
    m_active = false;
    PlaySound(m_start);
}
