#pragma once

#include <cmath>
#include <cstdint>

#include "engine/Vector3.h"

class RigidBody;

// What a velocity resolution reads and changes of a body: a body's own
// fields, or a pass's copies of them. A missing second body is one of zero
// velocity and acceleration and an inverse mass of -0, which leaves every
// sum as the one without it (v - (+0) is v, m + (-0) is m, -0 included).
struct VelocityView {
    Vector3& velocity;
    Vector3& acceleration;
    float inverseMass;
};

// The velocity change of a resolution.
struct VelocityChange {
    Vector3 impulse;
    Vector3 changeA;
    float deltaVelocity;
};

// A contact's velocity resolution up to A's friction: the bounce less what
// the accelerations alone would build up in one step (a resting contact),
// the impulse split by inverse mass, A's share of it, then friction slowing
// A by how much its motion runs along the surface. B's share is the
// caller's to add (-impulse * B's inverse mass), after whatever it does
// with A's. False when the bodies separate already or nothing can move.
inline bool ResolveVelocityUpToFriction(const Vector3& normal, float restitution, float friction, VelocityView a,
                                        VelocityView b, float dt, VelocityChange& change) {
    Vector3 relative = a.velocity;
    relative -= b.velocity;
    const float separating = relative.Dot(normal);
    if (separating > 0.0f) return false;
    float newSeparating = -separating * restitution;

    Vector3 acceleration = a.acceleration;
    acceleration -= b.acceleration;
    const float accelerationSeparating = acceleration.Dot(normal) * dt;
    if (accelerationSeparating < 0.0f) {
        newSeparating += restitution * accelerationSeparating;
        if (newSeparating < 0.0f) newSeparating = 0.0f;
        a.acceleration.x = 0.0f;
        a.acceleration.y = 0.0f;
        // A missing body's stay +0.
        b.acceleration.x = 0.0f;
        b.acceleration.y = 0.0f;
    }

    change.deltaVelocity = newSeparating - separating;
    const float total = a.inverseMass + b.inverseMass;
    if (total <= 0.0f) return false;
    change.impulse = normal * (change.deltaVelocity / total);
    change.changeA = change.impulse * a.inverseMass;
    a.velocity += change.changeA;

    if (friction != 0.0f && !(a.velocity == Vector3())) {
        Vector3 tangent(normal.y, -normal.x, normal.z);
        float along = std::fabs(a.velocity.Normalized().Dot(tangent));
        a.velocity -= a.velocity * (friction * along);
    }
    return true;
}

// Which body of a contact rests on something: the lower of the two, when a
// contact of its own holds it up. A resting push between the two moves the
// upper body alone; the lower one passes it on to what it rests on, so a
// pile holds its weight at once instead of handing it down body by body.
enum class RestingSide : uint8_t { Neither, A, B };

// A contact's normal must rise more steeply than this for the contact to
// hold its upper body up.
constexpr float kSupportSlope = 0.3f;
// A resting push in the position pass is an overlap no deeper than this.
constexpr float kRestingPenetration = 0.1f;

// A velocity resolution where one side rests on something: the other body
// takes the push alone, unless that would speed it up (the resting body
// moving into it), when the two share it as any two bodies do. Applies B's
// share of the impulse too.
inline void ResolveRestingVelocity(const Vector3& normal, float restitution, float friction, VelocityView a,
                                   VelocityView b, RestingSide resting, float dt) {
    const Vector3& upper = resting == RestingSide::A ? b.velocity : a.velocity;
    const Vector3 keptVelocityA = a.velocity;
    const Vector3 keptAccelerationA = a.acceleration;
    const Vector3 keptVelocityB = b.velocity;
    const Vector3 keptAccelerationB = b.acceleration;
    const float speedSquared = upper.Dot(upper);
    const float inverseA = resting == RestingSide::A ? 0.0f : a.inverseMass;
    const float inverseB = resting == RestingSide::B ? 0.0f : b.inverseMass;
    VelocityChange change;
    if (ResolveVelocityUpToFriction(normal, restitution, friction, {a.velocity, a.acceleration, inverseA},
                                    {b.velocity, b.acceleration, inverseB}, dt, change)) {
        b.velocity += change.impulse * -inverseB;
    }
    if (upper.Dot(upper) <= speedSquared) return;
    a.velocity = keptVelocityA;
    a.acceleration = keptAccelerationA;
    b.velocity = keptVelocityB;
    b.acceleration = keptAccelerationB;
    if (ResolveVelocityUpToFriction(normal, restitution, friction, a, b, dt, change)) {
        b.velocity += change.impulse * -b.inverseMass;
    }
}

// Two holds on one body, each pushing it alone, may stand so close to
// parallel that meeting both at once takes pushes far beyond the speeds
// involved; the body then keeps the one resolution.
constexpr float kHoldSpread = 0.2f;

// A body pushed alone by a resolution (off a body that rests on something)
// that still closes on a second such hold of its own: it is given the
// velocity that meets both holds at once, the first as the resolution left it
// and the second with no closing speed, when both come out pushing and it is
// no faster for it. Taken one after the other, each hold pushes the body
// along the other's surface, and a body on two others never comes to rest.
// before: the body's velocity before the resolution; velocity: after it.
// Each hold is its normal toward the body and the velocity of its other side.
inline void HoldOnTwoSupports(const Vector3& before, Vector3& velocity, const Vector3& firstNormal,
                              const Vector3& firstOther, const Vector3& secondNormal, const Vector3& secondOther) {
    const float c = firstNormal.Dot(secondNormal);
    const float spread = 1.0f - c * c;
    if (!(spread > kHoldSpread)) return;
    Vector3 relative = velocity;
    relative -= firstOther;
    const float wantFirst = relative.Dot(firstNormal);
    relative = before;
    relative -= firstOther;
    const float needFirst = wantFirst - relative.Dot(firstNormal);
    relative = before;
    relative -= secondOther;
    const float needSecond = -relative.Dot(secondNormal);
    const float pushFirst = (needFirst - c * needSecond) / spread;
    const float pushSecond = (needSecond - c * needFirst) / spread;
    if (!(pushFirst >= 0.0f && pushSecond >= 0.0f)) return;
    Vector3 held = before;
    held += firstNormal * pushFirst;
    held += secondNormal * pushSecond;
    // Never faster than the one resolution left it: two holds closing on a
    // body from nearly opposite sides would squeeze it out at a speed no
    // push gave it.
    if (!(held.Dot(held) <= velocity.Dot(velocity))) return;
    velocity = held;
}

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
    // Set by the resolver from the whole list before its passes.
    RestingSide resting = RestingSide::Neither;
    // False for a touch without depth of a body that does not move into the
    // surface: the resolver holds the body with it, but the bodies' contact
    // lists and flags do not show it.
    bool felt = true;

    // (A's velocity - B's velocity) . normal; A's alone when B is null.
    float SeparatingVelocity() const;
    // The sum of the inverse masses of the bodies the contact can move.
    float TotalInverseMass() const;
    void ResolveInterpenetration();
    void ResolveVelocity(float dt);
};
