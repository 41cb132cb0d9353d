/*
 * Builds and runs one link: two masses held apart by a rod, each missing piece made by
 * broadcasting a creation message and reading the object back from it. Build fills the three
 * pointers; the visibility, activity and destruction methods then pass their call on to whichever
 * of them still read non-null. A link that was never built, or whose neighbour has died, therefore
 * just has less to forward to.
 */
#include "physics/RopeComponent.h"

#include "objects/ObjectType.h"
#include "physics/RigidBody.h"
#include "physics/Rod.h"

RopeComponent::RopeComponent(GameEngine& engine) : Object(engine) {
    m_type = ObjectType::RopeComponent;
    SetFlag(ObjectFlags::Visible | ObjectFlags::Active, false);
}

void RopeComponent::OnDestroy() {
    // The rod unregisters itself as it dies; a second removal here would
    // unlink a partner entry of another rod between the same bodies.
    if (Rod* rod = m_rod.Get()) rod->Kill();
    m_rod.Reset();
    if (RigidBody* end = m_endMass.Get()) end->Kill();
    m_endMass.Reset();
}

void RopeComponent::SetVisible(bool visible) {
    Object::SetVisible(visible);
    if (Rod* rod = m_rod.Get()) rod->SetVisible(visible);
    if (RigidBody* start = m_startMass.Get()) start->SetVisible(visible);
    if (RigidBody* end = m_endMass.Get()) end->SetVisible(visible);
}

void RopeComponent::SetActive(bool active) {
    Object::SetActive(active);
    if (Rod* rod = m_rod.Get()) rod->SetActive(active);
    if (RigidBody* start = m_startMass.Get()) start->SetActive(active);
    if (RigidBody* end = m_endMass.Get()) end->SetActive(active);
}

// Answers null when the message comes back without a RigidBody, so Init runs only on a real one
// and callers must check.
RigidBody* RopeComponent::NewMass() {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Mass;
    Broadcast(create);
    auto* mass = dynamic_cast<RigidBody*>(create.object);
    if (mass != nullptr) mass->Init();
    return mass;
}

void RopeComponent::Build(RigidBody* start, RigidBody* end, float length, const Vector4& position,
                          const Vector4& direction) {
    // Replaces the whole flag word directly, so nothing is forwarded to the rod or the masses as
    // SetVisible and SetActive would do.
    m_flags = ObjectFlags::Visible | ObjectFlags::Active;
    RigidBody* startMass = start;
    // The position matters only for a mass made here; a given start stays where it is.
    if (startMass == nullptr && (startMass = NewMass()) != nullptr) {
        startMass->SetPosition(position.x, position.y, position.z, position.w);
        startMass->SetWidth(kMassSize);
        startMass->SetHeight(kMassSize);
    }
    m_startMass = startMass;
    RigidBody* endMass = end;
    if (endMass == nullptr && (endMass = NewMass()) != nullptr) {
        endMass->SetWidth(kMassSize);
        endMass->SetHeight(kMassSize);
    }
    // Stored before the null check, so an end mass is still killed by OnDestroy when the start
    // could not be made.
    m_endMass = endMass;
    if (startMass == nullptr || endMass == nullptr) return;

    const Vector4& from = startMass->m_position;
    const Vector3& anchor = startMass->m_rodAnchor;
    // A given end mass is moved too. With the start at x 10, anchor x 2, direction x 1 and length
    // 5, the end lands at x 17; w has no anchor part.
    endMass->SetPosition(from.x + anchor.x + direction.x * length, from.y + anchor.y + direction.y * length,
                         from.z + anchor.z + direction.z * length, from.w + direction.w * length);

    Rod* rod = m_rod.Get();
    // Building again reuses the rod the link already has.
    if (rod == nullptr) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::Rod;
        Broadcast(create);
        rod = dynamic_cast<Rod*>(create.object);
        m_rod = rod;
    }
    if (rod != nullptr) rod->Attach(startMass, endMass, 0.0f);
}

void RopeComponent::DetachRod() {
    // Switched off, the rod is unregistered once and knows it.
    if (Rod* rod = m_rod.Get()) rod->SetActive(false);
}
