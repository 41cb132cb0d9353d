#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "objects/ObjectType.h"
#include "world/Pole.h"

// A cannon: the frog that reaches it is launched along the cannon's up
// vector turned a right angle (or, with OnTrigger, held inside until the
// trigger fires it); the cannon wobbles and plays "FrogCannonLaunch".
class LaunchPole : public Pole {
public:
    explicit LaunchPole(GameEngine& engine) : Pole(engine) {
        m_type = ObjectType::LaunchPole;
    }

    void Init() override;
    void Update(float dt) override;
    void Reset() override;
    void CopyTo(Object* clone) override;
    void OnGrabbed() override;

    void StartLaunchAnimation();
    // The frog was launched: no launch again until it has left, and no
    // lock-on on the cannon for a few frames.
    void MarkLaunched();

    bool m_wobbling = false;
    float m_force = 0.0f;
    float m_wobbleTime = 0.0f;
    float m_animFrequency = 30.0f;
    float m_animAmplitude = 0.2f;
    float m_animDamping = -0.1f;
    float m_previousWobble = 0.0f;
    int32_t m_signChanges = 0;
    bool m_launched = false;
    bool m_onTrigger = false;
    // The size the wobble started from, put back when it ends.
    Vector3 m_restScale{};

private:
    void EndWobble();
};
