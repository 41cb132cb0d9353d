#include "physics/ContactResolver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "physics/RigidBody.h"
#include "physics/SelectionTree.h"

namespace {

// A contact that cannot move either body changes nothing, and a contact of a
// body killed during the step must not move it; neither is ever selected, so
// neither can take every iteration of a pass.
bool CanResolve(const Contact& contact) {
    if (contact.bodyA->IsDead()) return false;
    if (contact.bodyB != nullptr && contact.bodyB->IsDead()) return false;
    return contact.TotalInverseMass() > 0.0f;
}

// The penetration change that resolving contact r makes to contact k,
// whose links name the bodies by their numbers.
inline void ApplyMovement(float& penetration, const ContactResolver::Link& k, const ContactResolver::Link& r,
                          const Contact& resolved) {
    if (k.a == r.a) {
        penetration -= resolved.movementA.Dot(k.normal);
    } else if (r.b != ContactResolver::kNoBody && k.a == r.b) {
        penetration -= resolved.movementB.Dot(k.normal);
    }
    if (k.b != ContactResolver::kNoBody) {
        if (k.b == r.a) {
            penetration += resolved.movementA.Dot(k.normal);
        } else if (k.b == r.b) {
            penetration += resolved.movementB.Dot(k.normal);
        }
    }
}

constexpr float kNever = -std::numeric_limits<float>::infinity();

// Marks handed to the passes for their body numbers; every pass of every
// resolver takes a new one, so a body's number from another pass never counts.
uint32_t g_lastIndexMark = 0;

// Contact::SeparatingVelocity's sum over the pass's copies of the velocities.
inline float Separating(const ContactResolver::Link& link, const std::vector<Vector3>& velocities) {
    Vector3 relative = velocities[link.a];
    if (link.b != ContactResolver::kNoBody) relative -= velocities[link.b];
    return relative.Dot(link.normal);
}

// A key that compares as the scan's strict tests do: only a value beyond
// the pass's threshold can be chosen, so every other value (NaN too) is the
// same never-winning key. The greatest key beyond the threshold and its
// first index are then as before, and a contact whose value moves about
// below the threshold leaves its leaf, and the tree, as they were.
inline float Key(float value, float threshold) { return value > threshold ? value : kNever; }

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
    m_bodyCount = bodies;
    // Counting sort by body number; each body's run keeps the list order.
    m_bodyStarts.assign(bodies + 1, 0);
    // A contact that names one body twice sits once in its run.
    auto second = [](const Contact& contact) {
        return contact.bodyB != nullptr && contact.bodyB != contact.bodyA;
    };
    for (const Contact& contact : contacts) {
        ++m_bodyStarts[contact.bodyA->m_resolverNumber + 1];
        if (second(contact)) ++m_bodyStarts[contact.bodyB->m_resolverNumber + 1];
    }
    for (uint32_t n = 0; n < bodies; ++n) m_bodyStarts[n + 1] += m_bodyStarts[n];
    m_bodyContacts.resize(m_bodyStarts[bodies]);
    // m_visitStamp serves as each run's fill point until it is reset below.
    std::vector<uint32_t>& fill = m_visitStamp;
    fill.assign(m_bodyStarts.begin(), m_bodyStarts.end() - 1);
    for (uint32_t i = 0; i < contacts.size(); ++i) {
        const Contact& contact = contacts[i];
        const uint32_t a = contact.bodyA->m_resolverNumber;
        // A contact without a second body names only its first.
        const uint32_t b = contact.bodyB != nullptr ? contact.bodyB->m_resolverNumber : a;
        m_bodyContacts[fill[a]++] = {i, b};
        if (second(contact)) m_bodyContacts[fill[b]++] = {i, a};
    }
    m_visitStamp.assign(contacts.size(), 0);
    m_stamp = 0;
    m_links.resize(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        const Contact& contact = contacts[i];
        m_links[i] = {contact.bodyA->m_resolverNumber,
                      contact.bodyB != nullptr ? contact.bodyB->m_resolverNumber : kNoBody,
                      contact.normal,
                      contact.penetration,
                      CanResolve(contact) ? 1u : 0u};
    }
}

template <class Visit>
void ContactResolver::ForContactsOf(const std::vector<const RigidBody*>& bodies, Visit visit) {
    ++m_stamp;
    for (const RigidBody* body : bodies) {
        if (body == nullptr || body->m_resolverMark != m_indexMark) continue;
        uint32_t n = body->m_resolverNumber;
        for (uint32_t e = m_bodyStarts[n]; e < m_bodyStarts[n + 1]; ++e) {
            uint32_t index = m_bodyContacts[e].contact;
            if (m_visitStamp[index] == m_stamp) continue;
            m_visitStamp[index] = m_stamp;
            visit(index);
        }
    }
}

