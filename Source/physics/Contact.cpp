#include "physics/Contact.h"

#include <cmath>

#include "physics/RigidBody.h"

namespace {

// Part of a velocity change passed up a rod to a partner above the body.
constexpr float kRodTransfer = 1.2f;

}  // namespace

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
    float total = TotalInverseMass();
    if (total <= 0.0f) return;
    float share = penetration / total;
    movementA = normal * (share * bodyA->m_inverseMass);
    if (bodyB != nullptr) movementB = normal * (share * -bodyB->m_inverseMass);
    bodyA->Translate(movementA.x, movementA.y, movementA.z);
    if (bodyB != nullptr) bodyB->Translate(movementB.x, movementB.y, movementB.z);
}

void Contact::ResolveVelocity(float dt) {
    float separating = SeparatingVelocity();
    if (separating > 0.0f) return;
    float newSeparating = -separating * restitution;

    // A resting contact: what the accelerations alone would build up in one
    // step is taken back out of the bounce.
    Vector3 acceleration = bodyA->m_acceleration;
    if (bodyB != nullptr) acceleration -= bodyB->m_acceleration;
    float accelerationSeparating = acceleration.Dot(normal) * dt;
    if (accelerationSeparating < 0.0f) {
        newSeparating += restitution * accelerationSeparating;
        if (newSeparating < 0.0f) newSeparating = 0.0f;
        bodyA->m_acceleration.x = 0.0f;
        bodyA->m_acceleration.y = 0.0f;
        if (bodyB != nullptr) {
            bodyB->m_acceleration.x = 0.0f;
            bodyB->m_acceleration.y = 0.0f;
        }
    }

    float deltaVelocity = newSeparating - separating;
    float total = TotalInverseMass();
    if (total <= 0.0f) return;
    Vector3 impulse = normal * (deltaVelocity / total);
    Vector3 changeA = impulse * bodyA->m_inverseMass;
    bodyA->m_velocity += changeA;

    // Friction slows only A, by how much its motion runs along the surface.
    if (friction != 0.0f && !(bodyA->m_velocity == Vector3())) {
        Vector3 tangent(normal.y, -normal.x, normal.z);
        float along = std::fabs(bodyA->m_velocity.Normalized().Dot(tangent));
        bodyA->m_velocity -= bodyA->m_velocity * (friction * along);
    }

    for (RigidBody* partner : bodyA->m_rodPartners) {
        if (partner == nullptr) continue;
        if (partner->m_position.y - bodyA->m_position.y <= 0.0f) continue;
        Vector3 u = (partner->m_position.Xyz() - bodyA->m_position.Xyz()).Normalized();
        partner->m_velocity += u * (kRodTransfer * u.Dot(changeA));
    }

    if (bodyB == nullptr) return;
    bodyB->m_velocity += impulse * -bodyB->m_inverseMass;
    for (RigidBody* partner : bodyB->m_rodPartners) {
        if (partner == nullptr) continue;
        float pairInverseMass = partner->m_inverseMass + bodyB->m_inverseMass;
        Vector3 offset = partner->m_position.Xyz() - bodyB->m_position.Xyz();
        if (pairInverseMass == 0.0f || offset == Vector3()) continue;
        Vector3 u = offset.Normalized();
        Vector3 w = normal * (deltaVelocity / pairInverseMass * partner->m_inverseMass);
        partner->m_velocity += u * u.Dot(w);
    }
}
