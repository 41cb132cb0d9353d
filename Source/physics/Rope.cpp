/*
 * Keeps an ordered list of links in which neighbours share a mass: a link's end mass is the start
 * mass of the next. Build makes a straight rope at once, SetGrowPath with repeated GrowStep calls
 * adds links one at a time, and StartGrowing with repeated Retract calls takes them off again from
 * either end. Killing a link takes its rod and end mass along, so the code kills the first start
 * mass separately and clears a link's pointer to an outside end before the kill. The two outside
 * flags decide which bodies are spared, and they must match the current ends of the list.
 */
#include "physics/Rope.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Console.h"
#include "objects/ObjectType.h"
#include "physics/Constraint.h"
#include "physics/RigidBody.h"
#include "physics/Rod.h"
#include "physics/RodConstraint.h"
#include "physics/RopeComponent.h"

Rope::Rope(GameEngine& engine) : Object(engine) {
    m_type = ObjectType::Rope;
    SetFlag(ObjectFlags::Visible | ObjectFlags::Active, false);
}

Rope::~Rope() = default;

// The new object is read back from the message after the broadcast. The result is null when no
// object was supplied or it is not a rope component, and callers then stop without adding a link.
RopeComponent* Rope::NewLink() {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::RopeComponent;
    Broadcast(create);
    return dynamic_cast<RopeComponent*>(create.object);
}

RopeComponent* Rope::FirstLink() const { return m_links.empty() ? nullptr : m_links.front().Get(); }

RopeComponent* Rope::LastLink() const { return m_links.empty() ? nullptr : m_links.back().Get(); }

RigidBody* Rope::LastEndMass() const {
    RopeComponent* last = LastLink();
    return last != nullptr ? last->m_endMass.Get() : nullptr;
}

// Takes the first link's start mass and then the end mass of each link, so a shared mass is listed
// once: 3 links give 4 masses. Dead links and missing masses are skipped, so a position in this
// list need not match a GetMass index.
std::vector<RigidBody*> Rope::Masses() const {
    std::vector<RigidBody*> masses;
    if (m_links.empty()) return masses;
    masses.reserve(m_links.size() + 1);
    RopeComponent* first = FirstLink();
    if (first != nullptr && first->m_startMass != nullptr) masses.push_back(first->m_startMass);
    for (RopeComponent* link : m_links) {
        if (link != nullptr && link->m_endMass != nullptr) masses.push_back(link->m_endMass);
    }
    return masses;
}

// Compares the body with the current two ends of the list, so ask before changing the links, their
// masses or the outside flags.
bool Rope::IsOutside(const RigidBody* body) const {
    if (body == nullptr || m_links.empty()) return false;
    RopeComponent* first = FirstLink();
    if (m_startIsOutside && first != nullptr && body == first->m_startMass) return true;
    RopeComponent* last = LastLink();
    return m_endIsOutside && last != nullptr && body == last->m_endMass;
}

void Rope::Update(float) {
    // The factor applies per call whatever the time step: a speed of 100 becomes 97, then 94.09.
    // Outside bodies at the ends are damped too.
    for (RigidBody* mass : Masses()) mass->m_velocity *= kFrameDamping;
}

void Rope::OnDestroy() { DestroyLinks(); }

void Rope::KillDetachedLinks() {
    std::vector<ObjectPtr<RopeComponent>> detached;
    // The member list is emptied before the first kill, so anything that comes back here during a
    // kill finds no links left to handle.
    detached.swap(m_detachedLinks);
    for (RopeComponent* link : detached) {
        if (link != nullptr) link->Kill();
    }
}

void Rope::DestroyLinks() {
    KillDetachedLinks();
    if (!m_links.empty()) {
        RopeComponent* first = FirstLink();
        // Links take their end masses along when they die, but the very first start mass is no
        // link's end and has to be killed here.
        if (first != nullptr && first->m_startMass != nullptr && !IsOutside(first->m_startMass)) {
            first->m_startMass->Kill();
        }
        // An outside end is only let go of: the last link takes its rod along
        // and leaves the body alive.
        RopeComponent* last = LastLink();
        if (last != nullptr && IsOutside(last->m_endMass)) last->m_endMass = nullptr;
        for (RopeComponent* link : m_links) {
            if (link != nullptr) link->Kill();
        }
    }
    m_links.clear();
    m_linkCount = 0;
    m_built = 0;
}

