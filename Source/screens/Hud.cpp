/*
 * Shows one counter at a time, ball count or level time, plus a saving icon that can appear with
 * either. A request that finds the other counter on screen only sets a waiting flag, and EndItem
 * starts the waiting one when the first has faded out. The items share m_fade, m_fadingIn and
 * m_timer. Update hides everything, then shows again what is active, moving the fade by a fixed
 * kFrameStep and not by elapsed time.
 */
#include "screens/Hud.h"

#include <cmath>

#include "rendering/UIQuad.h"

void Hud::Start() {
    HideAll();
    BuildGroups();
    m_fade = 0.0f;
    m_ballCounterShown = m_timeCounterShown = m_saveIconShown = false;
    m_ballCounterWaiting = m_timeCounterWaiting = false;
    m_fadingIn = false;
}

void Hud::Reset() {
    HideAll();
    if (m_selectedImage != nullptr) {
        m_selectedImage->m_width = m_selectionRest[0];
        m_selectedImage->m_height = m_selectionRest[1];
        m_selectedImage = nullptr;
    }
    // A fade cut off midway would leave these partly transparent, so full alpha is put back. The
    // shown and waiting flags are cleared by Start, not here.
    for (NumberPatch& patch : m_numberPatches) patch.SetAlpha(1.0f);
    for (auto& [name, quad] : m_images) {
        if (quad != nullptr) quad->m_alpha = 1.0f;
    }
}

void Hud::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgShowBallCounter: ShowBallCounter(); break;
        case MsgShowTimeCounter: ShowTimeCounter(); break;
        case MsgShowSaveIcon:
            // The icon does not queue: it takes over the shared fade, so a counter on screen
            // starts again from zero with it.
            m_saveIconShown = true;
            m_fadingIn = true;
            m_fade = 0.0f;
            m_timer = 0.0f;
            if (UIQuad* icon = FindImage("SaveA")) icon->m_rotation = 0.0f;
            break;
        default: break;
    }
}

void Hud::ShowBallCounter() {
    if (m_timeCounterShown) {
        m_ballCounterWaiting = true;
        return;
    }
    // A repeated request during the fade in or the hold keeps m_fade and only restarts the timer,
    // so the counter stays longer without blinking.
    if (!m_ballCounterShown) {
        m_fade = 0.0f;
        m_fadingIn = true;
    }
    m_timer = 0.0f;
    m_ballCounterShown = true;
}

void Hud::ShowTimeCounter() {
    if (m_ballCounterShown) {
        m_timeCounterWaiting = true;
        return;
    }
    if (!m_timeCounterShown) {
        m_fade = 0.0f;
        m_fadingIn = true;
    }
    m_timer = 0.0f;
    m_timeCounterShown = true;
}

std::vector<NumberPatch*> Hud::Patches(std::initializer_list<const char*> names) {
    std::vector<NumberPatch*> patches;
    for (const char* name : names) patches.push_back(FindNumberPatch(name));
    return patches;
}

// m_timer runs from the start of the fade in, so the hold includes it. With m_time at 3 and no
// saving icon, m_fade reaches 1 when the timer is near 1, stays there until 3, then falls. With
// m_time at 0.4 it turns back near 0.4.
void Hud::StepFade(Item item) {
    const float hold = m_time + (m_saveIconShown ? 0.5f : 0.0f);
    if (m_fadingIn) {
        m_timer += kFrameStep;
        if (m_fade < 1.0f) {
            m_fade += kFrameStep;
        } else {
            m_fade = 1.0f;
        }
        if (m_timer >= hold) m_fadingIn = false;
        return;
    }
    if (m_fade > 0.0f) m_fade -= kFrameStep;
    if (m_fade <= 0.0f) EndItem(item);
}

void Hud::EndItem(Item item) {
    switch (item) {
        case BallItem:
            // The flag must drop before ShowTimeCounter runs, or that call would take this counter
            // as still shown and only queue again.
            m_ballCounterShown = false;
            if (m_timeCounterWaiting) {
                m_timeCounterWaiting = false;
                ShowTimeCounter();
            }
            break;
        case TimeItem:
            m_timeCounterShown = false;
            if (m_ballCounterWaiting) {
                m_ballCounterWaiting = false;
                ShowBallCounter();
            }
            break;
        case SaveItem:
            m_saveIconShown = false;
            break;
    }
}

void Hud::Update(float) {
    HideAll();
    auto counters = MakeMessage<MsgGetLevelCounters>();
    Broadcast(counters);
    m_balls = static_cast<float>(counters.balls);
    m_levelTime = static_cast<float>(counters.timeMs);
    if (m_ballCounterShown) {
        const std::vector<NumberPatch*> digits = Patches({"NumbersD", "NumbersC", "NumbersE"});
        ShowImage("ZepaballA");
        SetImageAlpha("ZepaballA", m_fade);
        StepFade(BallItem);
        for (NumberPatch* patch : digits) {
            if (patch != nullptr) patch->SetAlpha(m_fade);
        }
        ShowNumber(digits, m_balls);
    } else if (m_timeCounterShown) {
        // 125500 ms is 125.5 s, which gives 125 % 60 = 5 seconds and floor(2.09) = 2 minutes.
        const float s = m_levelTime / 1000.0f;
        const float seconds = static_cast<float>(static_cast<int64_t>(s) % 60);
        const float minutes = std::floor(s / 60.0f);
        StepFade(TimeItem);
        for (const char* name : {"colonA", "TimeIconA"}) {
            ShowImage(name);
            SetImageAlpha(name, m_fade);
        }
        const std::vector<NumberPatch*> secondDigits = Patches({"NumbersD", "NumbersC"});
        const std::vector<NumberPatch*> minuteDigits = Patches({"NumbersB", "NumbersA"});
        for (NumberPatch* patch : secondDigits) {
            if (patch != nullptr) patch->SetAlpha(m_fade);
        }
        for (NumberPatch* patch : minuteDigits) {
            if (patch != nullptr) patch->SetAlpha(m_fade);
        }
        ShowNumber(secondDigits, seconds);
        ShowNumber(minuteDigits, minutes);
    }
    if (m_saveIconShown) {
        StepFade(SaveItem);
        for (const char* name : {"SaveframeA", "SaveA"}) {
            ShowImage(name);
            SetImageAlpha(name, m_fade);
        }
        if (Word* saving = FindWord("savingA")) {
            saving->SetVisible(true);
            saving->SetAlpha(m_fade);
        }
        if (UIQuad* icon = FindImage("SaveA")) {
            // Two degrees a call make a full turn in 180 calls; 362 wraps to 2.
            icon->m_rotation += 2.0f;
            if (icon->m_rotation > 360.0f) icon->m_rotation -= 360.0f;
        }
    }
}
