// The game logic's flow of a level: the pause and its menu, the checkpoint
// and the counters it keeps, the win screen, the loading screen that starts
// every level change, and the planet the snake is bound to.

#include "logic/GameLogic.h"

#include "characters/Character.h"
#include "engine/SoundEntry.h"
#include "logic/LevelState.h"
#include "objects/Object.h"
#include "objects/ObjectType.h"
#include "screens/Overlay.h"
#include "world/Light.h"
#include "world/Planet.h"
#include "world/ZepaPod.h"

// ---- Pause, checkpoint, win and level change ------------------------------------

int32_t GameLogic::CurrentLevelId() const {
    auto id = MakeMessage<MsgGetCurrentLevelId>();
    id.value = kNoLevel;
    Broadcast(id);
    return id.value;
}

bool GameLogic::CurrentLevelIsMenu() {
    auto current = MakeMessage<MsgGetCurrentLevel>();
    Broadcast(current);
    return current.level != nullptr && current.level->GetName() == "Menu";
}

void GameLogic::PauseRequest() {
    if (CurrentLevelIsMenu() || m_winScreenUp || m_shopMode || m_challengeMode || m_creditsMode) return;
    // A level change under way ends in a quiet unpause, which would leave
    // the pause menu up over the next level.
    if (m_loadingScreenUp) return;
    if (m_paused) {
        // Without a pause menu to leave by, the second request leaves a
        // plain pause, so the game never locks.
        if (m_pauseMenuUp && FindOverlay(ObjectType::PauseMenu) == nullptr && !m_deathPause && !m_quietPause) {
            auto resume = MakeMessage<MsgSetPaused>();
            Broadcast(resume);
        }
        return;
    }
    auto pause = MakeMessage<MsgSetPaused>();
    pause.on = 1;
    Broadcast(pause);
}

void GameLogic::SetPaused(bool on, bool death, bool quiet, bool worldOnly) {
    if (m_paused == on) return;
    auto music = MakeMessage<MsgGetLevelMusic>();
    Broadcast(music);
    if (worldOnly) {
        m_paused = on;
        return;
    }
    m_paused = on;
    if (on) {
        m_objects.Walk([](Object* object) { object->PauseSounds(); });
        if (death) {
            if (Character* character = CharacterOfKind(m_playerKind)) character->GameOver();
            m_deathPause = true;
            return;
        }
    } else if (m_hornetBuzzPlaying && !m_hornets.empty() && m_hornets.front()) {
        m_hornets.front()->PlaySound("HornetBuzzing");
    }
    if (m_deathPause) {
        m_deathPause = false;
        return;
    }
    auto current = MakeMessage<MsgGetCurrentLevel>();
    Broadcast(current);
    Light* light = current.level != nullptr ? current.level->m_light.Get() : nullptr;
    if (on) {
        if (quiet) {
            m_recorder.m_stopped = true;
            m_quietPause = true;
        } else {
            if (music.sound != nullptr) {
                m_keptMusicVolume = music.sound->m_volume;
                music.sound->SetVolume(kPausedMusicVolume);
            }
            if (light != nullptr) {
                m_keptLightDirection = light->m_lightDirection;
                light->m_lightDirection = Vector3(0.0f, 0.0f, 1.0f);
            }
            // The screens show the pause menu on the same message.
            m_pauseMenuUp = true;
        }
    } else {
        if (quiet || m_quietPause) {
            m_recorder.m_stopped = true;
            m_quietPause = false;
        } else {
            if (music.sound != nullptr) music.sound->SetVolume(m_keptMusicVolume);
            if (light != nullptr) light->m_lightDirection = m_keptLightDirection;
            m_pauseMenuUp = false;
        }
    }
    m_deathPause = death;
}

ZepaPod* GameLogic::GetCheckpoint() const { return m_checkpoint.Get(); }

Character* GameLogic::GetCurrentCharacter() const { return m_player.Get(); }

