/*
 * Covers a level change in phases that Update picks from m_closing and m_zooming. Start resets it;
 * Update then fades the background in, grows the picture and broadcasts MsgGoToLevel when the size
 * is reached and no level music plays. The growing phase does not end itself: MsgLevelReady leads
 * to OnLevelReady, which sets m_closing, and later updates fade everything out. m_started tells
 * OnLevelReady whether this screen covered the change.
 */
#include "screens/LoadingScreen.h"

#include "engine/SoundEntry.h"
#include "rendering/UIQuad.h"
#include "screens/Credits.h"
#include "screens/MainMenu.h"
#include "screens/ScreenQueries.h"
#include "screens/Shop.h"
#include "world/ZepaPod.h"

void LoadingScreen::Start() {
    // While the previous fade-out still runs, the screen goes on closing.
    if (m_closing) return;
    HideAll();
    BuildGroups();
    m_fade = 0.0f;
    m_closing = false;
    // Update tests m_zooming before the fade-in, so a value left from the last run would skip the
    // fade.
    m_zooming = false;
    m_started = true;
}

void LoadingScreen::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgSetResolution:
            OnResolutionChanged();
            break;
        case MsgLevelReady:
            OnLevelReady();
            break;
        default:
            break;
    }
}

// The shop and credits open with or without the cover; the held pod, the fade-out and the show
// message need it.
void LoadingScreen::OnLevelReady() {
    // A level change that did not start with this screen (the first level,
    // a level entered from the editor) shows no fade-out over the new level.
    const bool covering = m_started;
    if (covering) {
        auto checkpoint = MakeMessage<MsgGetCheckpoint>();
        Broadcast(checkpoint);
        m_pod = dynamic_cast<ZepaPod*>(checkpoint.object);
        // The door stays shut until the screen has faded out.
        if (m_pod) m_pod->m_held = true;
    }
    if (ScreenQueries::AskFlag(*this, MsgIsShopMode)) {
        if (auto* shop = dynamic_cast<Shop*>(ScreenQueries::FindOverlay(*this, ObjectType::Shop))) shop->Open();
    }
    if (ScreenQueries::AskFlag(*this, MsgIsCreditsMode)) {
        if (auto* credits = dynamic_cast<Credits*>(ScreenQueries::FindOverlay(*this, ObjectType::Credits))) {
            credits->StartRoll();
        }
    }
    if (covering) {
        // The closing branch counts down from 1, however far the fade-in came.
        m_fade = 1.0f;
        m_closing = true;
        auto show = MakeMessage<MsgShowLoadingScreen>();
        Broadcast(show);
    }
    UnpauseQuietly();
}

void LoadingScreen::Update(float dt) {
    UIQuad* picture = FindImage("LoadingA");
    UIQuad* background = FindImage("winscreenbackgroundA");
    // Closing is tested first because m_zooming is still true when OnLevelReady starts the
    // fade-out.
    if (m_closing) {
        m_fade -= dt;
        if (m_fade <= 0.0f) {
            m_fade = 0.0f;
            m_closing = false;
            if (m_pod) m_pod->m_held = false;
            m_pod.Reset();
            m_started = false;
            HideAll();
            auto hide = MakeMessage<MsgHideLoadingScreen>();
            Broadcast(hide);
            return;
        }
        for (UIQuad* quad : {picture, background}) {
            if (quad == nullptr) continue;
            quad->m_visible = true;
            quad->m_alpha = m_fade;
        }
        return;
    }
    if (m_zooming) {
        // A growth of 0 or less would never reach the size: the picture takes it at once.
        if (picture != nullptr && picture->m_width <= m_targetSize[0] && m_scaleSpeed > 0.0f) {
            // The growth is per update, not scaled by dt, and only the width is tested. With a
            // target of 400 by 200 and a speed of 10, the picture goes from 1 to 401 on both sides
            // in 40 updates, then takes the exact size below.
            picture->m_width += m_scaleSpeed;
            picture->m_height += m_scaleSpeed;
        } else {
            auto music = MakeMessage<MsgGetLevelMusic>();
            Broadcast(music);
            // A level without music counts as one whose music has stopped.
            if (music.sound == nullptr || !music.sound->IsPlaying()) {
                if (picture != nullptr) {
                    picture->m_width = m_targetSize[0];
                    picture->m_height = m_targetSize[1];
                }
                auto go = MakeMessage<MsgGoToLevel>();
                go.value = m_targetLevel;
                Broadcast(go);
            }
        }
        if (picture != nullptr) {
            picture->m_visible = true;
            picture->m_alpha = 1.0f;
        }
        if (background != nullptr) background->m_visible = true;
        return;
    }
    Overlay* menu = nullptr;
    if (ScreenQueries::CurrentLevelName(*this) == "Menu") {
        menu = ScreenQueries::FindOverlay(*this, ObjectType::MainMenu);
        if (auto* mainMenu = dynamic_cast<MainMenu*>(menu)) mainMenu->ShowPressStart();
    }
    Overlay* shop = ScreenQueries::AskFlag(*this, MsgIsShopMode) ? ScreenQueries::FindOverlay(*this, ObjectType::Shop)
                                                                  : nullptr;
    m_fade += dt;
    if (m_fade >= 1.0f) {
        m_fade = 1.0f;
        m_zooming = true;
        if (picture != nullptr) {
            // The picture's full size must be stored before it shrinks to 1 by 1, as nothing else
            // here keeps it.
            m_targetSize[0] = picture->m_width;
            m_targetSize[1] = picture->m_height;
            picture->m_width = 1.0f;
            picture->m_height = 1.0f;
        }
        // The menu and shop stay up until the background has reached full alpha, so no gap shows
        // during the fade.
        if (menu != nullptr) menu->HideAll();
        if (shop != nullptr) shop->HideAll();
    }
    if (background != nullptr) {
        background->m_alpha = m_fade;
        background->m_visible = true;
    }
}