template <class Visit>
void ContactResolver::ForContactsOfNumbers(uint32_t a, uint32_t b, Visit visit) {
    // Every contact sits once in each run that names it, so the contacts of
    // a are all of a's run and those of b not met there are the ones of b's
    // run whose other body is not a (no entry's other body is kNoBody). One
    // loop walks both runs, so that visit is placed once.
    if (b == a) b = kNoBody;
    const RunEntry* entry = m_bodyContacts.data() + m_bodyStarts[a];
    const RunEntry* end = m_bodyContacts.data() + m_bodyStarts[a + 1];
    const RunEntry* bEnd = b != kNoBody ? m_bodyContacts.data() + m_bodyStarts[b + 1] : nullptr;
    uint32_t skip = kNoBody;
    for (;;) {
        if (entry == end) {
            if (bEnd == nullptr) return;
            entry = m_bodyContacts.data() + m_bodyStarts[b];
            end = bEnd;
            bEnd = nullptr;
            skip = a;
            continue;
        }
        const RunEntry here = *entry++;
        if (here.other != skip) visit(here.contact);
    }
}

void ContactResolver::InterpenetrationPass(std::vector<Contact>& contacts) {
    m_iterationsUsed = 0;
    m_iterationLimit = kIterationsPerContact * static_cast<unsigned int>(contacts.size());
    if (contacts.empty()) return;

    m_keys.resize(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        m_links[i].penetration = contacts[i].penetration;
        m_keys[i] = m_links[i].usable != 0 ? Key(m_links[i].penetration, kPenetrationSlop) : kNever;
    }
    SelectionTree tree(m_keys, m_tree);

    while (m_iterationsUsed < m_iterationLimit) {
        // Keys at or below the slop never win, so a tree without a winner
        // is a pass with nothing deep enough left.
        if (!tree.HasWinner()) break;
        uint32_t selected = tree.Best();
        Contact& resolved = contacts[selected];
        resolved.penetration = m_links[selected].penetration;
        resolved.ResolveInterpenetration();
        const Link r = m_links[selected];
        ForContactsOfNumbers(r.a, r.b, [&](uint32_t k) {
            Link& link = m_links[k];
            ApplyMovement(link.penetration, link, r, resolved);
            if (link.usable != 0) tree.Changed(k, link.penetration, kPenetrationSlop);
        });
        ++m_iterationsUsed;
    }
    for (std::size_t i = 0; i < contacts.size(); ++i) contacts[i].penetration = m_links[i].penetration;
}

void ContactResolver::VelocityPass(std::vector<Contact>& contacts, float dt) {
    m_iterationsUsed = 0;
    if (m_iterationLimit == 0 || contacts.empty()) return;

    m_velocities.resize(m_bodyCount);
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        m_velocities[m_links[i].a] = contacts[i].bodyA->m_velocity;
        if (m_links[i].b != kNoBody) m_velocities[m_links[i].b] = contacts[i].bodyB->m_velocity;
    }
    // The tree picks the greatest key, so the key is the closing speed.
    m_keys.resize(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        m_keys[i] = m_links[i].usable != 0 ? Key(-Separating(m_links[i], m_velocities), 0.0f) : kNever;
    }
    SelectionTree tree(m_keys, m_tree);
    auto refresh = [&](uint32_t k) {
        const Link& link = m_links[k];
        if (link.usable != 0) tree.Changed(k, -Separating(link, m_velocities), 0.0f);
    };

    while (m_iterationsUsed < m_iterationLimit) {
        // Keys of contacts that are not closing never win.
        if (!tree.HasWinner()) break;
        uint32_t selected = tree.Best();
        Contact& resolved = contacts[selected];
        resolved.ResolveVelocity(dt);

        // The resolution changes the velocities of its bodies and of their
        // rod partners, and no others.
        const Link r = m_links[selected];
        m_velocities[r.a] = resolved.bodyA->m_velocity;
        if (r.b != kNoBody) m_velocities[r.b] = resolved.bodyB->m_velocity;
        bool partners = !resolved.bodyA->m_rodPartners.empty() ||
                        (resolved.bodyB != nullptr && !resolved.bodyB->m_rodPartners.empty());
        if (!partners) {
            ForContactsOfNumbers(r.a, r.b, refresh);
        } else {
            m_touched.clear();
            m_touched.push_back(resolved.bodyA);
            for (RigidBody* partner : resolved.bodyA->m_rodPartners) m_touched.push_back(partner);
            if (resolved.bodyB != nullptr) {
                m_touched.push_back(resolved.bodyB);
                for (RigidBody* partner : resolved.bodyB->m_rodPartners) m_touched.push_back(partner);
            }
            for (const RigidBody* body : m_touched) {
                if (body != nullptr && body->m_resolverMark == m_indexMark) {
                    m_velocities[body->m_resolverNumber] = body->m_velocity;
                }
            }
            ForContactsOf(m_touched, refresh);
        }
        ++m_iterationsUsed;
    }
}