void GameLogic::SetCheckpoint(ZepaPod* pod) {
    if (ZepaPod* old = m_checkpoint.Get()) old->m_isCheckpoint = false;
    m_checkpoint = pod;
    if (pod == nullptr) return;
    pod->m_isCheckpoint = true;
    if (pod->m_entryPod) {
        m_balls = 0;
        m_levelTime = 0;
    } else {
        pod->m_keptLevelTime = m_levelTime;
        pod->m_keptBalls = m_balls;
        pod->m_keptDiamonds = m_diamonds;
    }
}

void GameLogic::ResumeFromCheckpoint() {
    m_levelStarted = false;
    m_winScreenUp = false;
    m_playerKilled = false;
    m_challengeComplete = false;
    ZepaPod* pod = m_checkpoint.Get();
    // Without a checkpoint there is nothing to take back.
    if (pod == nullptr) return;
    if (pod->m_exitPod) {
        m_balls = 0;
        m_diamonds = 0;
        m_levelTime = 0;
    } else {
        m_balls = pod->m_keptBalls;
        m_diamonds = pod->m_keptDiamonds;
        m_levelTime = pod->m_keptLevelTime;
    }
}

void GameLogic::ShowWinScreen(int32_t nextLevel) {
    bool started = false;
    m_overlays.Walk([&](Overlay* overlay) {
        if (overlay->GetType() != ObjectType::WinScreen || overlay->IsDead()) return;
        // The screens start the win screen on the same message.
        m_winScreenUp = true;
        m_previousLevelId = CurrentLevelId();
        m_levelGoneTo = nextLevel;
        started = true;
    });
    if (!started) {
        // No win screen to lead on: the next level is loaded at once.
        auto load = MakeMessage<MsgLoadLevel>();
        load.level = nextLevel;
        Broadcast(load);
        return;
    }
    auto pause = MakeMessage<MsgSetPaused>();
    pause.on = 1;
    pause.worldOnly = 1;
    Broadcast(pause);
}

void GameLogic::ChangeLevel(int32_t level) {
    if (m_loadingScreenUp) return;
    m_winScreenUp = false;
    bool shown = false;
    const bool menu = CurrentLevelIsMenu();
    m_overlays.Walk([&](Overlay* overlay) {
        if (overlay->GetType() != ObjectType::LoadingScreen || overlay->IsDead()) return;
        // The screens start the loading screen on MsgShowLoadingScreen.
        m_loadingScreenUp = true;
        shown = true;
        auto current = MakeMessage<MsgGetCurrentLevel>();
        Broadcast(current);
        if (current.level != nullptr) {
            auto sound = MakeMessage<MsgGetSound>();
            sound.name = current.level->m_musicName.c_str();
            Broadcast(sound);
            if (sound.sound != nullptr) sound.sound->StopWithFade();
        }
    });
    if (shown) return;
    // No loading screen to cover the switch: the level changes at the next
    // update of the game-state manager.
    auto go = MakeMessage<MsgGoToLevel>();
    go.value = menu ? level : m_levelGoneTo;
    Broadcast(go);
}

void GameLogic::GoToLevelNamed(const char* name) {
    if (name == nullptr) return;
    auto find = MakeMessage<MsgFindLevel>();
    find.name = name;
    Broadcast(find);
    if (find.level == nullptr) return;
    m_levelGoneTo = find.level->GetIndex();
    m_previousLevelId = find.level->GetIndex();
}

void GameLogic::EnterPlanet(Object* planet, uint8_t& accepted) {
    if (m_leftPlanet && m_leftPlanet == planet) {
        accepted = 0;
        return;
    }
    accepted = 1;
    if (Object* current = m_currentPlanet.Get(); current != nullptr && current != planet) {
        // Another planet takes the snake: the one that held it lets go.
        if (auto* held = dynamic_cast<Planet*>(current)) {
            held->Release();
            held->m_left = true;
        }
        m_leftPlanet = current;
    }
    m_currentPlanet = planet;
}

void GameLogic::LeavePlanet() {
    if (!m_currentPlanet) return;
    if (auto* held = dynamic_cast<Planet*>(m_currentPlanet.Get())) held->Release();
    m_currentPlanet.Reset();
    if (auto* left = dynamic_cast<Planet*>(m_leftPlanet.Get())) left->m_left = false;
    m_leftPlanet.Reset();
}
