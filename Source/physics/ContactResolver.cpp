#include "physics/ContactResolver.h"

#include "physics/RigidBody.h"

namespace {

// A contact that cannot move either body changes nothing, and a contact of a
// body killed during the step must not move it; neither is ever selected, so
// neither can take every iteration of a pass.
bool CanResolve(const Contact& contact) {
    if (contact.bodyA->IsDead()) return false;
    if (contact.bodyB != nullptr && contact.bodyB->IsDead()) return false;
    return contact.TotalInverseMass() > 0.0f;
}

}  // namespace

void ContactResolver::Resolve(std::vector<Contact>& contacts, float dt) {
    ResolveInterpenetrations(contacts);
    ResolveVelocities(contacts, dt);
    contacts.clear();
}

void ContactResolver::ResolveInterpenetrations(std::vector<Contact>& contacts) {
    m_iterationsUsed = 0;
    m_iterationLimit = kIterationsPerContact * static_cast<unsigned int>(contacts.size());
    if (contacts.empty()) return;
    std::vector<char> usable(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) usable[i] = CanResolve(contacts[i]) ? 1 : 0;

    while (m_iterationsUsed < m_iterationLimit) {
        float deepest = kPenetrationSlop;
        std::size_t selected = contacts.size();
        for (std::size_t i = 0; i < contacts.size(); ++i) {
            if (usable[i] && contacts[i].penetration > deepest) {
                deepest = contacts[i].penetration;
                selected = i;
            }
        }
        if (selected == contacts.size()) break;

        Contact& resolved = contacts[selected];
        resolved.ResolveInterpenetration();
        RigidBody* movedA = resolved.bodyA;
        RigidBody* movedB = resolved.bodyB;
        for (Contact& other : contacts) {
            if (other.bodyA == movedA) {
                other.penetration -= resolved.movementA.Dot(other.normal);
            } else if (movedB != nullptr && other.bodyA == movedB) {
                other.penetration -= resolved.movementB.Dot(other.normal);
            }
            if (other.bodyB != nullptr) {
                if (other.bodyB == movedA) {
                    other.penetration += resolved.movementA.Dot(other.normal);
                } else if (other.bodyB == movedB) {
                    other.penetration += resolved.movementB.Dot(other.normal);
                }
            }
        }
        ++m_iterationsUsed;
    }
}

void ContactResolver::ResolveVelocities(std::vector<Contact>& contacts, float dt) {
    m_iterationsUsed = 0;
    if (m_iterationLimit == 0 || contacts.empty()) return;
    std::vector<char> usable(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) usable[i] = CanResolve(contacts[i]) ? 1 : 0;

    while (m_iterationsUsed < m_iterationLimit) {
        float fastest = 0.0f;
        std::size_t selected = contacts.size();
        for (std::size_t i = 0; i < contacts.size(); ++i) {
            if (!usable[i]) continue;
            float separating = contacts[i].SeparatingVelocity();
            if (separating < fastest) {
                fastest = separating;
                selected = i;
            }
        }
        if (selected == contacts.size()) break;
        contacts[selected].ResolveVelocity(dt);
        ++m_iterationsUsed;
    }
}
