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

// The penetration change that resolving a contact makes to contact k: k's
// first body takes away the movement of the resolved contact's side it is
// (if any), then k's second body adds that of its side. A side that does not
// apply gives an operand that leaves every float as it is, -0 and NaN
// included: x - (+0) and x + (-0) are x.
inline void ApplyMovement(float& penetration, const Vector3& normal, const Vector3& movementA,
                          const Vector3& movementB, uint32_t sides) {
    const float dotA = movementA.Dot(normal);
    const float dotB = movementB.Dot(normal);
    const float taken[3] = {dotA, dotB, 0.0f};
    const float added[3] = {dotA, dotB, -0.0f};
    penetration -= taken[sides & 0xffu];
    penetration += added[sides >> 8];
}

constexpr float kNever = -std::numeric_limits<float>::infinity();

// Marks handed to the passes for their body numbers; every pass of every
// resolver takes a new one, so a body's number from another pass never counts.
uint32_t g_lastIndexMark = 0;

// Contact::SeparatingVelocity's sum over the pass's copies of the velocities.
// A contact without a second body reads the zero slot: v - (+0) is v for
// every float, -0 included, so the sum is the one without the subtraction.
template <class Bodies>
inline float Separating(const ContactResolver::Link& link, const Bodies& bodies) {
    Vector3 relative = bodies[link.a].velocity;
    relative -= bodies[link.bSlot].velocity;
    return relative.Dot(link.normal);
}

// A key that compares as the scan's strict tests do: only a value beyond
// the pass's threshold can be chosen, so every other value (NaN too) is the
// same never-winning key. The greatest key beyond the threshold and its
// first index are then as before, and a contact whose value moves about
// below the threshold leaves its leaf, and the tree, as they were.
inline float Key(float value, float threshold) { return value > threshold ? value : kNever; }

// Which movements of resolved contact r apply to contact k's sides: its
// first body takes A's when it is r's A, else B's when it is r's B, else
// none; its second body the same (none when it has none).
inline uint32_t Sides(const ContactResolver::Link& k, const ContactResolver::Link& r) {
    const uint32_t first = k.a == r.a ? 0u : 2u - (k.a == r.b ? 1u : 0u);
    const uint32_t second = k.b == r.a ? 0u : 2u - (k.b == r.b && k.b != ContactResolver::kNoBody ? 1u : 0u);
    return first | (second << 8);
}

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
        const uint32_t b = contact.bodyB != nullptr ? contact.bodyB->m_resolverNumber : kNoBody;
        m_links[i] = {contact.bodyA->m_resolverNumber,
                      b,
                      contact.normal,
                      contact.penetration,
                      CanResolve(contact) ? 1u : 0u,
                      b != kNoBody ? b : bodies};
    }

    // Each contact's refresh list: the contacts that share a body with it,
    // once each: all of A's run, then those of B's run whose other body is
    // not A (every contact sits once in each run that names it, and no
    // entry's other body is kNoBody). The order does not change a result:
    // the penetration update of one contact reads only that contact and the
    // resolved one, and the tree after a set of changes is the rebuild of
    // the current keys.
    // The second run walked for a contact is its B's, or the empty run of
    // the number past the bodies when it has no other body.
    m_bodyStarts.push_back(m_bodyStarts[bodies]);
    const uint32_t* starts = m_bodyStarts.data();
    auto secondRun = [&](const Link& r) { return r.b != kNoBody && r.b != r.a ? r.b : bodies; };
    std::size_t bound = 0;
    for (const Link& r : m_links) {
        const uint32_t b = secondRun(r);
        bound += (starts[r.a + 1] - starts[r.a]) + (starts[b + 1] - starts[b]);
    }
    // Grown only, never filled: every entry read is written first.
    if (m_refreshes.size() < bound) m_refreshes.resize(bound);
    m_refreshStarts.resize(contacts.size() + 1);
    const RunEntry* runs = m_bodyContacts.data();
    const Link* links = m_links.data();
    Refresh* const first = m_refreshes.data();
    Refresh* out = first;

    // With them, each contact's tree groups: the groups of the keys of its
    // refreshes that a pass changes (those of contacts that may be chosen),
    // once each, so that the tree settles them without noting every change.
    // A group's stamp is the contact (+ 1) that last listed it, so a
    // refresh walked twice lists its group once.
    m_groupStamp.assign(SelectionTree::GroupOf(static_cast<uint32_t>(contacts.size() - 1)) + 1, 0);
    m_planStarts.resize(contacts.size() + 1);
    if (m_plans.size() < bound) m_plans.resize(bound);
    uint64_t* const plans = m_plans.data();
    uint64_t* plan = plans;
    uint32_t* const stamps = m_groupStamp.data();
    auto list = [&](uint32_t k, uint32_t stamp) {
        // Bit arithmetic, not branches: which entries are fresh is a coin
        // toss. usable is 0 or 1, and (d | -d) >> 31 is whether d is not 0.
        const uint32_t group = SelectionTree::GroupOf(k);
        const uint32_t differs = stamps[group] ^ stamp;
        const uint32_t fresh = links[k].usable & ((differs | (0u - differs)) >> 31);
        *plan = group;
        stamps[group] ^= differs & (0u - fresh);
        plan += fresh;
    };
    for (uint32_t i = 0; i < contacts.size(); ++i) {
        const Link r = links[i];
        const uint32_t b = secondRun(r);
        m_refreshStarts[i] = static_cast<uint32_t>(out - first);
        m_planStarts[i] = static_cast<uint32_t>(plan - plans);
        for (uint32_t e = starts[r.a]; e < starts[r.a + 1]; ++e) {
            const uint32_t k = runs[e].contact;
            *out++ = {k, Sides(links[k], r)};
            list(k, i + 1);
        }
        for (uint32_t e = starts[b]; e < starts[b + 1]; ++e) {
            const RunEntry here = runs[e];
            *out = {here.contact, Sides(links[here.contact], r)};
            out += here.other != r.a ? 1 : 0;
            list(here.contact, i + 1);
        }
    }
    m_refreshStarts[contacts.size()] = static_cast<uint32_t>(out - first);
    m_planStarts[contacts.size()] = static_cast<uint32_t>(plan - plans);
}

