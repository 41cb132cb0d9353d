/*
 * Joins two bodies with a constraint that the rod keeps in its own pool, and announces it by
 * message when it is attached, switched on, switched off or destroyed. The Active flag doubles as
 * the record of being registered, so the code tests it before sending a removal. Attach replaces
 * an earlier constraint in a fixed order: removal message, free, new constraint, new bodies, add
 * message.
 */
#include "physics/Rod.h"

#include <cstdio>
#include <new>

#include "engine/Console.h"
#include "objects/ObjectType.h"
#include "physics/DebugShapes.h"
#include "physics/RigidBody.h"
#include "physics/RodConstraint.h"

Rod::Rod(GameEngine& engine) : Object(engine), m_constraintPool(sizeof(RodConstraint), 128) {
    m_type = ObjectType::Rod;
    SetFlag(ObjectFlags::Visible | ObjectFlags::Active, false);
}

Rod::~Rod() {
    FreeConstraint();
    m_constraintPool.FreeAll();
}

void Rod::FreeConstraint() {
    if (m_constraint == nullptr) return;
    // The constraint was made by placement new, so its destructor is called by hand before the
    // block goes back to the pool.
    m_constraint->~RodConstraint();
    m_constraintPool.Release(m_constraint);
    m_constraint = nullptr;
}

void Rod::SendRod(MessageId id) {
    if (id == MsgAddRod) {
        auto add = MakeMessage<MsgAddRod>();
        add.rod = this;
        Broadcast(add);
    } else {
        auto remove = MakeMessage<MsgRemoveRod>();
        remove.rod = this;
        Broadcast(remove);
    }
}

void Rod::DebugDraw(Graphics& graphics) {
    RigidBody* bodyA = m_bodyA.Get();
    RigidBody* bodyB = m_bodyB.Get();
    if (bodyA == nullptr || bodyB == nullptr) return;
    Vector3 a = bodyA->m_position.Xyz() + bodyA->m_rodAnchor;
    Vector3 b = bodyB->m_position.Xyz() + bodyB->m_rodAnchor;
    DebugShapes::Line(graphics, b, a, kDebugLineWidth, Vector4(1.0f, 1.0f, 1.0f, 1.0f));
}

void Rod::OnDestroy() {
    if (m_constraint == nullptr) return;
    // A rod switched off is not registered: removing it again would unlink a
    // partner entry that another rod between the same bodies still holds.
    if (HasFlag(ObjectFlags::Active)) SendRod(MsgRemoveRod);
    FreeConstraint();
}

void Rod::SetActive(bool active) {
    if (HasFlag(ObjectFlags::Active) == active) return;
    SetFlag(ObjectFlags::Active, active);
    SendRod(active ? MsgAddRod : MsgRemoveRod);
}

void Rod::Attach(RigidBody* a, RigidBody* b, float restLength) {
    if (a == nullptr || b == nullptr) {
        ConsoleLine("Rod", "A rod was not attached: one of its two bodies is missing");
        return;
    }
    // Read before the next line switches the flag on; afterwards a rod that had been switched off
    // would look registered and send a removal.
    bool registered = HasFlag(ObjectFlags::Active);
    m_flags |= ObjectFlags::Visible | ObjectFlags::Active;
    if (m_constraint != nullptr) {
        // Physics forgets the constraint and unlinks the former pair first.
        if (registered) SendRod(MsgRemoveRod);
        FreeConstraint();
    }
    m_constraint = new (m_constraintPool.Allocate()) RodConstraint();
    m_constraint->m_passLimit = RodConstraint::kDefaultPassLimit;
    // The constraint gets pointers to the bodies' anchors, not copies, so a later change of an
    // anchor takes effect at the next solve.
    m_constraint->Init(a, b, &a->m_rodAnchor, &b->m_rodAnchor, restLength);
    m_bodyA = a;
    m_bodyB = b;
    // Sent last, because the receiver reads the constraint and both bodies from the rod.
    SendRod(MsgAddRod);
}
