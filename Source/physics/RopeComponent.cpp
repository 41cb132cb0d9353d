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
    if (m_rod != nullptr) {
        m_rod->Kill();
        m_rod = nullptr;
    }
    if (m_endMass != nullptr) {
        m_endMass->Kill();
        m_endMass = nullptr;
    }
}

void RopeComponent::SetVisible(bool visible) {
    Object::SetVisible(visible);
    if (m_rod != nullptr) m_rod->SetVisible(visible);
    if (m_startMass != nullptr) m_startMass->SetVisible(visible);
    if (m_endMass != nullptr) m_endMass->SetVisible(visible);
}

void RopeComponent::SetActive(bool active) {
    Object::SetActive(active);
    if (m_rod != nullptr) m_rod->SetActive(active);
    if (m_startMass != nullptr) m_startMass->SetActive(active);
    if (m_endMass != nullptr) m_endMass->SetActive(active);
}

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
    m_flags = ObjectFlags::Visible | ObjectFlags::Active;
    if (start != nullptr) {
        m_startMass = start;
    } else if ((m_startMass = NewMass()) != nullptr) {
        m_startMass->SetPosition(position.x, position.y, position.z, position.w);
        m_startMass->SetWidth(kMassSize);
        m_startMass->SetHeight(kMassSize);
    }
    if (end != nullptr) {
        m_endMass = end;
    } else if ((m_endMass = NewMass()) != nullptr) {
        m_endMass->SetWidth(kMassSize);
        m_endMass->SetHeight(kMassSize);
    }
    if (m_startMass == nullptr || m_endMass == nullptr) return;

    const Vector4& from = m_startMass->m_position;
    const Vector3& anchor = m_startMass->m_rodAnchor;
    m_endMass->SetPosition(from.x + anchor.x + direction.x * length, from.y + anchor.y + direction.y * length,
                           from.z + anchor.z + direction.z * length, from.w + direction.w * length);

    if (m_rod == nullptr) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::Rod;
        Broadcast(create);
        m_rod = dynamic_cast<Rod*>(create.object);
    }
    if (m_rod != nullptr) m_rod->Attach(m_startMass, m_endMass, 0.0f);
}

void RopeComponent::DetachRod() {
    // Switched off, the rod is unregistered once and knows it.
    if (m_rod != nullptr) m_rod->SetActive(false);
}
