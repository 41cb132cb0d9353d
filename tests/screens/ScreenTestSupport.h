#pragma once

#include <SDL.h>

#include <functional>
#include <memory>

#include "engine/GameEngine.h"
#include "engine/HandPad.h"
#include "engine/Window.h"
#include "logic/LevelState.h"
#include "platform/Pad.h"

// The pad a player holds, scripted by the test.

// Stands in for the game rules the screens rely on until game flow lands:
// Escape and Start pause a level, a level load goes through the loading
// screen, and the level counters and challenge answer what the test sets.
class GameLogicStandIn {
public:
    explicit GameLogicStandIn(GameEngine& engine) : m_engine(engine) {
        engine.Bus().Subscribe(this, &GameLogicStandIn::Answer);
    }
    ~GameLogicStandIn() { m_engine.Bus().Unsubscribe(this); }
    GameLogicStandIn(const GameLogicStandIn&) = delete;
    GameLogicStandIn& operator=(const GameLogicStandIn&) = delete;

    bool paused = false;
    int pauses = 0;
    int balls = 0;
    int diamonds = 0;
    int deaths = 0;
    int timeMs = 0;
    bool challenge = false;
    int restarts = 0;

private:
    static void Answer(void* self, Message& message) {
        auto* logic = static_cast<GameLogicStandIn*>(self);
        switch (message.id) {
            case MsgKeyUp:
                if (As<MsgKeyUp>(message).key == 27) logic->Pause();
                break;
            case MsgPadButtonDown:
                if (As<MsgPadButtonDown>(message).bit == 0x10) logic->Pause();
                break;
            case MsgSetPaused: {
                const auto& m = As<MsgSetPaused>(message);
                if (m.worldOnly == 0) logic->paused = m.on != 0;
                break;
            }
            case MsgLoadLevel: {
                auto show = MakeMessage<MsgShowLoadingScreen>();
                show.value = As<MsgLoadLevel>(message).level;
                logic->m_engine.Bus().Broadcast(show);
                break;
            }
            case MsgGetLevelCounters: {
                auto& m = As<MsgGetLevelCounters>(message);
                m.balls = logic->balls;
                m.diamonds = logic->diamonds;
                m.deaths = logic->deaths;
                m.timeMs = logic->timeMs;
                break;
            }
            case MsgIsChallengeComplete:
                As<MsgIsChallengeComplete>(message).value = logic->challenge ? 1 : 0;
                break;
            case MsgRestartLevel:
                ++logic->restarts;
                break;
            default:
                break;
        }
    }

    // Escape or Start in a level (never in the menu) pauses once.
    void Pause() {
        auto current = MakeMessage<MsgGetCurrentLevel>();
        m_engine.Bus().Broadcast(current);
        if (paused || current.level == nullptr || current.level->GetName() == "Menu") return;
        paused = true;
        ++pauses;
        auto pause = MakeMessage<MsgSetPaused>();
        pause.on = 1;
        m_engine.Bus().Broadcast(pause);
    }

    GameEngine& m_engine;
};

// A key released as the player's keyboard sends it.
inline void ReleaseKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

inline void PressKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}
