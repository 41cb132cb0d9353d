/*
 * Runs the frame of play and keeps what it works on: pooled logic items and timers, and lists of
 * objects, overlays, directives, ropes and pods. Update moves cameras, timers and screens first,
 * then serves the editor, the pause or PlayStep. PlayStep holds the level at its pod until the
 * door is open, and then moves the character, the recorder and the objects. Objects enter and
 * leave through ListObject and UnlistObject, and other systems are reached by broadcast messages
 * whose fields carry the answer back.
 */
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
#include "logic/LogicItem.h"
#include "logic/LogicItemFactory.h"
#include "objects/Interactable.h"
#include "objects/Object.h"
#include "objects/ObjectType.h"
#include "rendering/ParticleSystem.h"
#include "screens/Overlay.h"
#include "world/Directive.h"
#include "world/ZepaPod.h"

namespace {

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
    // Inactive and culled objects stay in the lists but get no update while they are so.
    return !object.HasFlag(ObjectFlags::Dead) && object.HasFlag(ObjectFlags::Active) &&
           !object.HasFlag(ObjectFlags::Culled);
}

// The particle systems cull by the distance to the character in play.
bool LocatePlayer(GameEngine& engine, Vector3& position) {
    auto current = MakeMessage<MsgGetCharacter>();
    engine.Bus().Broadcast(current);
    // Without a character the position is left untouched, so the caller must look at the result
    // first.
    if (current.character == nullptr) return false;
    position = current.character->m_position.Xyz();
    return true;
}

}  // namespace

GameLogic::GameLogic(GameEngine& engine)
    : System(engine),
      m_cameraSwitch(engine),
      m_screens(engine),
      m_timerPool(sizeof(FrameTimer), kTimersPerBlock),
      m_itemPool(std::max(LogicItemFactory::LargestItemSize(), BehaviorPool::LargestBehaviorSize()), kItemsPerBlock) {}

GameLogic::~GameLogic() {
    // Timers and items are built inside pool blocks, so their destructors have to be run by hand
    // here, while the pools still exist.
    ReleaseTimers();
    ReleaseItems();
    m_behaviors.ReleaseAll();
}

void GameLogic::Init() {
    // The switch ignores messages until its Init has run, so it comes before the camera query in
    // UpdateFallbackCamera and before anything else that may address it.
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
        // The walk goes on after a match, so the test for null keeps the first live directive of
        // the type.
        if (found == nullptr && !directive->IsDead() && directive->GetType() == type) found = directive;
    });
    return found;
}

// ---- Items and timers --------------------------------------------------------

LogicItem* GameLogic::CreateLogicItem(int32_t kind, Interactable* owner) {
    // Asked before allocating, so a kind the factory cannot build takes no block.
    if (!LogicItemFactory::Builds(kind)) return nullptr;
    void* block = m_itemPool.Allocate();
    LogicItem* item = LogicItemFactory::Build(block, Engine(), kind, owner);
    if (item == nullptr) {
        // Nothing was built in the block, so it goes back without a destructor call.
        m_itemPool.Release(block);
        return nullptr;
    }
    // The item is listed before its Init runs, so DestroyLogicItem can already find it from there
    // on.
    m_itemNodes[item] = m_items.PushBack(item);
    item->Init();
    return item;
}

void GameLogic::DestroyLogicItem(LogicItem* item) {
    // Found through the node map: a level clear destroys thousands of items.
    auto found = m_itemNodes.find(item);
    // An item that is not listed, or was destroyed before, is ignored, so a second call does no
    // harm to the pool.
    if (found == m_itemNodes.end()) return;
    m_items.Erase(found->second);
    m_itemNodes.erase(found);
    item->Release();
    item->~LogicItem();
    // The item's own address is returned as the block, which requires the LogicItem base to sit at
    // the very start of each item class.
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
    // Keyed by the Object address, the one DropInteractable is given; the Interactable address
    // need not be the same.
    const Object* key = interactable;
    // The slot index is the size before the push below, which is where the new entry lands. For an
    // object already listed emplace fails, and its first index and order stand.
    if (!m_interactableSlots.emplace(key, ListingSlot{m_interactables.size(), m_nextListingOrder}).second) return;
    ++m_nextListingOrder;
    m_interactables.push_back(interactable);
    if (m_editorOn) interactable->m_editor = 1;
}