void ContactResolver::SettlePlanned(SelectionTree& tree, uint32_t resolved) const {
    const uint32_t start = m_planStarts[resolved];
    tree.SettleListed(m_plans.data() + start, m_planStarts[resolved + 1] - start);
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
    // The bodies and their inverse masses by number, with the slot past
    // them standing for a missing second body (m + (-0) is m): neither pass
    // changes a mass, so the chosen contact is resolved from its link and
    // these, and its own record is only written.
    m_positionBodies.resize(m_bodyCount + 1);
    m_positionBodies[m_bodyCount] = {nullptr, -0.0f};
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        const Contact& contact = contacts[i];
        m_positionBodies[m_links[i].a] = {contact.bodyA, contact.bodyA->m_inverseMass};
        if (m_links[i].b != kNoBody) m_positionBodies[m_links[i].b] = {contact.bodyB, contact.bodyB->m_inverseMass};
    }

    while (m_iterationsUsed < m_iterationLimit) {
        // Keys at or below the slop never win, so a tree without a winner
        // is a pass with nothing deep enough left.
        if (!tree.HasWinner()) break;
        uint32_t selected = tree.Best();
        const Link& r = m_links[selected];
        // Contact::ResolveInterpenetration's sums. A contact is chosen only
        // when it can move a body, so the total is above zero. Without a
        // second body no contact's side takes B's movement.
        const PositionBody& a = m_positionBodies[r.a];
        const PositionBody& b = m_positionBodies[r.bSlot];
        const float share = r.penetration / (a.inverseMass + b.inverseMass);
        const Vector3 movementA = r.normal * (share * a.inverseMass);
        const Vector3 movementB = r.b != kNoBody ? r.normal * (share * -b.inverseMass) : Vector3();
        Contact& resolved = contacts[selected];
        resolved.penetration = r.penetration;
        resolved.movementA = movementA;
        a.body->Translate(movementA.x, movementA.y, movementA.z);
        if (r.b != kNoBody) {
            resolved.movementB = movementB;
            b.body->Translate(movementB.x, movementB.y, movementB.z);
        }
        const Refresh* end = m_refreshes.data() + m_refreshStarts[selected + 1];
        for (const Refresh* entry = m_refreshes.data() + m_refreshStarts[selected]; entry != end; ++entry) {
            Link& link = m_links[entry->contact];
            ApplyMovement(link.penetration, link.normal, movementA, movementB, entry->sides);
            tree.Set(entry->contact, link.penetration, kPenetrationSlop, link.usable);
        }
        SettlePlanned(tree, selected);
        ++m_iterationsUsed;
    }
    for (std::size_t i = 0; i < contacts.size(); ++i) contacts[i].penetration = m_links[i].penetration;
}