void Rope::SetVisible(bool visible) {
    Object::SetVisible(visible);
    for (RopeComponent* link : m_links) {
        if (link == nullptr) continue;
        // The qualified call runs the base version and bypasses an override in the link, so the
        // choice of which masses to touch stays with the rope. A shared mass is reached twice, as
        // one link's end and as the next one's start.
        link->Object::SetVisible(visible);
        if (link->m_rod != nullptr) link->m_rod->SetVisible(visible);
        if (link->m_startMass != nullptr && !IsOutside(link->m_startMass)) link->m_startMass->SetVisible(visible);
        if (link->m_endMass != nullptr && !IsOutside(link->m_endMass)) link->m_endMass->SetVisible(visible);
    }
}

void Rope::SetActive(bool active) {
    Object::SetActive(active);
    // As for visibility, an outside body is not the rope's to switch off: the
    // frog stays active while its tongue is put away.
    for (RopeComponent* link : m_links) {
        if (link == nullptr) continue;
        link->Object::SetActive(active);
        if (link->m_rod != nullptr) link->m_rod->SetActive(active);
        if (link->m_startMass != nullptr && !IsOutside(link->m_startMass)) link->m_startMass->SetActive(active);
        if (link->m_endMass != nullptr && !IsOutside(link->m_endMass)) link->m_endMass->SetActive(active);
    }
}

void Rope::SetCulled(bool culled) {
    for (RigidBody* mass : Masses()) mass->SetCulled(culled);
}

void Rope::Translate(float dx, float dy, float dz) {
    for (RigidBody* mass : Masses()) mass->Translate(dx, dy, dz);
}

void Rope::Build(float x, float y, float z, float vx, float vy, float vz) {
    m_flags = ObjectFlags::Visible | ObjectFlags::Active;
    if (m_built) DestroyLinks();
    m_built = 1;
    // Cleared after DestroyLinks, which needs the old flags to spare the outside bodies of the
    // former rope.
    m_startIsOutside = 0;
    m_endIsOutside = 0;
    Vector3 v(vx, vy, vz);
    m_length = v.Length();
    v.Normalize();
    // Written as a negated comparison so that a NaN segment length is refused along with zero and
    // negative ones.
    if (!(m_segmentLength > 0.0f) || !std::isfinite(m_segmentLength) || !std::isfinite(m_length)) {
        ConsoleLine("Rope", "A rope was built without links: its segment length %g cannot divide a length of %g",
                    static_cast<double>(m_segmentLength), static_cast<double>(m_length));
        return;
    }
    // The remainder is dropped: a length of 23 with segments of 5 gives 4 links reaching 20, while
    // m_length stays 23. A vector shorter than one segment gives no links.
    const uint32_t count = static_cast<uint32_t>(std::floor(m_length / m_segmentLength));
    const Vector4 direction(v, 0.0f);
    for (uint32_t i = 0; i < count; ++i) {
        RopeComponent* link = NewLink();
        if (link == nullptr) break;
        if (i == 0) {
            link->Build(nullptr, nullptr, m_segmentLength, Vector4(x, y, z, 0.0f), direction);
        } else {
            // Starting at the previous link's end mass is what makes the two links share it, so
            // the link must be pushed before the next one is built.
            link->Build(LastEndMass(), nullptr, m_segmentLength, Vector4(), direction);
        }
        m_links.push_back(link);
        ++m_linkCount;
    }
    IgnoreSelfCollisions();
}

// The start body and position count only while the rope is empty; later links continue from the
// last end mass and use just the direction.
void Rope::AppendSegment(RigidBody* startBody, float dx, float dy, float dz, float x, float y, float z) {
    RopeComponent* link = NewLink();
    if (link == nullptr) return;
    const Vector4 direction(dx, dy, dz, 0.0f);
    if (m_links.empty()) {
        link->Build(startBody, nullptr, m_segmentLength, Vector4(x, y, z, 0.0f), direction);
        if (startBody != nullptr) m_startIsOutside = 1;
        m_built = 1;
    } else {
        link->Build(LastEndMass(), nullptr, m_segmentLength, Vector4(), direction);
    }
    m_links.push_back(link);
    m_length += m_segmentLength;
    ++m_linkCount;
}

