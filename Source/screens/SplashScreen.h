#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "screens/Overlay.h"

// The opening: the game's logo, the maker's logo and the controller notice
// fade in and out one after the other, the menu music starts, and the splash
// hands over to the main menu.
class SplashScreen : public Overlay {
public:
    enum Step : int32_t { Logo, MakerLogo, Controller };

    explicit SplashScreen(GameEngine& engine) : Overlay(engine) { m_type = ObjectType::SplashScreen; }

    void Start() override;
    void Update(float dt) override;
    void HandleMessage(Message& message) override;

    void Skip();
    void End();
    // Ends the splash at once, in edit mode too: its pictures are hidden, it
    // takes no more input and MsgHideSplashScreen goes out. The menu music
    // starts when asked and not yet playing.
    void Close(bool startMusic);

    int32_t m_step = Logo;
    float m_timer = 0.0f;
    float m_showTime = 3.0f;
    float m_alpha = 0.0f;
    bool m_musicStarted = false;

private:
    void StartMusic();
};
