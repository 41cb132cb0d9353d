#pragma once

#include "engine/BlockPool.h"
#include "objects/Object.h"

class RigidBody;
class RodConstraint;

// An object that holds one rod constraint between two bodies and registers it
// with Physics (MsgAddRod, MsgRemoveRod), which then reads the constraint and
// the two bodies from here. Created hidden and inactive, without a constraint.
class Rod : public Object {
public:
    explicit Rod(GameEngine& engine);
    ~Rod() override;

    // The rod's own store of constraints; it uses one element at a time.
    BlockPool m_constraintPool;
    RodConstraint* m_constraint = nullptr;
    RigidBody* m_bodyA = nullptr;
    RigidBody* m_bodyB = nullptr;
};
