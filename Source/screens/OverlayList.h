#pragma once

#include <cstdint>

class GameEngine;
class Overlay;
class PauseMenu;
struct Message;

// The overlay rules of the game logic: which screen is updated each frame,
// and the game events that start the screens. The game logic owns one and
// calls Update once a frame; the overlays are updated here only (they leave
// the generic object pass at their Init), with the fixed step of 0.016 s.
//
// Screen update rules: the main menu while the level is "Menu" and the
// splash is off; the pause menu while it is shown; the splash while its flag
// is set; the heads-up display unless the editor is on; the win screen, the
// loading screen, the shop and the credits while their flags are set.
class OverlayList {
public:
    explicit OverlayList(GameEngine& engine);
    ~OverlayList();
    OverlayList(const OverlayList&) = delete;
    OverlayList& operator=(const OverlayList&) = delete;

    void Update(float dt);

    // Shows the pause menu of a plain pause; false when there is none, so the
    // game logic can fall back to its own pause.
    bool ShowPauseMenu();

    bool SplashShown() const { return m_splashShown; }
    bool PauseMenuShown() const { return m_pauseShown; }
    bool WinScreenShown() const { return m_winShown; }
    bool LoadingShown() const { return m_loadingShown; }

private:
    static void Callback(void* self, Message& message);
    void HandleMessage(Message& message);
    Overlay* Find(int32_t type) const;
    bool InMenuLevel() const;
    void CloseSplash(bool startMusic);

    GameEngine& m_engine;
    // The splash belongs to the game's opening in the "Menu" level; a game
    // that opens anywhere else (a test, the editor's start level), goes to
    // another level or opens the editor during it ends it.
    bool m_splashShown = true;
    bool m_splashDecided = false;
    bool m_pauseShown = false;
    bool m_winShown = false;
    bool m_loadingShown = false;
    bool m_editorOn = false;
};
