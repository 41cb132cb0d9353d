#include "physics/ForceRegistry.h"

#include <algorithm>

#include "physics/ForceGenerator.h"
#include "physics/RigidBody.h"

void ForceRegistry::AddForceRegistration(RigidBody* body, ForceGenerator* generator) {
    for (const ForceRegistration& r : m_registrations) {
        if (r.body == body && r.generator == generator) return;
    }
    m_registrations.push_back({body, generator});
}

void ForceRegistry::RemoveForceRegistration(RigidBody* body, ForceGenerator* generator) {
    auto found = std::find_if(m_registrations.begin(), m_registrations.end(), [&](const ForceRegistration& r) {
        return r.body == body && r.generator == generator;
    });
    if (found != m_registrations.end()) m_registrations.erase(found);
}

void ForceRegistry::RemoveBody(const RigidBody* body) {
    std::erase_if(m_registrations, [&](const ForceRegistration& r) { return r.body == body; });
}

void ForceRegistry::RemoveGenerator(const ForceGenerator* generator) {
    std::erase_if(m_registrations, [&](const ForceRegistration& r) { return r.generator == generator; });
}

void ForceRegistry::UpdateForces(float dt) {
    // Index walk: a generator may not change the registry, but a walk by index
    // stays valid if one ever does.
    for (std::size_t i = 0; i < m_registrations.size(); ++i) {
        ForceRegistration r = m_registrations[i];
        if (!r.body->HasFlag(ObjectFlags::Active) || r.body->HasFlag(ObjectFlags::Culled)) continue;
        if (r.body->IsDead()) continue;
        r.generator->UpdateForce(*r.body, dt);
    }
}
