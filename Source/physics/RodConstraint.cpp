#include "physics/RodConstraint.h"

#include <cmath>

#include "physics/RigidBody.h"

namespace {

Vector3 AnchoredPoint(const RigidBody& body, const Vector3* anchor) {
    Vector3 point = body.m_position.Xyz();
    if (anchor != nullptr) point += *anchor;
    return point;
}

}  // namespace

void RodConstraint::Init(RigidBody* a, RigidBody* b, Vector3* anchorA, Vector3* anchorB, float restLength) {
    m_bodyA = a;
    m_bodyB = b;
    a->m_rodMember = 1;
    b->m_rodMember = 1;
    m_anchorA = anchorA;
    m_anchorB = anchorB;
    m_restLength = restLength;
    if (restLength == 0.0f) {
        Vector3 d = AnchoredPoint(*a, anchorA) - AnchoredPoint(*b, anchorB);
        m_restLength = std::sqrt(d.x * d.x + d.y * d.y);
    }
}

bool RodConstraint::Names(const RigidBody* body) const {
    return body != nullptr && (m_bodyA.Get() == body || m_bodyB.Get() == body);
}

bool RodConstraint::LostABody() const {
    return (m_bodyA.GetHandle().slot != 0 && m_bodyA.Get() == nullptr) ||
           (m_bodyB.GetHandle().slot != 0 && m_bodyB.Get() == nullptr);
}

bool RodConstraint::Solve(float dt, int) {
    // Both references read from one look-up of the table: this runs for every
    // rod at every constraint pass.
    const SlotTable& table = ObjectReferenceTable();
    auto* bodyA = static_cast<RigidBody*>(static_cast<Object*>(table.Resolve(m_bodyA.GetHandle())));
    auto* bodyB = static_cast<RigidBody*>(static_cast<Object*>(table.Resolve(m_bodyB.GetHandle())));
    // A rod that lost a body has nothing to hold; Physics unlists it when it
    // hears of the kill.
    if (bodyA == nullptr || bodyB == nullptr) return true;
    RigidBody& a = *bodyA;
    RigidBody& b = *bodyB;
    Vector3 d = AnchoredPoint(a, m_anchorA) - AnchoredPoint(b, m_anchorB);
    float length = d.Length();
    Vector3 n = d.Normalized();
    Vector3 oldA = a.m_position.Xyz();
    Vector3 oldB = b.m_position.Xyz();

    // Two immovable bodies: there is nothing to share the correction between.
    float inverseMassSum = b.m_inverseMass + a.m_inverseMass;
    if (inverseMassSum == 0.0f) return true;
    float k = (length - m_restLength) / inverseMassSum;
    Vector3 moveB = n * (b.m_inverseMass * k);
    Vector3 moveA = -n * (a.m_inverseMass * k);
    b.Translate(moveB.x, moveB.y, moveB.z);
    a.Translate(moveA.x, moveA.y, moveA.z);

    if (dt != 0.0f) {
        Vector3 movedA = a.m_position.Xyz() - oldA;
        Vector3 movedB = b.m_position.Xyz() - oldB;
        a.m_velocity += Vector3(movedA.x / dt, movedA.y / dt, movedA.z / dt);
        b.m_velocity += Vector3(movedB.x / dt, movedB.y / dt, movedB.z / dt);
    }
    return true;
}
