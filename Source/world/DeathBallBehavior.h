#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"

class Character;
class Object;
class RigidBody;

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
    // Copies the tuned values (the attack radius, the speed or force, the
    // preparation and the rumble) into a behaviour of the same kind and
    // answers it; one of another kind is left as it was.
    DeathBallBehavior& CopyTo(DeathBallBehavior& other) const;
    // One steering step of the kind; nothing without a ball or a player.
    virtual void Update(float dt) = 0;
    virtual void Reset();

    // The ball and the player it steers by; null when either is gone.
    RigidBody* Ball() const;
    Character* Player() const;
    // The player is within the attack radius (plus half its width) of p.
    bool PlayerWithin(const Vector3& p) const;
    void StartReturn();
    // Heads home at speed s; lands exactly on home once it passed it.
    void ReturnStep(float s);
    void ArriveHome();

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

// Rumbles, aims at half its preparation, dashes through the aim point,
// brakes and rumbles again while the player stays near home.
class AttackBehavior : public DeathBallBehavior {
public:
    explicit AttackBehavior(Object* owner);
    void Update(float dt) override;
    void Reset() override;
    void Engage();

    float m_prepareClock = 0.0f;
    Vector3 m_aimPoint{};
    Vector3 m_dashDirection{};
    uint8_t m_preparing = 0;
    uint8_t m_hasAimPoint = 0;
    uint8_t m_homeSaved = 0;
    // Below this speed a braking ball stops.
    static constexpr float kStopSpeed = 5.0f;
};

// Chases the player while the player stays near home.
class FollowBehavior : public DeathBallBehavior {
public:
    explicit FollowBehavior(Object* owner) : DeathBallBehavior(Kind::Follow, owner) {}
    void Update(float dt) override;
};

// Once engaged, pushes toward the player for good.
class StalkBehavior : public DeathBallBehavior {
public:
    explicit StalkBehavior(Object* owner) : DeathBallBehavior(Kind::Stalk, owner) {}
    void Update(float dt) override;
};
