/*
 * Plays a sequence of full-screen pictures, driven by a timer that Update advances and resets at
 * each step. Each picture fades in and out, and the last step then starts the level's music and
 * announces the end. Key or pad input jumps to the tail of that last step, while Close ends the
 * sequence at once. The music flag is shared by these routes, so the music is started at most once
 * per Start.
 */
#include "screens/SplashScreen.h"

#include "engine/SoundEntry.h"
#include "logic/LevelState.h"
#include "screens/ScreenQueries.h"

void SplashScreen::Start() {
    m_timer = 0.0f;
    m_alpha = 0.0f;
    m_step = Logo;
    HideAll();
    m_active = false;
    m_musicStarted = false;
}

void SplashScreen::HandleMessage(Message& message) {
    if (!m_active) return;
    HandleInput(message);
    if (message.id == MsgKeyDown) {
        Skip();
    } else if (message.id == MsgPadButtonDown) {
        const int32_t bit = As<MsgPadButtonDown>(message).bit;
        if (bit == 0x20 || bit == 0x40) Skip();
    }
}

void SplashScreen::Skip() {
    m_step = Controller;
    // Lands exactly on the music threshold in Update, so the next tick starts the music and End
    // follows about 1.5 seconds later.
    m_timer = m_showTime + 1.5f;
    HideAll();
    ShowImage("logobackgroundA");
}

void SplashScreen::End() {
    if (!IsEditorOn()) {
        auto hide = MakeMessage<MsgHideSplashScreen>();
        Broadcast(hide);
    }
    m_active = false;
}

void SplashScreen::Close(bool startMusic) {
    if (startMusic && !m_musicStarted) StartMusic();
    HideAll();
    m_active = false;
    auto hide = MakeMessage<MsgHideSplashScreen>();
    Broadcast(hide);
}

void SplashScreen::StartMusic() {
    // Set before the lookups, so a missing level or sound is not retried every frame.
    m_musicStarted = true;
    LevelState* level = ScreenQueries::CurrentLevel(*this);
    if (level == nullptr) {
        ReportOnce("no current level; the menu music does not start");
        return;
    }
    auto sound = MakeMessage<MsgGetSound>();
    sound.name = level->GetMusic().c_str();
    Broadcast(sound);
    // The broadcast's receiver fills in the sound, so null means nobody supplied one.
    if (sound.sound == nullptr) {
        ReportOnce("no music \"" + level->GetMusic() + "\"; the menu stays silent");
        return;
    }
    sound.sound->SetLoop(true);
    sound.sound->m_loop = true;
    sound.sound->Play(true);
}

void SplashScreen::Update(float dt) {
    m_active = true;
    static constexpr const char* kPictures[] = {"logoA", "kbtLogoA", "ControllerA"};
    const char* picture = kPictures[m_step >= Logo && m_step <= Controller ? m_step : Controller];
    const float showTime = m_showTime;
    m_timer += dt;
    m_alpha = m_timer;
    if (m_step != Controller) {
        ShowImage("logobackgroundA");
        ShowImage(picture);
    }
    // With a show time of 4, alpha is 0.5 at 0.5 s, 1 from 1 s to 3 s and 0.25 at 3.75 s.
    if (m_timer >= 1.0f) {
        m_alpha = 1.0f;
        if (m_timer >= showTime - 1.0f) m_alpha = showTime - m_timer;
    }
    if (m_timer >= showTime) {
        ShowImage(picture, false);
        if (m_step == Logo) {
            ShowImage("kbtLogoA");
            // Shown fully transparent during the one-second gap, since its own fade begins only
            // once the step changes.
            SetImageAlpha("kbtLogoA", 0.0f);
            if (m_timer >= showTime + 1.0f) {
                m_step = MakerLogo;
                m_timer = 0.0f;
            }
        } else if (m_step == MakerLogo) {
            ShowImage("ControllerA");
            SetImageAlpha("ControllerA", 0.0f);
            if (m_timer >= showTime + 1.0f) {
                m_step = Controller;
                m_timer = 0.0f;
            }
        } else {
            if (m_timer >= showTime + 1.5f && !m_musicStarted) StartMusic();
            if (m_timer >= showTime + 3.0f) {
                m_timer = 0.0f;
                End();
            }
        }
    }
    // Past the show time the fade-out value turns negative, hence the clamp.
    SetImageAlpha(picture, m_alpha < 0.0f ? 0.0f : m_alpha);
}
