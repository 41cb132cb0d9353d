#pragma once

#include <cstdint>

#include "engine/BlockPool.h"
#include "engine/CheckedPtr.h"
#include "objects/Object.h"

class RigidBody;
class RodConstraint;

// An object that holds one rod constraint between two bodies and registers it
// with Physics (MsgAddRod, MsgRemoveRod), which then reads the constraint and
// the two bodies from here. Created hidden and inactive, without a constraint.
// The rod owns its constraint; the bodies belong to whoever made them.
class Rod : public Object {
public:
    static constexpr float kDebugLineWidth = 2.0f;

    explicit Rod(GameEngine& engine);
    ~Rod() override;

    // A white line between the two anchored points.
    void DebugDraw(Graphics& graphics) override;
    // Unregisters and frees the constraint; a rod has no children to kill.
    void OnDestroy() override;
    // Registers the rod with Physics when it is switched on and unregisters
    // it when switched off, keeping its constraint and bodies; the state it
    // already has sends nothing.
    void SetActive(bool active) override;

    // (Re)attaches the rod between two bodies; a rest length of 0 takes the
    // bodies' current distance. Null bodies are refused.
    void Attach(RigidBody* a, RigidBody* b, float restLength);

    // The rod's own store of constraints; it uses one element at a time.
    BlockPool m_constraintPool;
    RodConstraint* m_constraint = nullptr;
    ObjectPtr<RigidBody> m_bodyA;
    ObjectPtr<RigidBody> m_bodyB;
    // Set by the rope it belongs to; drawing reads it.
    int32_t m_thickness = 0;

private:
    void SendRod(MessageId id);
    void FreeConstraint();
};