void GameLogic::DropInteractable(const Object* object) {
    // The last one takes the dropped one's place: no search and no shift,
    // so clearing a large level stays linear.
    auto slot = m_interactableSlots.find(object);
    // The object is looked up by address alone and never read, so this works for one that is
    // already being torn down.
    if (slot == m_interactableSlots.end()) return;
    const std::size_t index = slot->second.index;
    m_interactableSlots.erase(slot);
    // With five listed and index 1 dropped, the entry at 4 moves to 1 and its slot is updated to
    // match. Dropping index 4 moves nothing.
    if (index + 1 != m_interactables.size()) {
        Interactable* last = m_interactables.back();
        m_interactables[index] = last;
        m_interactableSlots[static_cast<const Object*>(last)].index = index;
    }
    m_interactables.pop_back();
}

uint64_t GameLogic::ListingOrder(const Object* object) const {
    auto slot = m_interactableSlots.find(object);
    // Orders only grow and are not touched when DropInteractable moves an entry, so they keep the
    // listing sequence that the vector itself loses. An unlisted object gets the largest value and
    // so sorts last.
    return slot != m_interactableSlots.end() ? slot->second.order : UINT64_MAX;
}

FrameTimer* GameLogic::CreateTimer() {
    // Every field starts zeroed: a timer handed back with a running mode or an
    // old count must not leak that state into its next borrower.
    auto* timer = new (m_timerPool.Allocate()) FrameTimer{};
    timer->m_mode = FrameTimer::kOff;
    timer->m_inUse = 1;
    // The node is kept so that DestroyTimer can unlink the timer without a search, and can tell a
    // lent timer from a stray pointer.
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
    // The list and the node map are emptied together; an entry left in the map would let
    // DestroyTimer release the same block again.
    m_timers.Clear();
    m_timerNodes.clear();
}

// ---- Lists -------------------------------------------------------------------

void GameLogic::ListObject(Object* object) {
    if (object == nullptr || object->IsDead()) return;
    if (object->HasFlag(ObjectFlags::Interactable) && !m_objects.Contains(object)) {
        m_objects.Add(object);
        // A flagged object that is no Interactable gives null here, which ListInteractable
        // ignores; it still stays in the object list.
        ListInteractable(dynamic_cast<Interactable*>(object));
    }
    if (IsOverlayType(object->GetType())) {
        if (auto* overlay = dynamic_cast<Overlay*>(object); overlay != nullptr && !m_overlays.Contains(overlay)) {
            m_overlays.Add(overlay);
        }
    }
    // Directives are recognised by class and not by type id, so they are found whether or not they
    // carry the Interactable flag.
    if (auto* directive = dynamic_cast<Directive*>(object); directive != nullptr && !m_directives.Contains(directive)) {
        m_directives.Add(directive);
    }
    if (object->GetType() == ObjectType::Rope && !m_ropes.Contains(object)) m_ropes.Add(object);
}

