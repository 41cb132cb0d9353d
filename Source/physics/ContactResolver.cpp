#include "physics/ContactResolver.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/ThreadClock.h"
#include "physics/RigidBody.h"
#include "physics/SelectionTree.h"
#include "physics/Shape.h"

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

// One thread that runs one job at a time for the resolver that owns it, and
// ends with it.
class ContactResolver::SideThread {
public:
    SideThread() : m_thread([this] { Serve(); }) {}
    ~SideThread() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    void Start(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_job = std::move(job);
            m_pending = true;
        }
        m_changed.notify_all();
    }
    // Returns once the started job has run.
    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_pending; });
    }
    // The processor time the thread has spent on jobs; read after Wait.
    double JobSeconds() const { return m_jobSeconds; }

private:
    void Serve() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_pending || m_stop; });
            // The owner waits for its job before it ends the thread.
            if (!m_pending) return;
            lock.unlock();
            const double start = ThreadSeconds();
            m_job();
            m_jobSeconds += ThreadSeconds() - start;
            lock.lock();
            m_pending = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_job;
    bool m_pending = false;
    bool m_stop = false;
    double m_jobSeconds = 0.0;
    // Last, so that it starts once the rest is built.
    std::thread m_thread;
};

ContactResolver::ContactResolver() = default;
ContactResolver::~ContactResolver() = default;

double ContactResolver::SideProcessorSeconds() const { return m_side ? m_side->JobSeconds() : 0.0; }

uint32_t& ContactResolver::SideBySideFrom() {
    static uint32_t from = 256;
    return from;
}

void ContactResolver::Resolve(std::vector<Contact>& contacts, float dt) {
    m_iterationLimit = kIterationsPerContact * static_cast<unsigned int>(contacts.size());
    static const bool kMoreThanOneProcessor = std::thread::hardware_concurrency() > 1;
    const bool offered = kMoreThanOneProcessor && !contacts.empty() && contacts.size() >= SideBySideFrom();
    // The thread is woken before the bodies are numbered, which takes about
    // as long as a sleeping thread takes to wake. It then lists the second
    // half of the refreshes, unless the caller gets to them first, and waits
    // for the lists to be joined. Each thread waits for the other asleep,
    // not spinning: a spin burns the processor time the step is measured in.
    enum : int { kNumbering, kListing, kGo, kNotThisList };
    struct Job {
        std::vector<Contact>& contacts;
        float dt;
        std::atomic<int> numbered{kNumbering};
        std::atomic<bool> secondClaimed{false};
        std::atomic<bool> secondListed{false};
        ListEnds secondEnds{};
        unsigned int iterations = 0;
    } job{contacts, dt};
    // The second half's lists go to whichever thread claims them first;
    // false for the thread that came too late.
    auto listSecond = [this, &job](std::vector<uint32_t>& stamps) {
        if (job.secondClaimed.exchange(true, std::memory_order_acq_rel)) return false;
        job.secondEnds = ListSecondHalf(stamps);
        job.secondListed.store(true, std::memory_order_release);
        job.secondListed.notify_one();
        return true;
    };
    if (offered) {
        if (!m_side) m_side = std::make_unique<SideThread>();
        m_side->Start([this, &job, &listSecond] {
            int state;
            while ((state = job.numbered.load(std::memory_order_acquire)) == kNumbering) {
                job.numbered.wait(state, std::memory_order_acquire);
            }
            if (state == kNotThisList) return;
            // Its own stamps, cleared only when it lists.
            m_sideGroupStamp.assign(m_groupStamp.size(), 0);
            listSecond(m_sideGroupStamp);
            while ((state = job.numbered.load(std::memory_order_acquire)) != kGo) {
                job.numbered.wait(state, std::memory_order_acquire);
            }
            job.iterations = VelocityPass(job.contacts, job.dt);
        });
    }
    // Both passes read the same list: its bodies are numbered once. Neither
    // pass kills a body or changes a mass, so what can be resolved stays so.
    // A list is only offered when it has contacts.
    if (!contacts.empty()) NumberBodies(contacts);
    const bool sideBySide = offered && m_plainBodies;
    auto tell = [&job](int state) {
        job.numbered.store(state, std::memory_order_release);
        job.numbered.notify_one();
    };
    if (sideBySide) {
        tell(kListing);
        const ListEnds firstEnds = ListRefreshes(0, m_listSplit, 0, 0, m_groupStamp);
        if (!listSecond(m_groupStamp)) {
            while (!job.secondListed.load(std::memory_order_acquire)) {
                job.secondListed.wait(false, std::memory_order_acquire);
            }
        }
        JoinLists(firstEnds, job.secondEnds);
        tell(kGo);
    } else {
        if (offered) tell(kNotThisList);
        if (!contacts.empty()) ListAllRefreshes();
    }
    InterpenetrationPass(contacts);
    if (offered) m_side->Wait();
    m_iterationsUsed = sideBySide ? job.iterations : VelocityPass(contacts, dt);
    contacts.clear();
}

