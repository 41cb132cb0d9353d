/*
 * Builds death ball behaviours by placement new in blocks of a shared pool and tears them down
 * again. CreateBehavior records each pointer in m_lent, and Release looks a pointer up there
 * before touching the object behind it. The destructor runs ReleaseAll, so the BlockPool handed to
 * the constructor must outlive this object.
 */
#include "logic/BehaviorPool.h"

#include <algorithm>
#include <new>

#include "engine/BlockPool.h"
#include "engine/Console.h"
#include "world/DeathBall.h"
#include "world/DeathBallBehavior.h"

static_assert(alignof(AttackBehavior) <= BlockPool::kAlignment && alignof(FollowBehavior) <= BlockPool::kAlignment &&
                  alignof(StalkBehavior) <= BlockPool::kAlignment,
              "a behaviour needs a stricter alignment than a pool block gives");

BehaviorPool::~BehaviorPool() { ReleaseAll(); }

std::size_t BehaviorPool::LargestBehaviorSize() {
    return std::max({sizeof(AttackBehavior), sizeof(FollowBehavior), sizeof(StalkBehavior)});
}

DeathBallBehavior* BehaviorPool::CreateBehavior(int32_t kind, Object* owner) {
    // Checked before Allocate, so a refused kind costs no block, and the switch's default case can
    // only mean Stalk.
    if (kind < DeathBallBehavior::Kind::Attack || kind > DeathBallBehavior::Kind::Stalk) return nullptr;
    void* block = m_pool.Allocate();
    DeathBallBehavior* behavior = nullptr;
    switch (kind) {
        case DeathBallBehavior::Kind::Attack: behavior = new (block) AttackBehavior(owner); break;
        case DeathBallBehavior::Kind::Follow: behavior = new (block) FollowBehavior(owner); break;
        default: behavior = new (block) StalkBehavior(owner); break;
    }
    m_lent.insert(behavior);
    return behavior;
}

void BehaviorPool::ReleaseBehavior(Object* owner) {
    auto* ball = dynamic_cast<DeathBall*>(owner);
    if (ball == nullptr) return;
    // The ball's m_behavior is not changed here; the caller must replace it before the ball uses
    // it again.
    Release(ball->m_behavior);
}

void BehaviorPool::Release(DeathBallBehavior* behavior) {
    if (behavior == nullptr) return;
    auto found = m_lent.find(behavior);
    if (found == m_lent.end()) {
        ConsoleLine("BehaviorPool", "a behaviour that is not lent out was given back; it is left alone");
        return;
    }
    m_lent.erase(found);
    behavior->~DeathBallBehavior();
    m_pool.Release(behavior);
}

void BehaviorPool::ReleaseAll() {
    // Calling Release here would erase from the set while the loop walks it, so the set is cleared
    // afterwards.
    for (DeathBallBehavior* behavior : m_lent) {
        behavior->~DeathBallBehavior();
        m_pool.Release(behavior);
    }
    m_lent.clear();
}
