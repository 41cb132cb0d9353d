#include "logic/GameLogic.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "characters/Character.h"
#include "engine/Console.h"
#include "engine/FrameTimer.h"
#include "engine/GameEngine.h"
#include "engine/SoundEntry.h"
#include "engine/Window.h"
#include "logic/LevelState.h"
#include "logic/LogicItem.h"
#include "logic/LockOn.h"
#include "logic/LogicItemFactory.h"
#include "objects/Interactable.h"
#include "objects/Object.h"
#include "objects/ObjectManager.h"
#include "objects/ObjectType.h"
#include "physics/Physics.h"
#include "rendering/ParticleSystem.h"
#include "screens/Overlay.h"
#include "world/Directive.h"
#include "world/Light.h"
#include "world/Planet.h"
#include "world/ZepaPod.h"

namespace {

constexpr uint16_t kEscape = 27;
constexpr int32_t kStartButton = 16;
constexpr int32_t kNoLevel = 5000;

bool IsOverlayType(int32_t type) {
    switch (type) {
        case ObjectType::MainMenu:
        case ObjectType::PauseMenu:
        case ObjectType::SplashScreen:
        case ObjectType::Hud:
        case ObjectType::WinScreen:
        case ObjectType::LoadingScreen:
        case ObjectType::OptionMenu:
        case ObjectType::Shop:
        case ObjectType::Credits:
        case ObjectType::LevelSplash:
            return true;
        default:
            return false;
    }
}

bool IsLive(const Object& object) {
    return !object.HasFlag(ObjectFlags::Dead) && object.HasFlag(ObjectFlags::Active) &&
           !object.HasFlag(ObjectFlags::Culled);
}

// The particle systems cull by the distance to the character in play.
bool LocatePlayer(GameEngine& engine, Vector3& position) {
    auto current = MakeMessage<MsgGetCharacter>();
    engine.Bus().Broadcast(current);
    if (current.character == nullptr) return false;
    position = current.character->m_position.Xyz();
    return true;
}

// The stick's unit direction outside its dead zone; zero inside.
bool OutsideDeadZone(int x, int y, int deadZone) { return std::abs(x) > deadZone || std::abs(y) > deadZone; }

}  // namespace

GameLogic::GameLogic(GameEngine& engine)
    : System(engine),
      m_cameraSwitch(engine),
      m_screens(engine),
      m_timerPool(sizeof(FrameTimer), kTimersPerBlock),
      m_itemPool(std::max(LogicItemFactory::LargestItemSize(), BehaviorPool::LargestBehaviorSize()), kItemsPerBlock) {}

GameLogic::~GameLogic() {
    ReleaseTimers();
    ReleaseItems();
    m_behaviors.ReleaseAll();
}

void GameLogic::Init() {
    m_cameraSwitch.Init();
    ParticleSystem::SetPlayerLocator(&LocatePlayer);
    UpdateFallbackCamera();
    m_inputDisabled = false;
    m_paused = m_deathPause = m_quietPause = m_playerKilled = false;
    m_levelStarted = m_winScreenUp = m_loadingScreenUp = m_pauseMenuUp = false;
    m_challengeMode = m_creditsMode = m_shopMode = m_challengeComplete = false;
    m_splashScreenUp = true;
    m_levelCompleted = true;
    m_balls = m_diamonds = m_deaths = m_levelTime = 0;
    m_previousLevelId = kNoLevel;
    m_recording = m_playback = m_rewind = m_recordingArmed = false;
    m_recorder.SetCurrentFrame(&m_inputFrame);
    OwnRecord();
    LoadDirectives();
}

void GameLogic::LoadDirectives() {
    for (const char* path : {"Assets/Directives/AnalogDirective.xml", "Assets/Directives/TriggerDirective.xml",
                             "Assets/Directives/TriggerHoldDirective.xml"}) {
        auto read = MakeMessage<MsgReadDirective>();
        read.name = path;
        Broadcast(read);
    }
}

Directive* GameLogic::FindDirective(int32_t type) {
    // The files could not be read at Init (the data folder was set later):
    // the first prompt asked for reads them.
    if (m_directives.Size() == 0) LoadDirectives();
    Directive* found = nullptr;
    m_directives.Walk([&](Directive* directive) {
        if (found == nullptr && !directive->IsDead() && directive->GetType() == type) found = directive;
    });
    return found;
}

// ---- Items and timers --------------------------------------------------------

