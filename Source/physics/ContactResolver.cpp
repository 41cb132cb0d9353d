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
// Each node keeps its winner's key beside the winner's index (two words of
// the node store), so a match reads only the two children; the leaves past
// the last key hold -infinity and no index, and being on the right they lose
// every tie.
class SelectionTree {
public:
    SelectionTree(std::vector<float>& keys, std::vector<uint32_t>& nodes) : m_keys(keys), m_nodes(nodes) {
        m_leaves = 1;
        while (m_leaves < keys.size()) m_leaves <<= 1;
        m_nodes.resize(4 * m_leaves);
        for (std::size_t leaf = 0; leaf < m_leaves; ++leaf) {
            bool real = leaf < keys.size();
            Set(m_leaves + leaf, real ? keys[leaf] : kNever, real ? static_cast<uint32_t>(leaf) : kNone);
        }
        for (std::size_t node = m_leaves - 1; node >= 1; --node) Play(node);
    }

    uint32_t Best() const { return Index(1); }

    // The keys of these indices changed. The matches are replayed a level at
    // a time, each node once however many of its leaves changed; above a node
    // whose winner and key stay the same nothing changes on its account.
    void Changed(const std::vector<uint32_t>& indices) {
        m_level.clear();
        for (uint32_t index : indices) {
            Set(m_leaves + index, m_keys[index], index);
            m_level.push_back(static_cast<uint32_t>((m_leaves + index) >> 1));
        }
        std::sort(m_level.begin(), m_level.end());
        while (!m_level.empty() && m_level.front() >= 1) {
            m_next.clear();
            uint32_t previous = 0;
            for (uint32_t node : m_level) {
                if (node == previous) continue;
                previous = node;
                uint32_t beforeKey = m_nodes[2 * node];
                uint32_t beforeIndex = Index(node);
                Play(node);
                if (m_nodes[2 * node] == beforeKey && Index(node) == beforeIndex) continue;
                if (node > 1) m_next.push_back(node >> 1);
            }
            m_level.swap(m_next);
        }
    }

    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    static constexpr float kNever = -std::numeric_limits<float>::infinity();

private:
    float Key(std::size_t node) const { return std::bit_cast<float>(m_nodes[2 * node]); }
    uint32_t Index(std::size_t node) const { return m_nodes[2 * node + 1]; }
    void Set(std::size_t node, float key, uint32_t index) {
        m_nodes[2 * node] = std::bit_cast<uint32_t>(key);
        m_nodes[2 * node + 1] = index;
    }
    // The left child comes first in the list, so it wins a tie.
    uint32_t Play(std::size_t node) {
        std::size_t left = 2 * node;
        std::size_t winner = Key(left + 1) > Key(left) ? left + 1 : left;
        m_nodes[2 * node] = m_nodes[2 * winner];
        m_nodes[2 * node + 1] = m_nodes[2 * winner + 1];
        return m_nodes[2 * node + 1];
    }

    std::vector<float>& m_keys;
    std::vector<uint32_t>& m_nodes;
    std::size_t m_leaves;
    std::vector<uint32_t> m_level;
    std::vector<uint32_t> m_next;
};

constexpr float kNever = -std::numeric_limits<float>::infinity();

// Marks handed to the passes for their body numbers; every pass of every
// resolver takes a new one, so a body's number from another pass never counts.
uint32_t g_lastIndexMark = 0;

// A key that compares as the scan's strict tests do: NaN never wins.
float Key(float value) { return std::isnan(value) ? kNever : value; }

}  // namespace

void ContactResolver::Resolve(std::vector<Contact>& contacts, float dt) {
    ResolveInterpenetrations(contacts);
    ResolveVelocities(contacts, dt);
    contacts.clear();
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

void ContactResolver::ResolveInterpenetrations(std::vector<Contact>& contacts) {
    m_iterationsUsed = 0;
    m_iterationLimit = kIterationsPerContact * static_cast<unsigned int>(contacts.size());
    if (contacts.empty()) return;
    IndexBodies(contacts);

    m_keys.resize(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) m_keys[i] = m_usable[i] ? Key(contacts[i].penetration) : kNever;
    SelectionTree tree(m_keys, m_tree);
    std::vector<uint32_t> changed;

    while (m_iterationsUsed < m_iterationLimit) {
        uint32_t selected = tree.Best();
        if (selected == SelectionTree::kNone || !(m_keys[selected] > kPenetrationSlop)) break;
        Contact& resolved = contacts[selected];
        resolved.ResolveInterpenetration();
        changed.clear();
        ForContactsOf({resolved.bodyA, resolved.bodyB}, [&](uint32_t k) {
            ApplyMovement(contacts[k], resolved);
            if (m_usable[k]) {
                m_keys[k] = Key(contacts[k].penetration);
                changed.push_back(k);
            }
        });
        tree.Changed(changed);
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
    std::vector<uint32_t> changed;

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
        changed.clear();
        ForContactsOf(m_touched, [&](uint32_t k) {
            if (!m_usable[k]) return;
            m_keys[k] = Key(-contacts[k].SeparatingVelocity());
            changed.push_back(k);
        });
        tree.Changed(changed);
        ++m_iterationsUsed;
    }
}
