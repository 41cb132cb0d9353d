#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>

class BlockPool;
class DeathBallBehavior;
class Object;

// The death balls' behaviours, built in blocks of the game logic's item
// pool so that changing a ball's behaviour costs no allocation once the pool
// has grown. The owner keeps its behaviour; the pool only remembers which
// blocks it lent, so a behaviour given back twice goes back once.
class BehaviorPool {
public:
    explicit BehaviorPool(BlockPool& pool) : m_pool(pool) {}
    BehaviorPool(const BehaviorPool&) = delete;
    BehaviorPool& operator=(const BehaviorPool&) = delete;
    ~BehaviorPool();

    // The size of the largest behaviour class, for the pool's element size.
    static std::size_t LargestBehaviorSize();

    // A behaviour of kind 1, 2 or 3 built for the owner; null (and no block
    // taken) for any other kind.
    DeathBallBehavior* CreateBehavior(int32_t kind, Object* owner);
    // Destroys the owner's current behaviour and gives its block back; an
    // owner without a lent behaviour gives back nothing.
    void ReleaseBehavior(Object* owner);
    void Release(DeathBallBehavior* behavior);
    // Destroys every behaviour still lent out (at shutdown).
    void ReleaseAll();

    std::size_t LentCount() const { return m_lent.size(); }

private:
    BlockPool& m_pool;
    std::unordered_set<DeathBallBehavior*> m_lent;
};