LogicItem* GameLogic::CreateLogicItem(int32_t kind, Interactable* owner) {
    if (!LogicItemFactory::Builds(kind)) return nullptr;
    void* block = m_itemPool.Allocate();
    LogicItem* item = LogicItemFactory::Build(block, Engine(), kind, owner);
    if (item == nullptr) {
        m_itemPool.Release(block);
        return nullptr;
    }
    m_itemNodes[item] = m_items.PushBack(item);
    item->Init();
    return item;
}

void GameLogic::DestroyLogicItem(LogicItem* item) {
    // Found through the node map: a level clear destroys thousands of items.
    auto found = m_itemNodes.find(item);
    if (found == m_itemNodes.end()) return;
    m_items.Erase(found->second);
    m_itemNodes.erase(found);
    item->Release();
    item->~LogicItem();
    m_itemPool.Release(item);
}

void GameLogic::ReleaseItems() {
    for (LogicItem* item : m_items) {
        item->Release();
        item->~LogicItem();
        m_itemPool.Release(item);
    }
    m_items.Clear();
    m_itemNodes.clear();
}

void GameLogic::ListInteractable(Interactable* interactable) {
    if (interactable == nullptr) return;
    const Object* key = interactable;
    if (!m_interactableSlots.emplace(key, ListingSlot{m_interactables.size(), m_nextListingOrder}).second) return;
    ++m_nextListingOrder;
    m_interactables.push_back(interactable);
    if (m_editorOn) interactable->m_editor = 1;
}

void GameLogic::DropInteractable(const Object* object) {
    // The last one takes the dropped one's place: no search and no shift,
    // so clearing a large level stays linear.
    auto slot = m_interactableSlots.find(object);
    if (slot == m_interactableSlots.end()) return;
    const std::size_t index = slot->second.index;
    m_interactableSlots.erase(slot);
    if (index + 1 != m_interactables.size()) {
        Interactable* last = m_interactables.back();
        m_interactables[index] = last;
        m_interactableSlots[static_cast<const Object*>(last)].index = index;
    }
    m_interactables.pop_back();
}

uint64_t GameLogic::ListingOrder(const Object* object) const {
    auto slot = m_interactableSlots.find(object);
    return slot != m_interactableSlots.end() ? slot->second.order : UINT64_MAX;
}

FrameTimer* GameLogic::CreateTimer() {
    // Every field starts zeroed: a timer handed back with a running mode or an
    // old count must not leak that state into its next borrower.
    auto* timer = new (m_timerPool.Allocate()) FrameTimer{};
    timer->m_mode = FrameTimer::kOff;
    timer->m_inUse = 1;
    m_timerNodes[timer] = m_timers.PushBack(timer);
    return timer;
}

void GameLogic::DestroyTimer(FrameTimer* timer) {
    // A timer that is not lent out is never released twice.
    auto found = m_timerNodes.find(timer);
    if (found == m_timerNodes.end()) return;
    m_timers.Erase(found->second);
    m_timerNodes.erase(found);
    timer->~FrameTimer();
    m_timerPool.Release(timer);
}

void GameLogic::ReleaseTimers() {
    for (FrameTimer* timer : m_timers) {
        timer->~FrameTimer();
        m_timerPool.Release(timer);
    }
    m_timers.Clear();
    m_timerNodes.clear();
}

// ---- Lists -------------------------------------------------------------------

void GameLogic::ListObject(Object* object) {
    if (object == nullptr || object->IsDead()) return;
    if (object->HasFlag(ObjectFlags::Interactable) && !m_objects.Contains(object)) {
        m_objects.Add(object);
        ListInteractable(dynamic_cast<Interactable*>(object));
    }
    if (IsOverlayType(object->GetType())) {
        if (auto* overlay = dynamic_cast<Overlay*>(object); overlay != nullptr && !m_overlays.Contains(overlay)) {
            m_overlays.Add(overlay);
        }
    }
    if (auto* directive = dynamic_cast<Directive*>(object); directive != nullptr && !m_directives.Contains(directive)) {
        m_directives.Add(directive);
    }
    if (object->GetType() == ObjectType::Rope && !m_ropes.Contains(object)) m_ropes.Add(object);
}