void ContactResolver::IndexBodies(std::vector<Contact>& contacts) {
    NumberBodies(contacts);
    ListAllRefreshes();
}

void ContactResolver::ResolveInterpenetrations(std::vector<Contact>& contacts) {
    if (!contacts.empty()) IndexBodies(contacts);
    m_iterationLimit = kIterationsPerContact * static_cast<unsigned int>(contacts.size());
    m_iterationsUsed = InterpenetrationPass(contacts);
}

void ContactResolver::ResolveVelocities(std::vector<Contact>& contacts, float dt) {
    if (m_iterationLimit != 0 && !contacts.empty()) IndexBodies(contacts);
    m_iterationsUsed = VelocityPass(contacts, dt);
}

void ContactResolver::NumberBodies(std::vector<Contact>& contacts) {
    if (++g_lastIndexMark == 0) {
        // After the marks wrap, no body may keep one that looks current.
        g_lastIndexMark = 1;
    }
    m_indexMark = g_lastIndexMark;
    uint32_t bodies = 0;
    bool plainMoves = true;
    bool noPartners = true;
    m_positionBodies.clear();
    auto number = [&](RigidBody* body) {
        if (body->m_resolverMark != m_indexMark) {
            body->m_resolverMark = m_indexMark;
            body->m_resolverNumber = bodies++;
            m_positionBodies.push_back({body, body->m_inverseMass, kMovesItself, 0});
            plainMoves = plainMoves && body->HasPlainMotion() && body->m_children.empty();
            noPartners = noPartners && body->m_rodPartners.empty();
        }
    };
    for (const Contact& contact : contacts) {
        number(contact.bodyA);
        if (contact.bodyB != nullptr) number(contact.bodyB);
    }
    m_bodyCount = bodies;
    m_plainMoves = plainMoves;
    m_plainBodies = plainMoves && noPartners;
    m_positionBodies.push_back({nullptr, -0.0f, kMovesItself, 0});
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
    m_surfaces.resize(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        const Contact& contact = contacts[i];
        m_surfaces[i] = {contact.restitution, contact.friction};
        const uint32_t b = contact.bodyB != nullptr ? contact.bodyB->m_resolverNumber : kNoBody;
        m_links[i] = {contact.bodyA->m_resolverNumber, b, contact.normal, CanResolve(contact) ? 1u : 0u,
                      b != kNoBody ? b : bodies, RestingSide::Neither};
    }
    FindRestingSides(contacts);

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
    // Room for each half's lists: the second half's start after the most
    // the first can take.
    m_listSplit = static_cast<uint32_t>(contacts.size() / 2);
    std::size_t bound = 0;
    for (uint32_t i = 0; i < m_links.size(); ++i) {
        if (i == m_listSplit) m_secondListStart = static_cast<uint32_t>(bound);
        const Link& r = m_links[i];
        const uint32_t b = SecondRun(r);
        bound += (starts[r.a + 1] - starts[r.a]) + (starts[b + 1] - starts[b]);
    }
    // Grown only, never filled: every entry read is written first.
    if (m_refreshes.size() < bound) m_refreshes.resize(bound);
    if (m_plans.size() < bound) m_plans.resize(bound);
    m_refreshStarts.resize(contacts.size() + 1);
    m_planStarts.resize(contacts.size() + 1);
    // With them, each contact's tree groups: the groups of the keys of its
    // refreshes that a pass changes (those of contacts that may be chosen),
    // once each, so that the tree settles them without noting every change.
    // A group's stamp is the contact (+ 1) that last listed it, so a
    // refresh walked twice lists its group once; each thread that lists has
    // its own stamps (the side thread clears its own).
    const std::size_t groups = SelectionTree::GroupOf(static_cast<uint32_t>(contacts.size() - 1)) + 1;
    m_groupStamp.assign(groups, 0);
}

