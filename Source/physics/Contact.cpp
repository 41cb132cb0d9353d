/*
 * Moves the bodies of a contact out of each other and settles their velocities, passing part of a
 * velocity change on to bodies joined by rods. bodyA must be set, while a null bodyB stands for
 * something that takes no movement or velocity. The normal points toward A: A is pushed along it
 * and B against it.
 */
#include "physics/Contact.h"

#include <cmath>

#include "physics/ContactResolver.h"
#include "physics/RigidBody.h"

namespace {

// Part of a velocity change passed up a rod to a partner above the body.
constexpr float kRodTransfer = 1.2f;

}  // namespace

// Negative while the bodies close on each other along the normal.
float Contact::SeparatingVelocity() const {
    Vector3 relative = bodyA->m_velocity;
    if (bodyB != nullptr) relative -= bodyB->m_velocity;
    return relative.Dot(normal);
}

float Contact::TotalInverseMass() const {
    float total = bodyA->m_inverseMass;
    if (bodyB != nullptr) total += bodyB->m_inverseMass;
    return total;
}

void Contact::ResolveInterpenetration() {
    if (TotalInverseMass() <= 0.0f) return;
    // A resting overlap moves the upper body alone; two bodies keep a hair
    // of their overlap.
    const bool rest = penetration <= kRestingPenetration;
    const float inverseA = rest && resting == RestingSide::A ? 0.0f : bodyA->m_inverseMass;
    const float inverseB = bodyB == nullptr || (rest && resting == RestingSide::B) ? 0.0f : bodyB->m_inverseMass;
    const float kept = bodyB != nullptr ? ContactResolver::kKeptOverlap : 0.0f;
    // Each body moves by its part of the inverse mass: with 1 for A and 3 for B, A takes a quarter
    // of the distance and B three quarters.
    const float share = (penetration - kept) / (inverseA + inverseB);
    movementA = normal * (share * inverseA);
    if (bodyB != nullptr) movementB = normal * (share * -inverseB);
    bodyA->Translate(movementA.x, movementA.y, movementA.z);
    if (bodyB != nullptr) bodyB->Translate(movementB.x, movementB.y, movementB.z);
}

void Contact::ResolveVelocity(float dt) {
    Vector3 zeroVelocity;
    Vector3 zeroAcceleration;
    // Adding -0.0 leaves every float as it was, even -0.0, which +0.0 would turn into +0.0.
    const VelocityView b = bodyB != nullptr
                               ? VelocityView{bodyB->m_velocity, bodyB->m_acceleration, bodyB->m_inverseMass}
                               : VelocityView{zeroVelocity, zeroAcceleration, -0.0f};
    if (resting != RestingSide::Neither && bodyB != nullptr) {
        ResolveRestingVelocity(normal, restitution, friction,
                               {bodyA->m_velocity, bodyA->m_acceleration, bodyA->m_inverseMass}, b, resting, dt);
        // Rod partners get nothing from a resting pair.
        return;
    }
    VelocityChange change;
    if (!ResolveVelocityUpToFriction(normal, restitution, friction,
                                     {bodyA->m_velocity, bodyA->m_acceleration, bodyA->m_inverseMass}, b, dt, change)) {
        return;
    }
    const Vector3& impulse = change.impulse;
    const Vector3& changeA = change.changeA;
    const float deltaVelocity = change.deltaVelocity;

    for (RigidBody* partner : bodyA->m_rodPartners) {
        if (partner == nullptr) continue;
        // A partner level with A or below it is passed over, so the offset normalized next is
        // never zero.
        if (partner->m_position.y - bodyA->m_position.y <= 0.0f) continue;
        Vector3 u = (partner->m_position.Xyz() - bodyA->m_position.Xyz()).Normalized();
        // Only the part along the rod is passed: for a partner straight above and a change of (3,
        // 2, 0), it gains 1.2 x 2 = 2.4 upward.
        partner->m_velocity += u * (kRodTransfer * u.Dot(changeA));
    }

    if (bodyB == nullptr) return;
    bodyB->m_velocity += impulse * -bodyB->m_inverseMass;
    for (RigidBody* partner : bodyB->m_rodPartners) {
        if (partner == nullptr) continue;
        float pairInverseMass = partner->m_inverseMass + bodyB->m_inverseMass;
        Vector3 offset = partner->m_position.Xyz() - bodyB->m_position.Xyz();
        // Two immovable masses would divide by zero, and bodies at the same point give the rod no
        // direction.
        if (pairInverseMass == 0.0f || offset == Vector3()) continue;
        Vector3 u = offset.Normalized();
        Vector3 w = normal * (deltaVelocity / pairInverseMass * partner->m_inverseMass);
        partner->m_velocity += u * u.Dot(w);
    }
}