void GameLogic::UnlistObject(const Object* object) {
    if (object == nullptr) return;
    m_objects.Remove(object);
    DropInteractable(object);
    m_overlays.RemoveObject(object);
    m_directives.RemoveObject(object);
    m_ropes.Remove(object);
    // A killed hornet's reference already reads null when its kill is heard.
    std::erase_if(m_hornets, [object](const ObjectPtr<Object>& hornet) { return !hornet || hornet == object; });
}

Overlay* GameLogic::FindOverlay(int32_t type) {
    Overlay* found = nullptr;
    m_overlays.Walk([&](Overlay* overlay) {
        if (found == nullptr && overlay->GetType() == type && !overlay->IsDead()) found = overlay;
    });
    return found;
}

// ---- The frame -------------------------------------------------------------------

void GameLogic::UpdateFallbackCamera() {
    auto get = MakeMessage<MsgGetCamera>();
    Broadcast(get);
    if (get.camera == nullptr) {
        m_fallbackCamera.m_position = Vector4(0.0f, 0.0f, kFallbackCameraHeight, 1.0f);
        auto set = MakeMessage<MsgSetRenderCamera>();
        set.camera = &m_fallbackCamera;
        Broadcast(set);
        return;
    }
    if (get.camera != &m_fallbackCamera || m_paused) return;
    Character* player = CharacterOfKind(m_playerKind);
    if (player == nullptr || player->m_inPod || !player->HasFlag(ObjectFlags::Active)) return;
    if (player->m_respawnArmed) return;  // a falling character is let go out of view
    m_fallbackCamera.m_position =
        Vector4(player->m_position.x, player->m_position.y, player->m_position.z + kFallbackCameraHeight + 200.0f, 1.0f);
}

void GameLogic::Update(float dt) {
    m_cameraSwitch.Update(dt);
    UpdateFallbackCamera();
    const unsigned int ticks = SDL_GetTicks();
    for (FrameTimer* timer : m_timers) timer->Advance(ticks);
    m_screens.Update(dt);

    if (m_editorOn) {
        if (m_paused) return;
        m_objects.Walk([](Object* object) {
            if (IsLive(*object)) object->EditorUpdate();
        });
        return;
    }
    if (m_paused) {
        if (m_deathPause) {
            if (Character* character = CharacterOfKind(m_playerKind)) character->UpdateGameOver();
        }
        return;
    }
    PlayStep(dt);
}

void GameLogic::PlayStep(float dt) {
    m_levelTime += kFrameMs;
    if (!m_levelStarted) {
        if (m_shopMode) m_levelStarted = true;
        ZepaPod* pod = m_checkpoint.Get();
        if (pod == nullptr || m_levelStarted) {
            // No pod to wait for: the level starts at once.
            m_levelStarted = true;
        } else if (!pod->m_doorOpening) {
            pod->CheckCameraArrival();
        } else {
            pod->TickDoor(0.016f);
            if (pod->IsDoorAnimationDone()) m_levelStarted = true;
        }
        if (!m_levelStarted || pod != nullptr) return;
    }
    if (!RestartFinishedPlayback()) {
        UpdateCharacter(dt);
        AdvancePlayback();
    }
    RecorderStep();
    UpdateObjects(dt);
    m_directives.Walk([dt](Directive* directive) {
        if (!directive->IsDead()) directive->Update(dt);
    });
    if (!m_hornets.empty() && !m_hornetBuzzPlaying) {
        auto* hornet = dynamic_cast<Interactable*>(m_hornets.front().Get());
        if (hornet != nullptr && hornet->m_menu == 0) {
            hornet->PlaySound("HornetBuzzing");
            m_hornetBuzzPlaying = true;
        }
    } else if (m_hornets.empty() && m_hornetBuzzPlaying) {
        auto sound = MakeMessage<MsgGetSound>();
        sound.name = "HornetBuzzing";
        Broadcast(sound);
        if (sound.sound != nullptr) sound.sound->Stop();
        m_hornetBuzzPlaying = false;
    }
}

void GameLogic::UpdateObjects(float dt) {
    m_hornets.clear();
    m_objects.Walk([&](Object* object) {
        if (!IsLive(*object)) return;
        // The characters are updated once a frame, by UpdateCharacter only.
        if (object->GetType() >= ObjectType::Pelican && object->GetType() <= ObjectType::Snake) return;
        if (object->GetType() == ObjectType::Hornet) m_hornets.push_back(object);
        object->Update(dt);
    });
    m_ropes.Walk([dt](Object* rope) {
        if (!rope->IsDead()) rope->Update(dt);
    });
}

// ---- Input ---------------------------------------------------------------------

