/*
 * Turns bus messages into flags for the splash, pause, win and loading screens, and once a frame
 * updates the screens that are due. Whether the shop or the credits are on is not stored but asked
 * on the bus each frame. Screens are looked up by type in the engine's register at each use, so no
 * overlay pointer is kept that could go stale. The splash comes first: until a level has answered,
 * neither it nor the main menu is updated.
 */
#include "screens/OverlayList.h"

#include "data/OverlayRegister.h"
#include "engine/GameEngine.h"
#include "engine/SoundEntry.h"
#include "logic/GameLogic.h"
#include "logic/LevelState.h"
#include "screens/LoadingScreen.h"
#include "screens/MainMenu.h"
#include "screens/PauseMenu.h"
#include "screens/SplashScreen.h"
#include "screens/WinScreen.h"

namespace {

constexpr float kStep = Overlay::kFrameStep;

}  // namespace

// The bus keeps this pointer and hands it back to Callback as self, so the destructor has to take
// it off the bus.
OverlayList::OverlayList(GameEngine& engine) : m_engine(engine) { engine.Bus().Subscribe(this, &OverlayList::Callback); }

OverlayList::~OverlayList() { m_engine.Bus().Unsubscribe(this); }

void OverlayList::Callback(void* self, Message& message) { static_cast<OverlayList*>(self)->HandleMessage(message); }

Overlay* OverlayList::Find(int32_t type) const { return m_engine.GetOverlayRegister().Find(type); }

// The level is written into the message by whoever answers; with no answer it stays null and the
// result is false.
bool OverlayList::InMenuLevel() const {
    auto current = MakeMessage<MsgGetCurrentLevel>();
    m_engine.Bus().Broadcast(current);
    return current.level != nullptr && current.level->GetName() == "Menu";
}

// A missing screen and one of another class both give a null cast, so the flag is set only when a
// menu was really shown.
bool OverlayList::ShowPauseMenu() {
    auto* pause = dynamic_cast<PauseMenu*>(Find(ObjectType::PauseMenu));
    if (pause == nullptr) return false;
    pause->Show();
    m_pauseShown = true;
    return true;
}

// The flag goes off even when no splash is found, so the main menu is not held back by it.
void OverlayList::CloseSplash(bool startMusic) {
    m_splashShown = false;
    if (auto* splash = dynamic_cast<SplashScreen*>(Find(ObjectType::SplashScreen))) splash->Close(startMusic);
}

void OverlayList::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgLevelStarted:
            for (Overlay* overlay : m_engine.GetOverlayRegister().Overlays()) overlay->Start();
            break;
        case MsgEnterMainMenu:
            if (Overlay* menu = Find(ObjectType::MainMenu)) menu->Start();
            break;
        case MsgSetPaused: {
            const auto& m = As<MsgSetPaused>(message);
            if (m.on == 0) {
                // Only a full resume ends the pause menu; a world-only change keeps it.
                if (m.worldOnly == 0) m_pauseShown = false;
            } else if (m.death == 0 && m.quiet == 0 && m.worldOnly == 0 && !m_pauseShown && !m_winShown) {
                // Calling Show again on an open menu would reset the choice and drop the frame
                // anew, hence the m_pauseShown test.
                ShowPauseMenu();
            }
            break;
        }
        case MsgShowWinScreen:
            if (auto* win = dynamic_cast<WinScreen*>(Find(ObjectType::WinScreen))) {
                m_winShown = true;
                win->Start();
                win->StartOutro();
            }
            break;
        case MsgShowLoadingScreen: {
            auto* loading = dynamic_cast<LoadingScreen*>(Find(ObjectType::LoadingScreen));
            // A second request while loading is on is ignored, so the running screen keeps its
            // target.
            if (loading == nullptr || m_loadingShown) break;
            m_loadingShown = true;
            m_winShown = false;
            // The game logic has begun the music's fade; the loading screen
            // waits for it to end before it asks for the next level.
            loading->Start();
            if (InMenuLevel()) {
                loading->m_targetLevel = As<MsgShowLoadingScreen>(message).value;
            } else {
                // The game logic names the level being gone to before it
                // raises the loading screen.
                loading->m_targetLevel = m_engine.GetGameLogic().LevelGoneTo();
            }
            break;
        }
        case MsgResumeFromCheckpoint:
            m_winShown = false;
            break;
        case MsgHideLoadingScreen:
            m_loadingShown = false;
            break;
        case MsgHideSplashScreen:
            m_splashShown = false;
            break;
        case MsgSetEditorMode:
            m_editorOn = As<MsgSetEditorMode>(message).on != 0;
            break;
        default:
            break;
    }
}

// The frame time is not used: screens advance by kStep a call.
void OverlayList::Update(float) {
    const bool menuLevel = InMenuLevel();
    if (!m_splashDecided) {
        auto current = MakeMessage<MsgGetCurrentLevel>();
        m_engine.Bus().Broadcast(current);
        // With no level yet, InMenuLevel is false too; without this flag the splash would be
        // closed before the first level is there.
        m_splashDecided = current.level != nullptr;
    }
    // The splash covers the title level alone: a level gone to or the editor
    // opened before it has ended closes it at once, so the level shows.
    if (m_splashShown && m_splashDecided && (!menuLevel || m_editorOn)) CloseSplash(menuLevel);
    // Each screen once, in a fixed order: a screen may start another.
    if (m_splashShown && m_splashDecided) {
        if (Overlay* splash = Find(ObjectType::SplashScreen)) {
            splash->Update(kStep);
        } else {
            m_splashShown = false;
        }
    }
    // The flag is read again after the splash's update, so a splash that ended in it lets the menu
    // run in this same frame.
    if (menuLevel && !m_splashShown && m_splashDecided) {
        if (Overlay* menu = Find(ObjectType::MainMenu)) menu->Update(kStep);
    }
    if (m_pauseShown) {
        if (Overlay* pause = Find(ObjectType::PauseMenu)) {
            pause->Update(kStep);
        } else {
            m_pauseShown = false;
        }
    }
    if (!m_editorOn) {
        if (Overlay* hud = Find(ObjectType::Hud)) hud->Update(kStep);
    }
    if (m_winShown) {
        if (Overlay* win = Find(ObjectType::WinScreen)) win->Update(kStep);
    }
    if (m_loadingShown) {
        if (Overlay* loading = Find(ObjectType::LoadingScreen)) {
            loading->Update(kStep);
        } else {
            m_loadingShown = false;
        }
    }
    auto shopMode = MakeMessage<MsgIsShopMode>();
    m_engine.Bus().Broadcast(shopMode);
    if (shopMode.value != 0) {
        if (Overlay* shop = Find(ObjectType::Shop)) shop->Update(kStep);
    }
    auto creditsMode = MakeMessage<MsgIsCreditsMode>();
    m_engine.Bus().Broadcast(creditsMode);
    if (creditsMode.value != 0) {
        if (Overlay* credits = Find(ObjectType::Credits)) credits->Update(kStep);
    }
}