void GameLogic::UnlistObject(const Object* object) {
    if (object == nullptr) return;
    // Removed from each list without asking its type, since an object can be in several of them at
    // once.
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
    // When nothing is set to render, the fallback camera steps in at a fixed height over the
    // origin. Following the player starts with a later call.
    if (get.camera == nullptr) {
        m_fallbackCamera.m_position = Vector4(0.0f, 0.0f, kFallbackCameraHeight, 1.0f);
        auto set = MakeMessage<MsgSetRenderCamera>();
        set.camera = &m_fallbackCamera;
        Broadcast(set);
        return;
    }
    // It follows only while it is the camera in use, so it never competes with one chosen by the
    // switch.
    if (get.camera != &m_fallbackCamera || m_paused) return;
    Character* player = CharacterOfKind(m_playerKind);
    // A player that is missing, in a pod or inactive leaves the camera at its last position.
    if (player == nullptr || player->m_inPod || !player->HasFlag(ObjectFlags::Active)) return;
    if (player->m_respawnArmed) return;  // a falling character is let go out of view
    m_fallbackCamera.m_position =
        Vector4(player->m_position.x, player->m_position.y, player->m_position.z + kFallbackCameraHeight + 200.0f, 1.0f);
}

void GameLogic::Update(float dt) {
    // The switch goes first, so the fallback check sees the camera that is set after this frame's
    // switch update.
    m_cameraSwitch.Update(dt);
    UpdateFallbackCamera();
    const unsigned int ticks = SDL_GetTicks();
    // Timers advance before the editor and pause checks, so they keep running in both. One tick
    // value is shared, so they agree on the time.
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
        // Only a pause caused by a death keeps the character going, and then only through its game
        // over.
        if (m_deathPause) {
            if (Character* character = CharacterOfKind(m_playerKind)) character->UpdateGameOver();
        }
        return;
    }
    PlayStep(dt);
}

void GameLogic::PlayStep(float dt) {
    // Adds a fixed amount for each step whatever dt is, and also counts the steps spent waiting at
    // the pod.
    m_levelTime += kFrameMs;
    if (!m_levelStarted) {
        // The shop never waits for a pod door.
        if (m_shopMode) m_levelStarted = true;
        ZepaPod* pod = m_checkpoint.Get();
        if (pod == nullptr || m_levelStarted) {
            // No pod to wait for: the level starts at once.
            m_levelStarted = true;
        } else if (!pod->m_doorOpening) {
            // The door is not ticked until the pod marks it as opening; until then each step only
            // checks for the camera's arrival.
            pod->CheckCameraArrival();
        } else {
            // The door runs on a fixed 16 ms step and not on dt.
            pod->TickDoor(0.016f);
            if (pod->IsDoorAnimationDone()) m_levelStarted = true;
        }
        // With a pod, the step ends here even if the level has just started, so play begins on the
        // next one. Without a pod, play begins in this same step.
        if (!m_levelStarted || pod != nullptr) return;
    }
    // A step that restarts the playback leaves out the character and the playback advance, while
    // the recorder and the objects still run.
    if (!RestartFinishedPlayback()) {
        UpdateCharacter(dt);
        AdvancePlayback();
    }
    RecorderStep();
    UpdateObjects(dt);
    m_directives.Walk([dt](Directive* directive) {
        if (!directive->IsDead()) directive->Update(dt);
    });
    // UpdateObjects has just rebuilt the hornet list, so it holds those updated in this step. The
    // flag keeps the sound from being started again on each frame.
    if (!m_hornets.empty() && !m_hornetBuzzPlaying) {
        auto* hornet = dynamic_cast<Interactable*>(m_hornets.front().Get());
        // If the first hornet has its menu value set, the flag stays off and the start is tried
        // again on the next step.
        if (hornet != nullptr && hornet->m_menu == 0) {
            hornet->PlaySound("HornetBuzzing");
            m_hornetBuzzPlaying = true;
        }
    } else if (m_hornets.empty() && m_hornetBuzzPlaying) {
        auto sound = MakeMessage<MsgGetSound>();
        // The hornet that started the sound may be gone by now, so the sound is fetched by name.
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
        // Culled hornets were passed over above, so the buzz stops once the last one is culled,
        // inactive or dead.
        if (object->GetType() == ObjectType::Hornet) m_hornets.push_back(object);
        object->Update(dt);
    });
    m_ropes.Walk([dt](Object* rope) {
        // Ropes need only be alive here, so culled or inactive ones are updated as well.
        if (!rope->IsDead()) rope->Update(dt);
    });
}