const PadState* GameLogic::Pad() {
    auto pad = MakeMessage<MsgGetPadState>();
    Broadcast(pad);
    return pad.pad;
}

Character* GameLogic::CharacterOfKind(int32_t kind) const {
    switch (kind) {
        case ObjectType::Pelican: return m_pelican.Get();
        case ObjectType::Frog: return m_frog.Get();
        case ObjectType::Snake: return m_snake.Get();
        default: return nullptr;
    }
}

void GameLogic::StepHeldInput(const HeldInput& input, bool isHeld) {
    for (Character* character : {m_pelican.Get(), m_frog.Get(), m_snake.Get()}) {
        if (character == nullptr) continue;
        if (isHeld) {
            character->*input.pressed = !(character->*input.held);
            character->*input.held = true;
        } else {
            character->*input.released = character->*input.held;
            character->*input.held = false;
        }
    }
}

Vector3 GameLogic::ReadStick(int16_t RawPadState::*padX, int16_t RawPadState::*padY, int deadZone,
                             const HeldInput& input, bool recorded) {
    if (m_inputDisabled) return Vector3();
    // A record keeps one stick: played back, it drives both.
    int x = 0;
    int y = 0;
    if (const InputFrame* played = PlaybackFrame()) {
        x = played->stickX;
        y = played->stickY;
    } else if (const PadState* pad = Pad()) {
        x = pad->pad.*padX;
        y = pad->pad.*padY;
    }
    if (recorded && m_recording) {
        m_inputFrame.stickX = static_cast<int16_t>(x);
        m_inputFrame.stickY = static_cast<int16_t>(y);
    }
    const bool held = OutsideDeadZone(x, y, deadZone);
    StepHeldInput(input, held);
    if (!held) return Vector3();
    return Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f).Normalized();
}

void GameLogic::ReadTrigger(uint8_t RawPadState::*padValue, const HeldInput& input) {
    if (m_inputDisabled) return;
    // A record keeps one trigger: played back, it drives both.
    int value = 0;
    if (const InputFrame* played = PlaybackFrame()) {
        value = played->trigger;
    } else if (const PadState* pad = Pad()) {
        value = pad->pad.*padValue;
    }
    if (m_recording) m_inputFrame.trigger = static_cast<uint8_t>(value);
    StepHeldInput(input, value > kTriggerThreshold);
}

Vector3 GameLogic::ReadLeftStick() {
    return ReadStick(&RawPadState::leftStickX, &RawPadState::leftStickY, kLeftStickDeadZone,
                     {&Character::m_leftStickHeld, &Character::m_leftStickPressed, &Character::m_leftStickReleased},
                     true);
}

Vector3 GameLogic::ReadRightStick() {
    // Read first and left unrecorded: the record's stick is the left one.
    return ReadStick(&RawPadState::rightStickX, &RawPadState::rightStickY, kRightStickDeadZone,
                     {&Character::m_rightStickHeld, &Character::m_rightStickPressed, &Character::m_rightStickReleased},
                     false);
}

void GameLogic::ReadLeftTrigger() {
    ReadTrigger(&RawPadState::leftTrigger,
                {&Character::m_leftTriggerHeld, &Character::m_leftTriggerPressed, &Character::m_leftTriggerReleased});
}

void GameLogic::ReadRightTrigger() {
    // Read second, so a recorded frame keeps the right trigger's value.
    ReadTrigger(&RawPadState::rightTrigger, {&Character::m_rightTriggerHeld, &Character::m_rightTriggerPressed,
                                             &Character::m_rightTriggerReleased});
}

void GameLogic::UpdateCharacter(float dt) {
    ReadLeftTrigger();
    ReadRightTrigger();
    m_rightStick = ReadRightStick();
    m_leftStick = ReadLeftStick();
    Character* character = CharacterOfKind(m_playerKind);
    if (character == nullptr || character->IsDead()) return;
    if (m_rewind) {
        // Retraces the recorded path; the recorder winds the frame back.
        const Vector4& at = m_inputFrame.position;
        character->SetPosition(at.x, at.y, at.z, at.w);
    } else if (m_playerKilled) {
        character->UpdateRespawn();
    } else if (!m_shopMode) {
        character->Update(dt);
    }
    if (m_recording) m_inputFrame.position = character->m_position;
}

// ---- Roster --------------------------------------------------------------------