void Rope::AttachStart(RigidBody* body) {
    if (body == nullptr || m_links.empty()) return;
    RopeComponent* first = FirstLink();
    if (first == nullptr) return;
    RigidBody* former = first->m_startMass;
    if (former == body) return;
    // Asked before the link is rebuilt, because IsOutside compares against the first link's start
    // mass, which is about to change.
    bool formerIsOutside = IsOutside(former);
    first->DetachRod();
    RigidBody* end = first->m_endMass;
    Vector3 u = end != nullptr ? (end->m_position.Xyz() - body->m_position.Xyz()).Normalized() : Vector3();
    first->Build(body, end, m_segmentLength, body->m_position, Vector4(u, 0.0f));
    // The former start mass was the rope's own: left alive it would stay in
    // the level with nothing to kill it. The new start is somebody else's
    // body, which the rope must never kill.
    if (former != nullptr && !formerIsOutside) former->Kill();
    m_startIsOutside = 1;
}

// Drops the first inner mass and keeps the start: with masses 0, 1, 2, 3 the front link dies with
// mass 1, and the next link then runs from 0 to 2. Its rod is attached anew at one segment length,
// so the solver draws the two together. A rope of a single link is left as it is.
void Rope::RemoveFirstSegment() {
    if (m_links.size() < 2) return;
    RopeComponent* front = FirstLink();
    RigidBody* start = front != nullptr ? front->m_startMass.Get() : nullptr;
    if (front != nullptr) front->Kill();
    m_links.erase(m_links.begin());
    if (RopeComponent* first = FirstLink()) {
        first->m_startMass = start;
        if (first->m_rod != nullptr && start != nullptr && first->m_endMass != nullptr) {
            first->m_rod->Attach(start, first->m_endMass, m_segmentLength);
        }
    }
    --m_linkCount;
    m_length = static_cast<float>(m_linkCount) * m_segmentLength;
}

// With 3 links, indices 0 to 2 give start masses, 3 gives the last end mass and 4 throws. A valid
// index can still return null when its link or mass has died.
RigidBody* Rope::GetMass(uint32_t index) const {
    if (m_links.empty() || index > m_linkCount) throw std::out_of_range("rope mass index past the last mass");
    if (index < m_linkCount) {
        RopeComponent* link = index < m_links.size() ? m_links[index].Get() : nullptr;
        return link != nullptr ? link->m_startMass.Get() : nullptr;
    }
    return LastEndMass();
}

RigidBody* Rope::GetEndMass() const { return LastEndMass(); }

void Rope::SetInverseMass(float total) {
    m_inverseMass = total;
    if (m_linkCount == 0 || m_links.empty()) return;
    // The divisor is the number of links: a total of 6 over 3 links gives 2 to each of the rope's
    // own unpinned masses. A total of 0 pins them, and a later call here will not free them again.
    const float share = total / static_cast<float>(m_linkCount);
    auto give = [this, share](RigidBody* mass) {
        // Pinned masses stay pinned.
        if (mass != nullptr && !IsOutside(mass) && mass->m_inverseMass != 0.0f) mass->m_inverseMass = share;
    };
    if (RopeComponent* first = FirstLink()) give(first->m_startMass);
    for (RopeComponent* link : m_links) {
        if (link != nullptr) give(link->m_endMass);
    }
}

void Rope::SetDamping(float damping) {
    for (RigidBody* mass : Masses()) {
        if (!IsOutside(mass)) mass->m_damping = damping;
    }
}

void Rope::SetRestitution(float restitution) {
    for (RigidBody* mass : Masses()) {
        if (!IsOutside(mass)) mass->SetRestitution(restitution);
    }
}

void Rope::SetFriction(float friction) {
    for (RigidBody* mass : Masses()) {
        if (!IsOutside(mass)) mass->SetFriction(friction);
    }
}

