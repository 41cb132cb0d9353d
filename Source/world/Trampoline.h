#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "objects/Interactable.h"
#include "objects/ObjectType.h"

// A solid pad that throws back what lands on it along its own up vector,
// then squashes and springs in a decaying wobble as large as the player's
// speed. The frog is relaunched through its launch, with a spin.
class Trampoline : public Interactable {
public:
    explicit Trampoline(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::Trampoline;
        SetFlag(ObjectFlags::Solid, true);
    }

    void Update(float dt) override;
    void Reset() override;
    void CopyTo(Object* clone) override;

    // The speed the pad throws back at: its first shape's restitution times
    // TrampolineForce.
    float ThrowSpeed() const;

    bool m_bouncing = false;
    float m_bounceAmplitude = 0.0f;
    float m_bounceFrequency = 0.0f;
    float m_bounceDamping = 0.0f;
    float m_trampolineForce = 0.0f;
    float m_boingTime = 0.0f;
    float m_restHalfHeight = 0.0f;
    Vector3 m_restPosition{};

private:
    void EndWobble();
    void Wobble();
    void Throw();
};