// ---- Roster --------------------------------------------------------------------

void GameLogic::CreateCharacters() {
    // The order must follow the kind numbers, because a character is stored at kind - 1: the frog,
    // kind 2, goes to index 1.
    ObjectPtr<Character>* slots[3] = {&m_pelican, &m_frog, &m_snake};
    for (int32_t kind = ObjectType::Pelican; kind <= ObjectType::Snake; ++kind) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = kind;
        Broadcast(create);
        auto* character = dynamic_cast<Character*>(create.object);
        // A failed creation leaves its slot null, and the loops below pass over it.
        if (character == nullptr) ConsoleLine("GameLogic", "the character of kind %d could not be made", kind);
        *slots[kind - 1] = character;
    }
    // Init waits until the creation of the three has been attempted, so no character is
    // initialised while a later slot is still unfilled.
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
        // The characters start inactive and hidden; SwitchCharacter brings out the one to be
        // played.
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
        // Read before Reset, so the next character takes over the spot where the old one stood.
        // With no old character it starts at the origin.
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
        // Start comes last, with the character already placed, visible and active. Switching to
        // the kind already in play resets it and starts it again on the same spot.
        next->Start();
        m_player = next;
    }
}

// ---- Pod registries and return state ----------------------------------------------

int32_t GameLogic::LevelIdOfPod(const ZepaPod* pod) {
    auto find = MakeMessage<MsgFindLevel>();
    find.name = pod->m_nextLevel.c_str();
    Broadcast(find);
    // A pod whose level name is not known gives -1, which FindReturnPod rejects.
    return find.level != nullptr ? find.level->GetIndex() : -1;
}

ZepaPod* GameLogic::FindReturnPod() {
    ZepaPod* found = nullptr;
    auto matches = [&](ZepaPod* pod, bool needExit) {
        // Once a pod is found the rest of the walk does nothing, so the first match wins and no
        // further level lookups are sent.
        if (found != nullptr || pod->IsDead()) return;
        if (needExit && !pod->m_challengeExit) return;
        const int32_t id = LevelIdOfPod(pod);
        // Without the test for id >= 0, a pod with an unknown level would match a previous level
        // id of -1.
        if (id >= 0 && id == m_previousLevelId) found = pod;
    };
    // The modes are tried in this order and only one registry is searched: in challenge mode the
    // shop and credits flags no longer matter.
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
        // Two pods belong together when they name the same next level; the first such pod other
        // than the given one is taken.
        if (other == nullptr && candidate != pod && candidate->m_nextLevel == pod->m_nextLevel) other = candidate;
    });
    if (other == nullptr) return;
    // The found pod's old partner is left alone as both ends of its own
    // challenge, and so is the given pod's: no link is ever left one-sided.
    for (ZepaPod* side : {pod, other}) {
        ZepaPod* old = side->m_partner.Get();
        // If A and B are partners and C is now linked to A, then B loses its partner and becomes
        // both entrance and exit. When the two are already linked to each other, nothing is
        // undone.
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
    // Completion has to outlast the level changes made within challenge mode, so it is cleared
    // only outside it.
    if (!m_challengeMode) m_challengeComplete = false;
}

void GameLogic::Shutdown() {
    auto get = MakeMessage<MsgGetCamera>();
    Broadcast(get);
    // The fallback camera is a member of this object, so rendering must let go of it. A camera
    // owned by the switch is detached by the switch's own Shutdown.
    if (get.camera == &m_fallbackCamera) {
        auto set = MakeMessage<MsgSetRenderCamera>();
        Broadcast(set);
    }
    m_cameraSwitch.Shutdown();
    // Only the timers are released at this point; the logic items stay until the destructor runs.
    ReleaseTimers();
    m_player.Reset();
    m_interactables.clear();
    // Cleared along with the vector, since the slots hold indices into it.
    m_interactableSlots.clear();
}