void Rope::SetVelocity(float x, float y, float z) {
    for (RigidBody* mass : Masses()) {
        // The test is for pinned masses and not for outside ones, so a movable outside body takes
        // the velocity as well.
        if (mass->m_inverseMass != 0.0f) mass->SetVelocity(x, y, z);
    }
}

void Rope::SetNoCollide(bool noCollide) {
    for (RigidBody* mass : Masses()) mass->SetNoCollide(noCollide);
}

void Rope::SetThickness(int32_t thickness) {
    // Masses get half the thickness as a float and rods get it as a whole number: a thickness of 7
    // gives 3.5 and 3.
    const float size = static_cast<float>(thickness) * 0.5f;
    for (RigidBody* mass : Masses()) {
        if (IsOutside(mass)) continue;
        mass->SetWidth(size);
        mass->SetHeight(size);
    }
    for (RopeComponent* link : m_links) {
        if (link == nullptr) continue;
        link->m_thickness = thickness;
        if (link->m_rod != nullptr) link->m_rod->m_thickness = thickness / 2;
    }
}

// Reaches the constraints that exist now. Rod::Attach gives a new constraint the default pass
// limit, so links added or rods attached later need another call.
void Rope::SetRelaxation(int32_t relaxation) {
    m_relaxation = std::min(relaxation, kMaxRelaxation);
    for (RopeComponent* link : m_links) {
        if (link != nullptr && link->m_rod != nullptr && link->m_rod->m_constraint != nullptr) {
            link->m_rod->m_constraint->m_passLimit = m_relaxation;
        }
    }
}

void Rope::IgnoreSelfCollisions() {
    std::vector<RigidBody*> masses = Masses();
    for (std::size_t i = 0; i < masses.size(); ++i) {
        // Starting at i + 1 names each pair once and no mass with itself: 5 masses send 10
        // messages.
        for (std::size_t j = i + 1; j < masses.size(); ++j) {
            auto ignore = MakeMessage<MsgIgnoreCollision>();
            ignore.a = masses[i];
            ignore.b = masses[j];
            Broadcast(ignore);
        }
    }
}

void Rope::SetGrowPath(const RopeGrowPath& path) {
    m_growPath = path;
    m_growPath.grown = 0;
    m_growPath.tick = 0;
    const std::size_t directions = m_growPath.directions.size();
    // No directions, or a duration of 0: one call per link, never a division.
    if (directions == 0 || m_growPath.duration <= directions) {
        m_growPath.callsPerLink = 1;
    } else {
        // Rounded down, so growth may finish early: a duration of 10 for 4 directions gives 2
        // calls per link and is done after 8 calls.
        m_growPath.callsPerLink = static_cast<uint32_t>(m_growPath.duration / directions);
    }
    m_length = 0.0f;
}

void Rope::GrowStep() {
    RopeGrowPath& path = m_growPath;
    if (path.callsPerLink == 0) path.callsPerLink = 1;
    // Counts calls and goes on at the last one of the interval; with callsPerLink at 3, the third,
    // sixth and ninth calls try to add a link.
    if (++path.tick != path.callsPerLink) return;
    path.tick = 0;
    const std::size_t directions = path.directions.size();
    if (path.grown >= directions) return;
    RopeComponent* link = NewLink();
    // The tick has restarted but grown has not moved, so the same direction is tried again after
    // another full interval.
    if (link == nullptr) return;
    if (path.startBody != nullptr) m_startIsOutside = 1;
    if (path.endBody != nullptr) m_endIsOutside = 1;
    const Vector4 direction(path.directions[path.grown], 0.0f);
    // The end body is handed over with the final direction alone; links before it get a new end
    // mass.
    const bool last = path.grown + 1 == directions;
    if (m_links.empty()) {
        // A one-direction path ends at its end body as well as starting here.
        link->Build(path.startBody, last ? path.endBody : nullptr, m_segmentLength,
                    Vector4(path.startPosition, 0.0f), direction);
        m_built = 1;
    } else {
        link->Build(LastEndMass(), last ? path.endBody : nullptr, m_segmentLength, Vector4(), direction);
    }
    m_links.push_back(link);
    m_length += m_segmentLength;
    ++path.grown;
    ++m_linkCount;
}