void ContactResolver::FindRestingSides(std::vector<Contact>& contacts) {
    // A body rests on something when one of its contacts pushes it up: a
    // line, a box or a static body under it, or another body.
    m_supported.assign(m_bodyCount, 0);
    for (const Link& link : m_links) {
        if (link.usable == 0) continue;
        if (link.normal.y > kSupportSlope) {
            m_supported[link.a] = 1;
        } else if (link.b != kNoBody && link.normal.y < -kSupportSlope) {
            m_supported[link.b] = 1;
        }
    }
    // Bodies held by rods pass a push on along them instead.
    auto free = [this](uint32_t n) { return m_positionBodies[n].body->m_rodPartners.empty(); };
    for (std::size_t i = 0; i < m_links.size(); ++i) {
        Link& link = m_links[i];
        if (link.usable != 0 && link.b != kNoBody && free(link.a) && free(link.b)) {
            if (link.normal.y > kSupportSlope && m_supported[link.b] &&
                m_positionBodies[link.a].inverseMass > 0.0f) {
                link.resting = RestingSide::B;
            } else if (link.normal.y < -kSupportSlope && m_supported[link.a] &&
                       m_positionBodies[link.b].inverseMass > 0.0f) {
                link.resting = RestingSide::A;
            }
        }
        contacts[i].resting = link.resting;
    }
}

uint32_t ContactResolver::SecondRun(const Link& r) const {
    return r.b != kNoBody && r.b != r.a ? r.b : m_bodyCount;
}