void GameLogic::CreateCharacters() {
    ObjectPtr<Character>* slots[3] = {&m_pelican, &m_frog, &m_snake};
    for (int32_t kind = ObjectType::Pelican; kind <= ObjectType::Snake; ++kind) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = kind;
        Broadcast(create);
        auto* character = dynamic_cast<Character*>(create.object);
        if (character == nullptr) ConsoleLine("GameLogic", "the character of kind %d could not be made", kind);
        *slots[kind - 1] = character;
    }
    for (ObjectPtr<Character>* slot : slots) {
        if (Character* character = slot->Get()) character->Init();
    }
    // The character cameras learn their targets from the camera switch.
    for (int32_t kind : {ObjectType::Pelican, ObjectType::Snake, ObjectType::Frog}) {
        Character* character = CharacterOfKind(kind);
        if (character == nullptr) continue;
        auto camera = MakeMessage<MsgSetCharacterCamera>();
        camera.target = character;
        camera.kind = kind;
        Broadcast(camera);
    }
    for (Character* character : {m_frog.Get(), m_snake.Get(), m_pelican.Get()}) {
        if (character == nullptr) continue;
        character->SetActive(false);
        character->SetVisible(false);
    }
}

void GameLogic::RefreshTuningBars() {
    // The tuning bars show only in edit or debug mode.
    for (Character* character : {m_pelican.Get(), m_frog.Get(), m_snake.Get()}) {
        if (character != nullptr) character->RefreshTuningBar();
    }
}

void GameLogic::SwitchCharacter(int32_t kind) {
    Vector4 position(0.0f, 0.0f, 0.0f, 0.0f);
    if (Character* old = CharacterOfKind(m_playerKind)) {
        position = old->m_position;
        old->SetActive(false);
        old->SetVisible(false);
        old->Reset();
    }
    m_playerKind = kind;
    if (Character* next = CharacterOfKind(kind)) {
        next->SetPosition(position.x, position.y, position.z, position.w);
        next->SetVisible(true);
        next->SetActive(true);
        next->Start();
        m_player = next;
    }
}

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

// ---- Pod registries and return state ----------------------------------------------

int32_t GameLogic::LevelIdOfPod(const ZepaPod* pod) {
    auto find = MakeMessage<MsgFindLevel>();
    find.name = pod->m_nextLevel.c_str();
    Broadcast(find);
    return find.level != nullptr ? find.level->GetIndex() : -1;
}

ZepaPod* GameLogic::FindReturnPod() {
    ZepaPod* found = nullptr;
    auto matches = [&](ZepaPod* pod, bool needExit) {
        if (found != nullptr || pod->IsDead()) return;
        if (needExit && !pod->m_challengeExit) return;
        const int32_t id = LevelIdOfPod(pod);
        if (id >= 0 && id == m_previousLevelId) found = pod;
    };
    if (m_challengeMode) {
        m_challengePods.Walk([&](ZepaPod* pod) { matches(pod, true); });
    } else if (m_shopMode) {
        m_shopPods.Walk([&](ZepaPod* pod) { matches(pod, false); });
    } else if (m_creditsMode) {
        if (ZepaPod* pod = m_creditsPod.Get()) matches(pod, false);
    } else {
        m_levelPods.Walk([&](ZepaPod* pod) { matches(pod, false); });
    }
    return found;
}

void GameLogic::LinkChallengePods(ZepaPod* pod) {
    if (pod == nullptr) return;
    ZepaPod* other = nullptr;
    m_challengePods.Walk([&](ZepaPod* candidate) {
        if (other == nullptr && candidate != pod && candidate->m_nextLevel == pod->m_nextLevel) other = candidate;
    });
    if (other == nullptr) return;
    // The found pod's old partner is left alone as both ends of its own
    // challenge, and so is the given pod's: no link is ever left one-sided.
    for (ZepaPod* side : {pod, other}) {
        ZepaPod* old = side->m_partner.Get();
        if (old != nullptr && old != pod && old != other) {
            old->m_partner.Reset();
            old->m_challengeEntrance = true;
            old->m_challengeExit = true;
        }
    }
    pod->m_partner = other;
    other->m_partner = pod;
}

void GameLogic::OnLevelChanged() {
    m_levelPods.Clear();
    m_challengePods.Clear();
    m_shopPods.Clear();
    m_creditsPod.Reset();
    if (!m_challengeMode) m_challengeComplete = false;
}

