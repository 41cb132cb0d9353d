/*
 * Throws whatever lands on the pad along its up vector and lets the pad wobble afterwards. Update
 * first advances a running wobble, then Throw starts a new bounce once the contacts no longer move
 * into the pad. Throw stores the rest size and position, Wobble works from them, and EndWobble
 * restores them. A snake or frog that landed gets a further launch of its own.
 */
#include "world/Trampoline.h"

#include <cmath>

#include "characters/Character.h"
#include "characters/Frog.h"
#include "characters/Snake.h"
#include "physics/Rope.h"

#include <SDL.h>
#include <cstdlib>
#include "physics/Shape.h"
#include "rendering/MeshRenderable.h"

namespace {

constexpr float kStep = 0.016f;

}  // namespace

float Trampoline::ThrowSpeed() const {
    const float restitution = m_shapes.empty() ? 0.0f : m_shapes.front()->m_restitution;
    // A restitution of 0.5 and a force of 1200 give a speed of 600; a pad without shapes throws at
    // 0.
    return restitution * m_trampolineForce;
}

void Trampoline::EndWobble() {
    m_bouncing = false;
    SetSize(m_scale.x, m_restHalfHeight, m_scale.z);
    SetPosition(m_restPosition.x, m_restPosition.y, m_restPosition.z, 0.0f);
}

void Trampoline::Wobble() {
    const float decay = std::exp(-m_bounceDamping * m_boingTime);
    const Character* player = GetPlayer();
    const float v = player != nullptr ? player->LeadBody().m_previousVelocity.Length() : 0.0f;
    // A damped sine that grows with the player's previous speed. Negative values stretch the pad
    // above its rest height.
    float squash = std::sin(m_bounceFrequency * m_boingTime) * (v / 100.0f * m_bounceAmplitude * decay);
    if (squash > m_restHalfHeight) squash = m_restHalfHeight - 0.5f;
    const MeshRenderable* mesh = GetMeshRenderable();
    const float meshHeight = mesh != nullptr ? mesh->GetMeshHeight() : 0.0f;
    SetSize(m_scale.x, m_restHalfHeight - squash, m_scale.z);
    // The pad's centre sinks by half the lost height, so its base stays put. A squash of 0.2 on a
    // mesh 100 high takes off 20 and moves the centre by 10.
    const Vector3 at = m_restPosition - m_up.Xyz() * (squash * meshHeight * 0.5f);
    SetPosition(at.x, at.y, at.z, 0.0f);
    // The wobble ends when the decay reaches 0.05. With a damping of 3 that is at about 1 second.
    if (m_boingTime != 0.0f && decay >= -0.05f && decay <= 0.05f) EndWobble();
    // Advances by a fixed step, not by the frame's dt.
    m_boingTime += kStep;
}

void Trampoline::Throw() {
    // The bounce waits until the collision response has turned every
    // contact around.
    const Vector3 up = m_up.Xyz();
    // One contact still heading into the pad puts off the whole throw; a later Update tries again.
    for (const Shape* shape : m_solidContacts) {
        if (shape != nullptr && shape->m_owner != nullptr && shape->m_owner->m_velocity.Dot(up) < 0.0f) return;
    }
    // The rest size and position are read just below, so a wobble still running must end first, or
    // a squashed pad would be taken as the rest state.
    if (m_bouncing) EndWobble();
    m_bouncing = true;
    m_boingTime = 0.0f;
    m_restHalfHeight = m_scale.y;
    m_restPosition = m_position.Xyz();

    const float speed = ThrowSpeed();
    Character* player = GetPlayer();
    bool playerLanded = false;
    Vector3 direction;
    for (const Shape* shape : m_solidContacts) {
        RigidBody* body = shape != nullptr ? shape->m_owner : nullptr;
        if (body == nullptr || body->IsDead()) continue;
        // A resting body has no direction to note.
        const float length = body->m_velocity.Length();
        // Noted before the velocity is overwritten, since the snake's rope is sent off along it.
        direction = length > 0.0f ? body->m_velocity * (1.0f / length) : Vector3();
        body->m_velocity = up * speed;
        // Contact through a body the player owns counts as the player landing.
        if (player != nullptr && (body == player || player->OwnsBody(body))) playerLanded = true;
    }
    // Only a player among the pad's contacts is relaunched; a body landing
    // while the player is elsewhere leaves the player alone.
    if (!playerLanded) return;
    if (player->GetType() == ObjectType::Snake) {
        Rope* rope = static_cast<Snake*>(player)->GetRope();
        if (rope == nullptr || rope->LinkCount() == 0) return;
        rope->SetVelocity(direction.x * speed, direction.y * speed, direction.z * speed);
        std::srand(SDL_GetTicks());
        // The upper bound is included: 10 links give 11 kicks, each of force 200 at a random angle
        // in the x-y plane.
        for (uint32_t i = 0; i <= rope->LinkCount(); ++i) {
            const float angle = static_cast<float>(std::rand() % 360) * 0.017453292f;
            rope->GetMass(i)->AddForce(std::cos(angle) * 200.0f, std::sin(angle) * 200.0f, 0.0f);
        }
        return;
    }
    if (player->GetType() != ObjectType::Frog) return;
    auto* frog = static_cast<Frog*>(player);
    // An immovable frog has no mass to spin: no division by its zero
    // inverse mass.
    float spin = 0.0f;
    // At speed 600 and inverse mass 0.5: 600 / (0.5 * 0.016) is 75000, and over 150 gives a spin
    // of 500.
    if (frog->m_inverseMass > 0.0f) spin = frog->m_velocity.Length() / (frog->m_inverseMass * kStep) / 150.0f;
    frog->Launch(true, spin);
}

void Trampoline::Update(float dt) {
    Interactable::Update(dt);
    if (m_bouncing) Wobble();
    if (m_touched != 0 && !m_solidContacts.empty()) Throw();
}

void Trampoline::Reset() {
    Interactable::Reset();
    // A pad reset in mid-bounce would otherwise keep its squashed size.
    if (m_bouncing) EndWobble();
}

void Trampoline::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    auto* pad = dynamic_cast<Trampoline*>(clone);
    if (pad == nullptr) return;
    // These settings go to the clone; the bounce timer and rest state are not passed on here.
    pad->m_bounceAmplitude = m_bounceAmplitude;
    pad->m_bounceFrequency = m_bounceFrequency;
    pad->m_bounceDamping = m_bounceDamping;
    pad->m_trampolineForce = m_trampolineForce;
}
