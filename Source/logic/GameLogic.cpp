#include "logic/GameLogic.h"

#include <SDL.h>

#include <algorithm>
#include <new>

#include "characters/Character.h"
#include "engine/FrameTimer.h"
#include "engine/GameEngine.h"
#include "logic/LogicItem.h"
#include "logic/LockOn.h"
#include "logic/LogicItemFactory.h"
#include "objects/Interactable.h"
#include "objects/Object.h"
#include "objects/ObjectManager.h"
#include "physics/Physics.h"

GameLogic::GameLogic(GameEngine& engine)
    : System(engine),
      m_cameraSwitch(engine),
      m_timerPool(sizeof(FrameTimer), kTimersPerBlock),
      m_itemPool(std::max(LogicItemFactory::LargestItemSize(), BehaviorPool::LargestBehaviorSize()), kItemsPerBlock) {}

GameLogic::~GameLogic() {
    ReleaseTimers();
    ReleaseItems();
    m_behaviors.ReleaseAll();
}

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
    if (!m_interactableSlots.emplace(key, m_interactables.size()).second) return;
    m_interactables.push_back(interactable);
    if (m_editorOn) interactable->m_editor = 1;
}

void GameLogic::DropInteractable(const Object* object) {
    // The last one takes the dropped one's place: no search and no shift,
    // so clearing a large level stays linear.
    auto slot = m_interactableSlots.find(object);
    if (slot == m_interactableSlots.end()) return;
    const std::size_t index = slot->second;
    m_interactableSlots.erase(slot);
    if (index + 1 != m_interactables.size()) {
        Interactable* last = m_interactables.back();
        m_interactables[index] = last;
        m_interactableSlots[static_cast<const Object*>(last)] = index;
    }
    m_interactables.pop_back();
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

void GameLogic::Init() { m_cameraSwitch.Init(); }

void GameLogic::Update(float dt) {
    m_cameraSwitch.Update(dt);
    const unsigned int ticks = SDL_GetTicks();
    for (FrameTimer* timer : m_timers) timer->Advance(ticks);
    UpdateObjects(dt);
}

void GameLogic::UpdateObjects(float dt) {
    ObjectManager& manager = Engine().GetObjectManager();
    // Killed objects stay linked until the manager's next update, so the walk
    // can always step on from an object that died in its own Update.
    for (Object* object = manager.First(); object != nullptr && object != manager.End(); object = object->m_next) {
        if (!object->HasFlag(ObjectFlags::Active)) continue;
        if (object->HasFlag(ObjectFlags::Dead) || object->HasFlag(ObjectFlags::Culled)) continue;
        // Dolls derive their motion from their points once per physics step;
        // a second update in the same frame would measure no motion at all.
        const int32_t type = object->GetType();
        if (type >= Physics::kFirstStepObjectType && type <= Physics::kLastStepObjectType) continue;
        object->Update(dt);
    }
}

void GameLogic::Shutdown() {
    m_cameraSwitch.Shutdown();
    ReleaseTimers();
    m_currentCharacter = nullptr;
    m_interactables.clear();
    m_interactableSlots.clear();
}

void GameLogic::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgCreateTimer:
            As<MsgCreateTimer>(message).timer = CreateTimer();
            break;
        case MsgDestroyTimer:
            DestroyTimer(As<MsgDestroyTimer>(message).timer);
            break;
        case MsgGetPlayerSlot:
            As<MsgGetPlayerSlot>(message).slot = &m_currentCharacter;
            break;
        case MsgGetCharacter: {
            auto& m = As<MsgGetCharacter>(message);
            if (m.kind == 0 && m_currentCharacter != nullptr) m.character = m_currentCharacter;
            break;
        }
        case MsgLevelClearing:
            m_currentCharacter = nullptr;
            break;
        case MsgObjectKilled: {
            Object* object = As<MsgObjectKilled>(message).object;
            // The current character is never left pointing at a dead object.
            if (m_currentCharacter != nullptr && object == m_currentCharacter) m_currentCharacter = nullptr;
            DropInteractable(object);
            break;
        }
        case MsgObjectCreated: {
            Object* object = As<MsgObjectCreated>(message).object;
            if (object != nullptr && object->HasFlag(ObjectFlags::Interactable)) {
                ListInteractable(dynamic_cast<Interactable*>(object));
            }
            break;
        }
        case MsgInteractableEnabled:
            ListInteractable(As<MsgInteractableEnabled>(message).object);
            break;
        case MsgInteractableDisabled:
            DropInteractable(As<MsgInteractableDisabled>(message).object);
            break;
        case MsgSetEditorMode:
            m_editorOn = As<MsgSetEditorMode>(message).on != 0 ? 1 : 0;
            for (Interactable* interactable : m_interactables) interactable->m_editor = m_editorOn;
            break;
        case MsgEnterMainMenu:
            for (Interactable* interactable : m_interactables) interactable->m_menu = 1;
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
        case MsgLevelStarted: {
            // Every listed object saves its start placement and starts its
            // items (paths laid out, swings and bobs from their start). A copy:
            // a start may list or unlist objects.
            const std::vector<Interactable*> listed = m_interactables;
            for (Interactable* interactable : listed) {
                if (interactable != nullptr && !interactable->IsDead()) interactable->Start();
            }
            break;
        }
        default:
            break;
    }
}
