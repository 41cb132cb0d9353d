#include "physics/ContactResolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// The penetration change that resolving contact r makes to contact k.
void ApplyMovement(Contact& k, const Contact& r) {
    if (k.bodyA == r.bodyA) {
        k.penetration -= r.movementA.Dot(k.normal);
    } else if (r.bodyB != nullptr && k.bodyA == r.bodyB) {
        k.penetration -= r.movementB.Dot(k.normal);
    }
    if (k.bodyB != nullptr) {
        if (k.bodyB == r.bodyA) {
            k.penetration += r.movementA.Dot(k.normal);
        } else if (k.bodyB == r.bodyB) {
            k.penetration += r.movementB.Dot(k.normal);
        }
    }
}

// A tournament tree over keys: the root holds the index of the greatest key,
// the first index among equal keys. Keys that must never win are -infinity.
class SelectionTree {
public:
    SelectionTree(std::vector<float>& keys, std::vector<uint32_t>& nodes) : m_keys(keys), m_nodes(nodes) {
        m_leaves = 1;
        while (m_leaves < keys.size()) m_leaves <<= 1;
        m_nodes.assign(2 * m_leaves, kNone);
        for (uint32_t i = 0; i < keys.size(); ++i) m_nodes[m_leaves + i] = i;
        for (std::size_t node = m_leaves - 1; node >= 1; --node) m_nodes[node] = Better(m_nodes[2 * node], m_nodes[2 * node + 1]);
    }

    uint32_t Best() const { return m_nodes[1]; }

    void Changed(uint32_t index) {
        for (std::size_t node = (m_leaves + index) >> 1; node >= 1; node >>= 1) {
            m_nodes[node] = Better(m_nodes[2 * node], m_nodes[2 * node + 1]);
        }
    }

    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

private:
    uint32_t Better(uint32_t a, uint32_t b) const {
        if (a == kNone) return b;
        if (b == kNone) return a;
        if (m_keys[b] > m_keys[a]) return b;
        return a;  // a comes first in the list, so it wins a tie
    }

    std::vector<float>& m_keys;
    std::vector<uint32_t>& m_nodes;
    std::size_t m_leaves;
};

constexpr float kNever = -std::numeric_limits<float>::infinity();

// A key that compares as the scan's strict tests do: NaN never wins.
float Key(float value) { return std::isnan(value) ? kNever : value; }

}  // namespace

void ContactResolver::Resolve(std::vector<Contact>& contacts, float dt) {
    ResolveInterpenetrations(contacts);
    ResolveVelocities(contacts, dt);
    contacts.clear();
}

void ContactResolver::IndexBodies(const std::vector<Contact>& contacts) {
    m_bodyContacts.clear();
    for (uint32_t i = 0; i < contacts.size(); ++i) {
        m_bodyContacts.emplace_back(contacts[i].bodyA, i);
        if (contacts[i].bodyB != nullptr) m_bodyContacts.emplace_back(contacts[i].bodyB, i);
    }
    std::sort(m_bodyContacts.begin(), m_bodyContacts.end());
    m_bodyRanges.clear();
    for (uint32_t start = 0; start < m_bodyContacts.size();) {
        uint32_t end = start;
        while (end < m_bodyContacts.size() && m_bodyContacts[end].first == m_bodyContacts[start].first) ++end;
        m_bodyRanges[m_bodyContacts[start].first] = {start, end};
        start = end;
    }
    m_visitStamp.assign(contacts.size(), 0);
    m_stamp = 0;
    m_usable.resize(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) m_usable[i] = CanResolve(contacts[i]) ? 1 : 0;
}

template <class Visit>
void ContactResolver::ForContactsOf(const std::vector<const RigidBody*>& bodies, Visit visit) {
    ++m_stamp;
    for (const RigidBody* body : bodies) {
        if (body == nullptr) continue;
        auto found = m_bodyRanges.find(body);
        if (found == m_bodyRanges.end()) continue;
        for (uint32_t e = found->second.first; e < found->second.second; ++e) {
            uint32_t index = m_bodyContacts[e].second;
            if (m_visitStamp[index] == m_stamp) continue;
            m_visitStamp[index] = m_stamp;
            visit(index);
        }
    }
}

template <class Visit>
void ContactResolver::ForContactsOf(std::initializer_list<const RigidBody*> bodies, Visit visit) {
    m_touched.assign(bodies.begin(), bodies.end());
    ForContactsOf(m_touched, visit);
}

void ContactResolver::ResolveInterpenetrations(std::vector<Contact>& contacts) {
    m_iterationsUsed = 0;
    m_iterationLimit = kIterationsPerContact * static_cast<unsigned int>(contacts.size());
    if (contacts.empty()) return;
    IndexBodies(contacts);

    m_keys.resize(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) m_keys[i] = m_usable[i] ? Key(contacts[i].penetration) : kNever;
    SelectionTree tree(m_keys, m_tree);

    while (m_iterationsUsed < m_iterationLimit) {
        uint32_t selected = tree.Best();
        if (selected == SelectionTree::kNone || !(m_keys[selected] > kPenetrationSlop)) break;
        Contact& resolved = contacts[selected];
        resolved.ResolveInterpenetration();
        ForContactsOf({resolved.bodyA, resolved.bodyB}, [&](uint32_t k) {
            ApplyMovement(contacts[k], resolved);
            if (m_usable[k]) {
                m_keys[k] = Key(contacts[k].penetration);
                tree.Changed(k);
            }
        });
        ++m_iterationsUsed;
    }
}

void ContactResolver::ResolveVelocities(std::vector<Contact>& contacts, float dt) {
    m_iterationsUsed = 0;
    if (m_iterationLimit == 0 || contacts.empty()) return;
    IndexBodies(contacts);

    // The tree picks the greatest key, so the key is the closing speed.
    m_keys.resize(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        m_keys[i] = m_usable[i] ? Key(-contacts[i].SeparatingVelocity()) : kNever;
    }
    SelectionTree tree(m_keys, m_tree);

    while (m_iterationsUsed < m_iterationLimit) {
        uint32_t selected = tree.Best();
        if (selected == SelectionTree::kNone || !(m_keys[selected] > 0.0f)) break;
        Contact& resolved = contacts[selected];
        resolved.ResolveVelocity(dt);

        // Every body whose velocity the resolution may have changed.
        m_touched.clear();
        m_touched.push_back(resolved.bodyA);
        m_touched.insert(m_touched.end(), resolved.bodyA->m_rodPartners.begin(), resolved.bodyA->m_rodPartners.end());
        if (resolved.bodyB != nullptr) {
            m_touched.push_back(resolved.bodyB);
            m_touched.insert(m_touched.end(), resolved.bodyB->m_rodPartners.begin(),
                             resolved.bodyB->m_rodPartners.end());
        }
        ForContactsOf(m_touched, [&](uint32_t k) {
            if (!m_usable[k]) return;
            m_keys[k] = Key(-contacts[k].SeparatingVelocity());
            tree.Changed(k);
        });
        ++m_iterationsUsed;
    }
}
