#include "physics/ContactResolver.h"

#include <algorithm>
#include <bit>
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
// Each node is one word that orders as its match does: the key's bits made
// to order as the floats do (with -0 read as +0, which it equals) above the
// index's complement, so that of two equal keys the lower index is the
// greater word. A match is then the greater of the two children's words. The
// leaves past the last key hold -infinity and no index, and lose every tie.
class SelectionTree {
public:
    SelectionTree(const std::vector<float>& keys, std::vector<uint64_t>& nodes) : m_keys(keys), m_nodes(nodes) {
        m_leaves = 1;
        while (m_leaves < keys.size()) m_leaves <<= 1;
        m_nodes.resize(2 * m_leaves);
        for (std::size_t leaf = 0; leaf < m_leaves; ++leaf) {
            bool real = leaf < keys.size();
            m_nodes[m_leaves + leaf] = real ? Word(keys[leaf], static_cast<uint32_t>(leaf)) : Word(kNever, kNone);
        }
        for (std::size_t node = m_leaves - 1; node >= 1; --node) {
            m_nodes[node] = std::max(m_nodes[2 * node], m_nodes[2 * node + 1]);
        }
    }

    uint32_t Best() const { return ~static_cast<uint32_t>(m_nodes[1]); }

    // The key of this index changed. Its matches are replayed from the leaf
    // up until one keeps its winner and key: every match above it then has
    // the inputs it had. One leaf after another leaves the tree as a full
    // rebuild from the current keys would, so the choices stay the scan's.
    void Changed(uint32_t index) {
        std::size_t node = m_leaves + index;
        m_nodes[node] = Word(m_keys[index], index);
        for (node >>= 1; node >= 1; node >>= 1) {
            uint64_t winner = std::max(m_nodes[2 * node], m_nodes[2 * node + 1]);
            if (winner == m_nodes[node]) break;
            m_nodes[node] = winner;
        }
    }

    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

private:
    static constexpr float kNever = -std::numeric_limits<float>::infinity();
    // Keys are never NaN here.
    static uint64_t Word(float key, uint32_t index) {
        uint32_t bits = std::bit_cast<uint32_t>(key + 0.0f);
        // Negative floats order backwards as integers; flipping all their
        // bits (and only the sign bit of the others) makes them order as the
        // floats do.
        bits = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
        return (static_cast<uint64_t>(bits) << 32) | static_cast<uint32_t>(~index);
    }

    const std::vector<float>& m_keys;
    std::vector<uint64_t>& m_nodes;
    std::size_t m_leaves;
};

constexpr float kNever = -std::numeric_limits<float>::infinity();

// Marks handed to the passes for their body numbers; every pass of every
// resolver takes a new one, so a body's number from another pass never counts.
uint32_t g_lastIndexMark = 0;

// Contact::SeparatingVelocity's sum, inlined for the velocity pass's keys.
inline float Separating(const Contact& contact) {
    Vector3 relative = contact.bodyA->m_velocity;
    if (contact.bodyB != nullptr) relative -= contact.bodyB->m_velocity;
    return relative.Dot(contact.normal);
}

// A key that compares as the scan's strict tests do: NaN never wins.
float Key(float value) { return std::isnan(value) ? kNever : value; }

}  // namespace

void ContactResolver::Resolve(std::vector<Contact>& contacts, float dt) {
    // Both passes read the same list: its bodies are numbered once. Neither
    // pass kills a body or changes a mass, so what can be resolved stays so.
    if (!contacts.empty()) IndexBodies(contacts);
    InterpenetrationPass(contacts);
    VelocityPass(contacts, dt);
    contacts.clear();
}

void ContactResolver::ResolveInterpenetrations(std::vector<Contact>& contacts) {
    if (!contacts.empty()) IndexBodies(contacts);
    InterpenetrationPass(contacts);
}

void ContactResolver::ResolveVelocities(std::vector<Contact>& contacts, float dt) {
    if (m_iterationLimit != 0 && !contacts.empty()) IndexBodies(contacts);
    VelocityPass(contacts, dt);
}

void ContactResolver::IndexBodies(const std::vector<Contact>& contacts) {
    if (++g_lastIndexMark == 0) {
        // After the marks wrap, no body may keep one that looks current.
        g_lastIndexMark = 1;
    }
    m_indexMark = g_lastIndexMark;
    uint32_t bodies = 0;
    auto number = [&](RigidBody* body) {
        if (body->m_resolverMark != m_indexMark) {
            body->m_resolverMark = m_indexMark;
            body->m_resolverNumber = bodies++;
        }
    };
    for (const Contact& contact : contacts) {
        number(contact.bodyA);
        if (contact.bodyB != nullptr) number(contact.bodyB);
    }
    // Counting sort by body number; each body's run keeps the list order.
    m_bodyStarts.assign(bodies + 1, 0);
    for (const Contact& contact : contacts) {
        ++m_bodyStarts[contact.bodyA->m_resolverNumber + 1];
        if (contact.bodyB != nullptr) ++m_bodyStarts[contact.bodyB->m_resolverNumber + 1];
    }
    for (uint32_t n = 0; n < bodies; ++n) m_bodyStarts[n + 1] += m_bodyStarts[n];
    m_bodyContacts.resize(m_bodyStarts[bodies]);
    // m_visitStamp serves as each run's fill point until it is reset below.
    std::vector<uint32_t>& fill = m_visitStamp;
    fill.assign(m_bodyStarts.begin(), m_bodyStarts.end() - 1);
    for (uint32_t i = 0; i < contacts.size(); ++i) {
        m_bodyContacts[fill[contacts[i].bodyA->m_resolverNumber]++] = i;
        if (contacts[i].bodyB != nullptr) m_bodyContacts[fill[contacts[i].bodyB->m_resolverNumber]++] = i;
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
        if (body == nullptr || body->m_resolverMark != m_indexMark) continue;
        uint32_t n = body->m_resolverNumber;
        for (uint32_t e = m_bodyStarts[n]; e < m_bodyStarts[n + 1]; ++e) {
            uint32_t index = m_bodyContacts[e];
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

void ContactResolver::InterpenetrationPass(std::vector<Contact>& contacts) {
    m_iterationsUsed = 0;
    m_iterationLimit = kIterationsPerContact * static_cast<unsigned int>(contacts.size());
    if (contacts.empty()) return;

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

void ContactResolver::VelocityPass(std::vector<Contact>& contacts, float dt) {
    m_iterationsUsed = 0;
    if (m_iterationLimit == 0 || contacts.empty()) return;

    // The tree picks the greatest key, so the key is the closing speed.
    m_keys.resize(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        m_keys[i] = m_usable[i] ? Key(-Separating(contacts[i])) : kNever;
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
        for (RigidBody* partner : resolved.bodyA->m_rodPartners) m_touched.push_back(partner);
        if (resolved.bodyB != nullptr) {
            m_touched.push_back(resolved.bodyB);
            for (RigidBody* partner : resolved.bodyB->m_rodPartners) m_touched.push_back(partner);
        }
        ForContactsOf(m_touched, [&](uint32_t k) {
            if (!m_usable[k]) return;
            m_keys[k] = Key(-Separating(contacts[k]));
            tree.Changed(k);
        });
        ++m_iterationsUsed;
    }
}
