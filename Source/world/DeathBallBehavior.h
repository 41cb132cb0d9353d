#pragma once

#include <cstdint>

// What a death ball does about the player: attack (1), follow (2) or stalk
// (3). The ball owns one at a time; the globals file tunes its values.
class DeathBallBehavior {
public:
    struct Kind {
        enum : int32_t { Attack = 1, Follow = 2, Stalk = 3 };
    };

    explicit DeathBallBehavior(int32_t kind) : m_kind(kind) {}
    virtual ~DeathBallBehavior() = default;

    int32_t GetType() const { return m_kind; }

    float m_attackRadius = 0.0f;
    // The speed of the attack and follow behaviours, the force of the stalk.
    float m_speedOrForce = 0.0f;
    float m_prepareTime = 0.0f;
    float m_rumbleAngle = 0.0f;
    float m_rumbleFrequency = 0.0f;

private:
    int32_t m_kind;
};