void GameLogic::Shutdown() {
    auto get = MakeMessage<MsgGetCamera>();
    Broadcast(get);
    if (get.camera == &m_fallbackCamera) {
        auto set = MakeMessage<MsgSetRenderCamera>();
        Broadcast(set);
    }
    m_cameraSwitch.Shutdown();
    ReleaseTimers();
    m_player.Reset();
    m_interactables.clear();
    m_interactableSlots.clear();
}

// ---- Messages ------------------------------------------------------------------

void GameLogic::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgGoToLevelNamed:
            GoToLevelNamed(As<MsgGoToLevelNamed>(message).name);
            break;
        case MsgKeyUp:
            if (As<MsgKeyUp>(message).key == kEscape) PauseRequest();
            break;
        case MsgPadButtonUp:
            // In a recording run the pad's buttons drive the recorder and
            // Start pauses nothing.
            if (m_recording && m_recordingArmed) {
                HandleRecorderMessage(message);
            } else if (As<MsgPadButtonUp>(message).bit == kStartButton) {
                PauseRequest();
            }
            break;
        case MsgCreateTimer:
            As<MsgCreateTimer>(message).timer = CreateTimer();
            break;
        case MsgFindDirective: {
            auto& m = As<MsgFindDirective>(message);
            if (Directive* directive = FindDirective(m.type)) m.directive = directive;
            break;
        }
        case MsgDestroyTimer:
            DestroyTimer(As<MsgDestroyTimer>(message).timer);
            break;
        case MsgGetLeftStick: {
            auto& m = As<MsgGetLeftStick>(message);
            m.x = m_leftStick.x;
            m.y = m_leftStick.y;
            break;
        }
        case MsgGetRightStick: {
            auto& m = As<MsgGetRightStick>(message);
            m.x = m_rightStick.x;
            m.y = m_rightStick.y;
            break;
        }
        case MsgCreateCharacters:
            CreateCharacters();
            break;
        case MsgGetCharacter: {
            auto& m = As<MsgGetCharacter>(message);
            if (m.kind == 0) {
                // The current live character, or nothing.
                if (Character* current = m_player.Get(); current != nullptr && m_playerKind != 0) m.character = current;
            } else if (Character* character = CharacterOfKind(m.kind)) {
                m.character = character;
            }
            break;
        }
        case MsgSwitchCharacter:
            SwitchCharacter(As<MsgSwitchCharacter>(message).value);
            break;
        case MsgGetPlayerSlot:
            As<MsgGetPlayerSlot>(message).slot = &m_player;
            break;
        case MsgLevelClearing:
            m_playerKind = 0;
            m_player.Reset();
            break;
        case MsgLeavePlanet:
            LeavePlanet();
            break;
        case MsgEnterPlanet: {
            auto& m = As<MsgEnterPlanet>(message);
            EnterPlanet(m.planet, m.accepted);
            break;
        }
        case MsgSetCheckpoint:
            SetCheckpoint(dynamic_cast<ZepaPod*>(As<MsgSetCheckpoint>(message).object));
            break;
        case MsgGetCheckpoint:
            As<MsgGetCheckpoint>(message).object = m_checkpoint.Get();
            break;
        case MsgLevelStarted:
            m_objects.Walk([](Object* object) {
                if (!object->IsDead()) object->Start();
            });
            // The screens start the overlays on the same message.
            m_directives.Walk([](Directive* directive) {
                if (!directive->IsDead()) directive->Start();
            });
            break;
        case MsgResetLevel:
            m_objects.Walk([](Object* object) {
                if (!object->IsDead()) object->Reset();
            });
            m_directives.Walk([](Directive* directive) {
                if (!directive->IsDead()) directive->Reset();
            });
            m_hornetBuzzPlaying = false;
            break;
        case MsgGetOverlays: {
            auto& m = As<MsgGetOverlays>(message);
            m_overlayArray.clear();
            m_overlays.Walk([&](Overlay* overlay) { m_overlayArray.push_back(overlay); });
            m.overlays = m_overlayArray.empty() ? nullptr : m_overlayArray.data();
            m.count = static_cast<int32_t>(m_overlayArray.size());
            break;
        }
        case MsgFindOverlay: {
            auto& m = As<MsgFindOverlay>(message);
            if (Overlay* overlay = FindOverlay(m.type)) m.overlay = overlay;
            break;
        }
        case MsgSetInputDisabled:
            m_inputDisabled = As<MsgSetInputDisabled>(message).on != 0;
            break;
        case MsgResumeFromCheckpoint:
            ResumeFromCheckpoint();
            break;
        case MsgGetLevelCounters: {
            auto& m = As<MsgGetLevelCounters>(message);
            m.balls = m_balls;
            m.diamonds = m_diamonds;
            m.deaths = m_deaths;
            m.timeMs = m_levelTime;
            break;
        }
        case MsgCompleteChallenge:
            m_challengeComplete = true;
            break;
        case MsgIsChallengeComplete:
            As<MsgIsChallengeComplete>(message).value = m_challengeComplete ? 1 : 0;
            break;
        case MsgShowWinScreen:
            ShowWinScreen(As<MsgShowWinScreen>(message).value);
            break;
        case MsgAddBalls:
            m_balls += As<MsgAddBalls>(message).value;
            break;
        case MsgAddDiamond:
            ++m_diamonds;
            break;
        case MsgAddDeath:
            ++m_deaths;
            break;
        case MsgShowLoadingScreen:
            ChangeLevel(As<MsgShowLoadingScreen>(message).value);
            break;
        case MsgHideLoadingScreen:
            m_loadingScreenUp = false;
            break;
        case MsgHideSplashScreen:
            m_splashScreenUp = false;
            break;
        case MsgPlayerKilled:
            m_playerKilled = true;
            break;
        case MsgEnterMainMenu:
            m_objects.Walk([](Object* object) {
                if (auto* interactable = dynamic_cast<Interactable*>(object)) interactable->m_menu = 1;
            });
            for (Character* character : {m_pelican.Get(), m_frog.Get(), m_snake.Get()}) {
                if (character != nullptr) character->m_inMenu = true;
            }
            break;
        case MsgLoadLevel: {
            // While the loading screen is up a level change is under way;
            // a second request is ignored whole.
            if (m_loadingScreenUp) break;
            auto& m = As<MsgLoadLevel>(message);
            m_previousLevelId = CurrentLevelId();
            m_levelGoneTo = m.level;
            if (FindOverlay(ObjectType::LoadingScreen) != nullptr) {
                // The loading screen covers the switch: the screens and the
                // level change both start from its message.
                auto show = MakeMessage<MsgShowLoadingScreen>();
                show.value = m.level;
                Broadcast(show);
            } else {
                ChangeLevel(m.level);
            }
            if (m.showWinScreen != 0) {
                if (Overlay* win = FindOverlay(ObjectType::WinScreen)) win->Start();
            }
            break;
        }
        case MsgSetChallengeMode:
            m_challengeMode = As<MsgSetChallengeMode>(message).on != 0;
            break;
        case MsgSetShopMode:
            m_shopMode = As<MsgSetShopMode>(message).on != 0;
            break;
        case MsgSetCreditsMode:
            m_creditsMode = As<MsgSetCreditsMode>(message).on != 0;
            break;
        case MsgIsChallengeMode:
            As<MsgIsChallengeMode>(message).value = m_challengeMode ? 1 : 0;
            break;
        case MsgIsShopMode:
            As<MsgIsShopMode>(message).value = m_shopMode ? 1 : 0;
            break;
        case MsgIsCreditsMode:
            As<MsgIsCreditsMode>(message).value = m_creditsMode ? 1 : 0;
            break;
        case MsgSetPaused: {
            auto& m = As<MsgSetPaused>(message);
            SetPaused(m.on != 0, m.death != 0, m.quiet != 0, m.worldOnly != 0);
            break;
        }
        case MsgFindReturnPod:
            As<MsgFindReturnPod>(message).object = FindReturnPod();
            break;
        case MsgGetPreviousLevel:
            As<MsgGetPreviousLevel>(message).value = m_previousLevelId;
            break;
        case MsgLinkChallengePods:
            LinkChallengePods(dynamic_cast<ZepaPod*>(As<MsgLinkChallengePods>(message).object));
            break;
        case MsgRegisterLevelPod:
            if (auto* pod = dynamic_cast<ZepaPod*>(As<MsgRegisterLevelPod>(message).object)) m_levelPods.Add(pod);
            break;
        case MsgUnregisterLevelPod:
            m_levelPods.Remove(dynamic_cast<ZepaPod*>(As<MsgUnregisterLevelPod>(message).object));
            break;
        case MsgRegisterChallengePod:
            if (auto* pod = dynamic_cast<ZepaPod*>(As<MsgRegisterChallengePod>(message).object)) {
                m_challengePods.Add(pod);
            }
            break;
        case MsgRegisterShopPod:
            if (auto* pod = dynamic_cast<ZepaPod*>(As<MsgRegisterShopPod>(message).object)) m_shopPods.Add(pod);
            break;
        case MsgSetCreditsPod:
            m_creditsPod = dynamic_cast<ZepaPod*>(As<MsgSetCreditsPod>(message).object);
            break;
        case MsgUnregisterChallengePod:
            m_challengePods.Remove(dynamic_cast<ZepaPod*>(As<MsgUnregisterChallengePod>(message).object));
            break;
        case MsgUnregisterShopPod:
            m_shopPods.Remove(dynamic_cast<ZepaPod*>(As<MsgUnregisterShopPod>(message).object));
            break;
        case MsgClearCreditsPod:
            m_creditsPod.Reset();
            break;
        case MsgSetReturnCharacter:
            m_returnCharacterKind = As<MsgSetReturnCharacter>(message).value;
            break;
        case MsgGetReturnCharacter:
            As<MsgGetReturnCharacter>(message).value = m_returnCharacterKind;
            break;
        case MsgGetReturnCameraPose: {
            auto& m = As<MsgGetReturnCameraPose>(message);
            m.x = m_returnPose[0];
            m.y = m_returnPose[1];
            m.z = m_returnPose[2];
            m.zoom = m_returnPose[3];
            m.angle = m_returnPose[4];
            m.cameraType = m_returnCameraType;
            break;
        }
        case MsgSetReturnCameraPose: {
            auto& m = As<MsgSetReturnCameraPose>(message);
            m_returnPose[0] = m.x;
            m_returnPose[1] = m.y;
            m_returnPose[2] = m.z;
            m_returnPose[3] = m.zoom;
            m_returnPose[4] = m.angle;
            m_returnCameraType = m.cameraType;
            break;
        }
        case MsgSetPreviousLevel:
            m_previousLevelId = As<MsgSetPreviousLevel>(message).value;
            break;
        case MsgIsLevelCompleted:
            As<MsgIsLevelCompleted>(message).value = m_levelCompleted ? 1 : 0;
            break;
        case MsgSetLevelCompleted:
            m_levelCompleted = As<MsgSetLevelCompleted>(message).on != 0;
            break;
        case MsgLevelChanged:
            OnLevelChanged();
            break;
        case MsgReadLevel:
            m_balls = m_diamonds = m_deaths = m_levelTime = 0;
            break;
        case MsgObjectKilled:
            UnlistObject(As<MsgObjectKilled>(message).object);
            break;
        case MsgObjectCreated:
            ListObject(As<MsgObjectCreated>(message).object);
            break;
        case MsgInteractableEnabled:
            ListObject(As<MsgInteractableEnabled>(message).object);
            break;
        case MsgInteractableDisabled:
            UnlistObject(As<MsgInteractableDisabled>(message).object);
            break;
        case MsgSetEditorMode:
            m_editorOn = As<MsgSetEditorMode>(message).on != 0 ? 1 : 0;
            m_objects.Walk([this](Object* object) {
                if (auto* interactable = dynamic_cast<Interactable*>(object)) interactable->m_editor = m_editorOn;
            });
            RefreshTuningBars();
            break;
        case MsgSetDebugDraw:
            RefreshTuningBars();
            break;
        case MsgCreateLogicItem: {
            auto& request = As<MsgCreateLogicItem>(message);
            LogicItem* item = CreateLogicItem(request.kind, request.owner);
            if (item != nullptr) request.item = item;
            break;
        }
        case MsgDestroyLogicItem:
            DestroyLogicItem(As<MsgDestroyLogicItem>(message).item);
            break;
        // Lock-on and the behaviour pool live in files of their own.
        case MsgLockOnTarget:
            LockOn::FindLockOnTarget(*this, As<MsgLockOnTarget>(message));
            break;
        case MsgCreateBehavior: {
            auto& request = As<MsgCreateBehavior>(message);
            if (DeathBallBehavior* behavior = m_behaviors.CreateBehavior(request.kind, request.owner)) {
                request.behavior = behavior;
            }
            break;
        }
        case MsgReleaseBehavior:
            m_behaviors.ReleaseBehavior(As<MsgReleaseBehavior>(message).owner);
            break;
        default:
            HandleRecorderMessage(message);
            break;
    }
}