void ContactResolver::VelocityPass(std::vector<Contact>& contacts, float dt) {
    m_iterationsUsed = 0;
    if (m_iterationLimit == 0 || contacts.empty()) return;

    // One slot past the bodies is the second body of contacts that have
    // none: zero velocity and acceleration (v - (+0) is v, -0 included) and
    // an inverse mass of -0 (m + (-0) is m), and no rod partners.
    m_passBodies.resize(m_bodyCount + 1);
    m_passBodies[m_bodyCount] = {Vector3(), Vector3(), -0.0f, 0};
    auto copy = [&](uint32_t n, const RigidBody& body) {
        m_passBodies[n] = {body.m_velocity, body.m_acceleration, body.m_inverseMass,
                           body.m_rodPartners.empty() ? 0u : 1u};
    };
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        copy(m_links[i].a, *contacts[i].bodyA);
        if (m_links[i].b != kNoBody) copy(m_links[i].b, *contacts[i].bodyB);
    }
    // The tree picks the greatest key, so the key is the closing speed.
    m_keys.resize(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        m_keys[i] = m_links[i].usable != 0 ? Key(-Separating(m_links[i], m_passBodies), 0.0f) : kNever;
    }
    SelectionTree tree(m_keys, m_tree);
    auto refresh = [&](uint32_t k) {
        const Link& link = m_links[k];
        if (link.usable != 0) tree.Changed(k, -Separating(link, m_passBodies), 0.0f);
    };

    while (m_iterationsUsed < m_iterationLimit) {
        // Keys of contacts that are not closing never win.
        if (!tree.HasWinner()) break;
        uint32_t selected = tree.Best();
        Contact& resolved = contacts[selected];
        const Link r = m_links[selected];
        PassBody& a = m_passBodies[r.a];
        PassBody& b = m_passBodies[r.bSlot];
        if ((a.partners | b.partners) == 0) {
            // The resolution changes the velocities of its bodies and no
            // others.
            ResolvePacked(resolved, r, a, b, dt);
            resolved.bodyA->m_velocity = a.velocity;
            resolved.bodyA->m_acceleration = a.acceleration;
            if (r.b != kNoBody) {
                resolved.bodyB->m_velocity = b.velocity;
                resolved.bodyB->m_acceleration = b.acceleration;
            }
            const Refresh* end = m_refreshes.data() + m_refreshStarts[selected + 1];
            for (const Refresh* entry = m_refreshes.data() + m_refreshStarts[selected]; entry != end; ++entry) {
                const Link& link = m_links[entry->contact];
                tree.Set(entry->contact, -Separating(link, m_passBodies), 0.0f, link.usable);
            }
            SettlePlanned(tree, selected);
        } else {
            // The general resolution also changes the velocities of the
            // bodies' rod partners.
            resolved.ResolveVelocity(dt);
            m_touched.clear();
            m_touched.push_back(resolved.bodyA);
            for (RigidBody* partner : resolved.bodyA->m_rodPartners) m_touched.push_back(partner);
            if (resolved.bodyB != nullptr) {
                m_touched.push_back(resolved.bodyB);
                for (RigidBody* partner : resolved.bodyB->m_rodPartners) m_touched.push_back(partner);
            }
            for (const RigidBody* body : m_touched) {
                if (body != nullptr && body->m_resolverMark == m_indexMark) copy(body->m_resolverNumber, *body);
            }
            ForContactsOf(m_touched, refresh);
        }
        ++m_iterationsUsed;
    }
}

void ContactResolver::ResolvePacked(const Contact& contact, const Link& link, PassBody& a, PassBody& b, float dt) {
    // b is the zero slot when the contact has no second body.
    VelocityChange change;
    if (!ResolveVelocityUpToFriction(link.normal, contact.restitution, contact.friction,
                                     {a.velocity, a.acceleration, a.inverseMass},
                                     {b.velocity, b.acceleration, b.inverseMass}, dt, change)) {
        return;
    }
    if (link.b == kNoBody) return;
    b.velocity += change.impulse * -b.inverseMass;
}
