#pragma once

#include "engine/Vector3.h"

class RigidBody;

// One solid touch found by the collision pass; it lives until the resolver
// empties the contact list at the end of the same step.
struct Contact {
    // The moving party, pushed along the normal.
    RigidBody* bodyA = nullptr;
    // The other party when the contact may move it; null for static bodies
    // and for lines, polygon edges and boxes.
    RigidBody* bodyB = nullptr;
    // What the latest position resolution of this contact moved each body by.
    Vector3 movementA;
    Vector3 movementB;
    float restitution = 0.0f;
    float friction = 0.0f;
    float penetration = 0.0f;
    Vector3 normal;

    // (A's velocity - B's velocity) . normal; A's alone when B is null.
    float SeparatingVelocity() const;
    // The sum of the inverse masses of the bodies the contact can move.
    float TotalInverseMass() const;
    void ResolveInterpenetration();
    void ResolveVelocity(float dt);
};
