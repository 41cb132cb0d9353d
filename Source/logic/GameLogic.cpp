#include "logic/GameLogic.h"

#include <SDL.h>

#include <new>

#include "characters/Character.h"
#include "engine/FrameTimer.h"
#include "engine/GameEngine.h"
#include "objects/Object.h"
#include "objects/ObjectManager.h"

GameLogic::GameLogic(GameEngine& engine)
    : System(engine), m_cameraSwitch(engine), m_timerPool(sizeof(FrameTimer), kTimersPerBlock) {}

GameLogic::~GameLogic() { ReleaseTimers(); }

FrameTimer* GameLogic::CreateTimer() {
    // Every field starts zeroed: a timer handed back with a running mode or an
    // old count must not leak that state into its next borrower.
    auto* timer = new (m_timerPool.Allocate()) FrameTimer{};
    timer->m_mode = FrameTimer::kOff;
    timer->m_inUse = 1;
    m_timers.PushBack(timer);
    return timer;
}

void GameLogic::DestroyTimer(FrameTimer* timer) {
    auto* node = m_timers.FindIf([timer](FrameTimer* listed) { return listed == timer; });
    // A timer that is not lent out is never released twice.
    if (node == nullptr) return;
    m_timers.Erase(node);
    timer->~FrameTimer();
    m_timerPool.Release(timer);
}

void GameLogic::ReleaseTimers() {
    for (FrameTimer* timer : m_timers) {
        timer->~FrameTimer();
        m_timerPool.Release(timer);
    }
    m_timers.Clear();
}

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
        object->Update(dt);
    }
}

void GameLogic::Shutdown() {
    ReleaseTimers();
    m_currentCharacter = nullptr;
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
        case MsgObjectKilled:
            // The current character is never left pointing at a dead object.
            if (m_currentCharacter != nullptr && As<MsgObjectKilled>(message).object == m_currentCharacter) {
                m_currentCharacter = nullptr;
            }
            break;
        default:
            break;
    }
}
