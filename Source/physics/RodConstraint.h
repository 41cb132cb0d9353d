#pragma once

#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "physics/Constraint.h"

class RigidBody;

// Keeps two anchored points of two bodies at a fixed distance, moving each
// body in proportion to its inverse mass and adding each correction to its
// velocity.
class RodConstraint : public Constraint {
public:
    // A rest length of exactly 0 takes the anchored points' current distance
    // in x and y.
    void Init(RigidBody* a, RigidBody* b, Vector3* anchorA, Vector3* anchorB, float restLength);
    bool Solve(float dt, int pass) override;
    int32_t GetType() const override { return kType; }

    bool Names(const RigidBody* body) const;
    // A body of the rod was killed: the rod holds nothing any more.
    bool LostABody() const;

    static constexpr int32_t kType = 1;

    // The bodies' rod anchors, read at every pass.
    Vector3* m_anchorA = nullptr;
    Vector3* m_anchorB = nullptr;
    float m_restLength = 0.0f;
    // The anchors point into these bodies, so they are read only while both
    // bodies are there.
    ObjectPtr<RigidBody> m_bodyA;
    ObjectPtr<RigidBody> m_bodyB;
};
