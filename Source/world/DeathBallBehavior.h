#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"

class Object;

// What a death ball does about the player: attack (1), follow (2) or stalk
// (3). The ball holds one at a time, borrowed from the game logic's pool;
// the globals file tunes its values.
class DeathBallBehavior {
public:
    struct Kind {
        enum : int32_t { Attack = 1, Follow = 2, Stalk = 3 };
    };

    DeathBallBehavior(int32_t kind, Object* owner) : m_owner(owner), m_kind(kind) {}
    DeathBallBehavior(const DeathBallBehavior&) = delete;
    DeathBallBehavior& operator=(const DeathBallBehavior&) = delete;
    virtual ~DeathBallBehavior() = default;

    int32_t GetType() const { return m_kind; }

    ObjectPtr<Object> m_owner;
    uint8_t m_engaged = 0;
    uint8_t m_goingHome = 0;
    uint8_t m_atHome = 1;
    Vector3 m_home{};
    Vector3 m_homeDirection{};

    float m_attackRadius = 0.0f;
    // The speed of the attack and follow behaviours, the force of the stalk.
    float m_speedOrForce = 0.0f;
    float m_prepareTime = 0.0f;
    float m_rumbleAngle = 0.0f;
    float m_rumbleFrequency = 0.0f;

private:
    int32_t m_kind;
};

class AttackBehavior : public DeathBallBehavior {
public:
    explicit AttackBehavior(Object* owner) : DeathBallBehavior(Kind::Attack, owner) {}
};

class FollowBehavior : public DeathBallBehavior {
public:
    explicit FollowBehavior(Object* owner) : DeathBallBehavior(Kind::Follow, owner) {}
};

class StalkBehavior : public DeathBallBehavior {
public:
    explicit StalkBehavior(Object* owner) : DeathBallBehavior(Kind::Stalk, owner) {}
};