// Plans a retract. With 4 links and a duration of 10, callsPerLink is 13 / 4 = 3 and linksPerCall
// is 1. With 10 links and a duration of 4, callsPerLink is 1 and linksPerCall is 2.5 rounded up to
// 3, which removes 3, 3, 3 and 1.
void Rope::StartGrowing(const RopeGrowPath& path) {
    m_growPath = path;
    const uint32_t links = m_growPath.linkTarget != 0 ? m_growPath.linkTarget : m_linkCount;
    // A duration of 0 retracts at once, as a duration of 1 does.
    const uint32_t duration = std::max<uint32_t>(m_growPath.duration, 1);
    m_growPath.callsPerLink = links != 0 ? (duration + links - 1) / links : 1;
    if (links > duration) {
        m_growPath.linksPerCall =
            static_cast<uint32_t>(std::floor(static_cast<double>(links) / duration + 0.5));
    } else {
        m_growPath.linksPerCall = 1;
    }
    m_growPath.firstCall = 1;
}

// The list must not be empty, since pop_back on an empty vector is undefined; the retract loop
// checks this before each round.
void Rope::PopLastLink() {
    m_links.pop_back();
    if (m_linkCount > 0) --m_linkCount;
}

// With 3 links, an outside end and one link per call, the first call sets link 3 aside, the second
// kills it together with link 2, and the third kills link 1 and the start mass if that is the
// rope's own.
void Rope::RetractFromEnd() {
    for (uint32_t n = 0; n < m_growPath.linksPerCall && !m_links.empty(); ++n) {
        RopeComponent* last = LastLink();
        // A link that has already died is just taken off the list, but it still uses up one of
        // this call's removals.
        if (last == nullptr) {
            PopLastLink();
            continue;
        }
        bool firstCall = m_growPath.firstCall != 0;
        m_growPath.firstCall = 0;
        if (m_links.size() > 1 && firstCall && IsOutside(last->m_endMass)) {
            // The rod keeps holding the outside body for a frame; the link
            // lets go of the body so that its death never takes it along.
            last->m_endMass = nullptr;
            // The new last link ends at one of the rope's own masses, which must die with it, so
            // the end no longer counts as outside.
            m_endIsOutside = 0;
            m_detachedLinks.push_back(last);
            PopLastLink();
            continue;
        }
        // A detached link hangs on this link's end mass, which dies now.
        KillDetachedLinks();
        // On the last remaining link the start mass is no other link's end, so it has to be killed
        // here.
        if (m_links.size() == 1 && last->m_startMass != nullptr && !IsOutside(last->m_startMass)) {
            last->m_startMass->Kill();
        }
        if (IsOutside(last->m_endMass)) last->m_endMass = nullptr;
        last->Kill();
        PopLastLink();
    }
}

void Rope::RetractFromStart() {
    for (uint32_t n = 0; n < m_growPath.linksPerCall && !m_links.empty(); ++n) {
        m_growPath.firstCall = 0;
        if (RopeComponent* first = FirstLink()) {
            if (first->m_startMass != nullptr && !IsOutside(first->m_startMass)) first->m_startMass->Kill();
            // This can hold once the first link is also the last; its outside end is let go of so
            // that the kill spares it.
            if (IsOutside(first->m_endMass)) first->m_endMass = nullptr;
            first->Kill();
        }
        m_links.erase(m_links.begin());
        if (m_linkCount > 0) --m_linkCount;
        // The next link's start mass died with this link's end; it must not
        // be reached once the manager has reaped it.
        if (RopeComponent* next = FirstLink()) next->m_startMass = nullptr;
        // The outside start left with the erased link. If the flag stayed set, a later start mass
        // of the rope's own would be taken for an outside body.
        m_startIsOutside = 0;
    }
}

void Rope::Retract() {
    m_growPath.grown = 0;
    if (m_growPath.linksPerCall == 0) m_growPath.linksPerCall = 1;
    if (m_growPath.fromTheEnd) {
        RetractFromEnd();
    } else {
        RetractFromStart();
    }
    if (m_linkCount == 0) {
        // Needed when the remaining links had already died: RetractFromEnd then pops them without
        // reaching its own call, and a link set aside would be left over.
        KillDetachedLinks();
        m_built = 0;
    }
}
