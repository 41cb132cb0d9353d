#pragma once

#include <cstddef>

#include "engine/BlockPool.h"
#include "engine/PooledList.h"
#include "engine/System.h"
#include "logic/CameraSwitch.h"

class Character;
struct FrameTimer;

// The per-frame game rules: level time and counters, pause, checkpoints,
// character input, timers and lock-on.
class GameLogic : public System {
public:
    static constexpr std::size_t kTimersPerBlock = 128;

    explicit GameLogic(GameEngine& engine);
    ~GameLogic() override;

    // The camera switch, then every borrowed timer, then every live object
    // that is active and neither dead nor culled.
    void Update(float dt) override;
    void Shutdown() override;
    void HandleMessage(Message& message) override;

    CameraSwitch& GetCameraSwitch() { return m_cameraSwitch; }

    // Lends a timer, zeroed and marked in use; DestroyTimer gives it back.
    FrameTimer* CreateTimer();
    void DestroyTimer(FrameTimer* timer);
    std::size_t TimerCount() const { return m_timers.Size(); }

    Character* GetCurrentCharacter() const { return m_currentCharacter; }
    // The slot interactables read the player through; stable for the whole run.
    Character** GetPlayerSlot() { return &m_currentCharacter; }

private:
    void UpdateObjects(float dt);
    void ReleaseTimers();

    // Constructed after the logic subscribes, so it listens right after it.
    CameraSwitch m_cameraSwitch;
    BlockPool m_timerPool;
    PooledList<FrameTimer*> m_timers;
    Character* m_currentCharacter = nullptr;
};