ContactResolver::ListEnds ContactResolver::ListRefreshes(uint32_t from, uint32_t to, uint32_t refreshAt,
                                                         uint32_t planAt, std::vector<uint32_t>& groupStamps) {
    const uint32_t* starts = m_bodyStarts.data();
    const RunEntry* runs = m_bodyContacts.data();
    const Link* links = m_links.data();
    Refresh* const first = m_refreshes.data();
    Refresh* out = first + refreshAt;
    uint64_t* const plans = m_plans.data();
    uint64_t* plan = plans + planAt;
    uint32_t* const stamps = groupStamps.data();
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
    for (uint32_t i = from; i < to; ++i) {
        const Link r = links[i];
        const uint32_t b = SecondRun(r);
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
    return {static_cast<uint32_t>(out - first), static_cast<uint32_t>(plan - plans)};
}

ContactResolver::ListEnds ContactResolver::ListSecondHalf(std::vector<uint32_t>& groupStamps) {
    return ListRefreshes(m_listSplit, static_cast<uint32_t>(m_links.size()), m_secondListStart, m_secondListStart,
                         groupStamps);
}

void ContactResolver::JoinLists(const ListEnds& first, const ListEnds& second) {
    // The second half's lists move down to follow the first's, and its
    // starts with them.
    const uint32_t count = static_cast<uint32_t>(m_links.size());
    const uint32_t refreshGap = m_secondListStart - first.refreshes;
    const uint32_t planGap = m_secondListStart - first.plans;
    std::memmove(m_refreshes.data() + first.refreshes, m_refreshes.data() + m_secondListStart,
                 (second.refreshes - m_secondListStart) * sizeof(Refresh));
    std::memmove(m_plans.data() + first.plans, m_plans.data() + m_secondListStart,
                 (second.plans - m_secondListStart) * sizeof(uint64_t));
    for (uint32_t i = m_listSplit; i < count; ++i) {
        m_refreshStarts[i] -= refreshGap;
        m_planStarts[i] -= planGap;
    }
    m_refreshStarts[count] = second.refreshes - refreshGap;
    m_planStarts[count] = second.plans - planGap;
}

void ContactResolver::ListAllRefreshes() {
    const uint32_t count = static_cast<uint32_t>(m_links.size());
    const ListEnds ends = ListRefreshes(0, count, 0, 0, m_groupStamp);
    m_refreshStarts[count] = ends.refreshes;
    m_planStarts[count] = ends.plans;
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

void ContactResolver::PlaceBodies() {
    if (!m_plainMoves) return;
    // One walk before the pass, whose loads do not wait on one another.
    m_places.clear();
    for (uint32_t n = 0; n < m_bodyCount; ++n) {
        PositionBody& entry = m_positionBodies[n];
        const RigidBody& body = *entry.body;
        if (!body.HasOnlyCircles()) {
            entry.place = kMovesItself;
            continue;
        }
        entry.place = static_cast<uint32_t>(m_places.size());
        entry.count = static_cast<uint32_t>(body.m_shapes.size() + 1);
        m_places.push_back(body.m_position.Xyz());
        for (const Shape* circle : body.m_shapes) m_places.push_back(circle->m_position.Xyz());
    }
}

inline void ContactResolver::MoveBody(PositionBody& entry, const Vector3& move) {
    RigidBody& body = *entry.body;
    if (!m_plainMoves) {
        body.Translate(move.x, move.y, move.z);
        return;
    }
    if (entry.place == kMovesItself) {
        // Its own kind's translation, which moves only it and its shapes.
        body.RigidBody::Translate(move.x, move.y, move.z);
        return;
    }
    Vector3* place = m_places.data() + entry.place;
    for (uint32_t i = 0; i < entry.count; ++i) {
        place[i].x += move.x;
        place[i].y += move.y;
        place[i].z += move.z;
    }
}

unsigned int ContactResolver::InterpenetrationPass(std::vector<Contact>& contacts) {
    unsigned int used = 0;
    if (contacts.empty()) return used;

    m_keys.resize(contacts.size());
    m_penetrations.resize(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        m_penetrations[i] = contacts[i].penetration;
        m_keys[i] = m_links[i].usable != 0 ? Key(m_penetrations[i], kPenetrationSlop) : kNever;
    }
    SelectionTree tree(m_keys, m_tree);
    float* const penetrations = m_penetrations.data();
    PlaceBodies();

    // Neither pass changes a mass, so the chosen contact is resolved from
    // its link and the numbered bodies' inverse masses, and its own record
    // is only written.
    while (used < m_iterationLimit) {
        // Keys at or below the slop never win, so a tree without a winner
        // is a pass with nothing deep enough left.
        if (!tree.HasWinner()) break;
        uint32_t selected = tree.Best();
        const Link& r = m_links[selected];
        // Contact::ResolveInterpenetration's sums. A contact is chosen only
        // when it can move a body, so the total is above zero. Without a
        // second body no contact's side takes B's movement.
        PositionBody& a = m_positionBodies[r.a];
        PositionBody& b = m_positionBodies[r.bSlot];
        const float penetration = penetrations[selected];
        // Contact::ResolveInterpenetration's sums: a resting overlap moves the
        // upper body alone, and two bodies keep a hair of their overlap.
        const bool rest = penetration <= kRestingPenetration;
        const float inverseA = rest && r.resting == RestingSide::A ? 0.0f : a.inverseMass;
        const float inverseB = rest && r.resting == RestingSide::B ? 0.0f : b.inverseMass;
        const float kept = r.b != kNoBody ? kKeptOverlap : 0.0f;
        const float share = (penetration - kept) / (inverseA + inverseB);
        const Vector3 movementA = r.normal * (share * inverseA);
        const Vector3 movementB = r.b != kNoBody ? r.normal * (share * -inverseB) : Vector3();
        Contact& resolved = contacts[selected];
        resolved.penetration = penetration;
        resolved.movementA = movementA;
        MoveBody(a, movementA);
        if (r.b != kNoBody) {
            resolved.movementB = movementB;
            MoveBody(b, movementB);
        }
        const Refresh* end = m_refreshes.data() + m_refreshStarts[selected + 1];
        for (const Refresh* entry = m_refreshes.data() + m_refreshStarts[selected]; entry != end; ++entry) {
            const Link& link = m_links[entry->contact];
            float& changed = penetrations[entry->contact];
            ApplyMovement(changed, link.normal, movementA, movementB, entry->sides);
            tree.Set(entry->contact, changed, kPenetrationSlop, link.usable);
        }
        SettlePlanned(tree, selected);
        ++used;
    }
    for (std::size_t i = 0; i < contacts.size(); ++i) contacts[i].penetration = penetrations[i];
    StorePlaces();
    return used;
}

void ContactResolver::StorePlaces() {
    if (!m_plainMoves) return;
    for (uint32_t n = 0; n < m_bodyCount; ++n) {
        const PositionBody& entry = m_positionBodies[n];
        if (entry.place == kMovesItself) continue;
        const Vector3* place = m_places.data() + entry.place;
        RigidBody& body = *entry.body;
        body.m_position.x = place->x;
        body.m_position.y = place->y;
        body.m_position.z = place->z;
        for (Shape* circle : body.m_shapes) {
            ++place;
            circle->m_position.x = place->x;
            circle->m_position.y = place->y;
            circle->m_position.z = place->z;
        }
    }
}

unsigned int ContactResolver::VelocityPass(std::vector<Contact>& contacts, float dt) {
    unsigned int used = 0;
    if (m_iterationLimit == 0 || contacts.empty()) return used;

    // One slot past the bodies is the second body of contacts that have
    // none: zero velocity and acceleration (v - (+0) is v, -0 included) and
    // an inverse mass of -0 (m + (-0) is m), and no rod partners.
    m_passBodies.resize(m_bodyCount + 1);
    m_passBodies[m_bodyCount] = {Vector3(), Vector3(), -0.0f, 0};
    auto copy = [&](uint32_t n, const RigidBody& body) {
        m_passBodies[n] = {body.m_velocity, body.m_acceleration, body.m_inverseMass,
                           body.m_rodPartners.empty() ? 0u : 1u};
    };
    for (uint32_t n = 0; n < m_bodyCount; ++n) copy(n, *m_positionBodies[n].body);
    // The tree picks the greatest key, so the key is the closing speed.
    m_velocityKeys.resize(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        m_velocityKeys[i] = m_links[i].usable != 0 ? Key(-Separating(m_links[i], m_passBodies), 0.0f) : kNever;
    }
    SelectionTree tree(m_velocityKeys, m_velocityTree);
    // Where no body has rod partners every resolution works on the copies
    // alone, and they are written to the bodies once the pass ends: a body
    // no contact changed gets its own values back.
    const bool keepCopies = m_plainBodies;
    auto refresh = [&](uint32_t k) {
        const Link& link = m_links[k];
        if (link.usable != 0) tree.Changed(k, -Separating(link, m_passBodies), 0.0f);
    };

    while (used < m_iterationLimit) {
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
            const Vector3 beforeA = a.velocity;
            const Vector3 beforeB = b.velocity;
            ResolvePacked(m_surfaces[selected], r, a, b, dt);
            HoldSecondSupport(selected, r, beforeA, beforeB);
            if (!keepCopies) {
                resolved.bodyA->m_velocity = a.velocity;
                resolved.bodyA->m_acceleration = a.acceleration;
                if (r.b != kNoBody) {
                    resolved.bodyB->m_velocity = b.velocity;
                    resolved.bodyB->m_acceleration = b.acceleration;
                }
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
        ++used;
    }
    if (keepCopies) {
        for (uint32_t n = 0; n < m_bodyCount; ++n) {
            RigidBody& body = *m_positionBodies[n].body;
            body.m_velocity = m_passBodies[n].velocity;
            body.m_acceleration = m_passBodies[n].acceleration;
        }
    }
    return used;
}

void ContactResolver::HoldSecondSupport(uint32_t selected, const Link& r, const Vector3& beforeA,
                                        const Vector3& beforeB) {
    if (!m_surfaces[selected].Plain() || r.a == r.b) return;
    // The body the resolution pushed alone: the upper body, off a body that
    // rests on something.
    if (r.resting == RestingSide::Neither) return;
    const bool pushedA = r.resting == RestingSide::B;
    const uint32_t held = pushedA ? r.a : r.b;
    const uint32_t other = pushedA ? r.bSlot : r.a;
    // A resting push that the two bodies shared is no hold.
    if (!(m_passBodies[other].velocity == (pushedA ? beforeB : beforeA))) return;
    PassBody& body = m_passBodies[held];
    const Vector3 normal = pushedA ? r.normal : -r.normal;
    // The hold of the body's own that it closes on fastest, the first of
    // equal speeds in the list.
    float fastest = 0.0f;
    Vector3 secondNormal;
    uint32_t secondOther = 0;
    for (uint32_t e = m_bodyStarts[held]; e < m_bodyStarts[held + 1]; ++e) {
        const uint32_t k = m_bodyContacts[e].contact;
        const Link& link = m_links[k];
        if (k == selected || link.usable == 0 || link.a == link.b || !m_surfaces[k].Plain()) continue;
        Vector3 n;
        uint32_t o;
        if (link.a == held && link.resting == RestingSide::B) {
            n = link.normal;
            o = link.bSlot;
        } else if (link.b == held && link.resting == RestingSide::A) {
            n = -link.normal;
            o = link.a;
        } else {
            continue;
        }
        Vector3 relative = body.velocity;
        relative -= m_passBodies[o].velocity;
        const float closing = relative.Dot(n);
        if (closing < fastest) {
            fastest = closing;
            secondNormal = n;
            secondOther = o;
        }
    }
    if (!(fastest < 0.0f)) return;
    HoldOnTwoSupports(pushedA ? beforeA : beforeB, body.velocity, normal, m_passBodies[other].velocity, secondNormal,
                      m_passBodies[secondOther].velocity);
}

void ContactResolver::ResolvePacked(const Surface& surface, const Link& link, PassBody& a, PassBody& b, float dt) {
    // b is the zero slot when the contact has no second body.
    if (link.resting != RestingSide::Neither) {
        ResolveRestingVelocity(link.normal, surface.restitution, surface.friction,
                               {a.velocity, a.acceleration, a.inverseMass}, {b.velocity, b.acceleration, b.inverseMass},
                               link.resting, dt);
        return;
    }
    VelocityChange change;
    if (!ResolveVelocityUpToFriction(link.normal, surface.restitution, surface.friction,
                                     {a.velocity, a.acceleration, a.inverseMass},
                                     {b.velocity, b.acceleration, b.inverseMass}, dt, change)) {
        return;
    }
    if (link.b == kNoBody) return;
    b.velocity += change.impulse * -b.inverseMass;
}
