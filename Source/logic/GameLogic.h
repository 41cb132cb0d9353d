#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/PooledList.h"
#include "engine/System.h"
#include "logic/BehaviorPool.h"
#include "logic/CameraSwitch.h"

class Character;
class Interactable;
class LogicItem;
struct FrameTimer;

// The per-frame game rules: level time and counters, pause, checkpoints,
// character input, timers and lock-on.
class GameLogic : public System {
public:
    static constexpr std::size_t kTimersPerBlock = 128;
    static constexpr std::size_t kItemsPerBlock = 128;

    explicit GameLogic(GameEngine& engine);
    ~GameLogic() override;

    // Starts the camera switch.
    void Init() override;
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

    // Builds, lists and initialises an item of the kind for the owner; null
    // for a kind that builds nothing.
    LogicItem* CreateLogicItem(int32_t kind, Interactable* owner);
    // Releases the item and gives its block back; an item not lent out is
    // left alone.
    void DestroyLogicItem(LogicItem* item);
    std::size_t LogicItemCount() const { return m_items.Size(); }
    // The pool the items and the death balls' behaviours are built in.
    const BlockPool& ItemPool() const { return m_itemPool; }
    BehaviorPool& Behaviors() { return m_behaviors; }

    const std::vector<Interactable*>& Interactables() const { return m_interactables; }
    bool IsEditorOn() const { return m_editorOn != 0; }

    Character* GetCurrentCharacter() const { return m_currentCharacter; }
    // The slot interactables read the player through; stable for the whole run.
    Character** GetPlayerSlot() { return &m_currentCharacter; }

private:
    void UpdateObjects(float dt);
    void ReleaseTimers();
    void ReleaseItems();
    void ListInteractable(Interactable* interactable);
    void DropInteractable(const Object* object);

    // Constructed after the logic subscribes, so it listens right after it.
    CameraSwitch m_cameraSwitch;
    BlockPool m_timerPool;
    PooledList<FrameTimer*> m_timers;
    // Each lent timer's and live item's node, so giving one back costs no search.
    std::unordered_map<FrameTimer*, PooledList<FrameTimer*>::Node*> m_timerNodes;
    Character* m_currentCharacter = nullptr;
    BlockPool m_itemPool;
    PooledList<LogicItem*> m_items;
    // Lends blocks of the item pool as death-ball behaviours.
    BehaviorPool m_behaviors{m_itemPool};
    std::unordered_map<LogicItem*, PooledList<LogicItem*>::Node*> m_itemNodes;
    // Every announced object with the interactable flag, while enabled.
    // Listed interactables in no set order, and where each one sits.
    std::vector<Interactable*> m_interactables;
    std::unordered_map<const Object*, std::size_t> m_interactableSlots;
    uint8_t m_editorOn = 0;
};
