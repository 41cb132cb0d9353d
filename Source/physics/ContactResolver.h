#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "physics/Contact.h"

class RigidBody;
class SelectionTree;

// Separates the bodies of a step's contacts: first the position pass, always
// taking the deepest contact next, then the velocity pass, always taking the
// contact whose bodies approach fastest. Both passes are bounded by three
// iterations per contact.
//
// The next contact is found with a tournament tree over the contacts instead
// of a scan of the whole list, and resolving a contact refreshes only the
// contacts that share a body with it (the others cannot change). The choice
// made at every iteration is the one the scan would make, ties going to the
// first contact in the list, so the passes give the same result at a cost
// that grows with n log n instead of n squared.
//
// Before the passes, each contact between two bodies learns whether its
// lower body rests on something (RestingSide): a resting push between them
// then moves the upper body alone, as the lower one hands it on to what it
// rests on, so a pile holds its weight at once instead of passing it down
// body by body and sinking into itself. Two bodies keep a hair of their
// overlap when the position pass resolves them, so they are found touching
// again at the next step.
//
// Neither pass reads what the other writes: the position pass reads
// penetrations and moves positions, the velocity pass reads and changes
// velocities. So when every body of a long list moves plainly (a move that
// touches only the body and its shapes) and has no rod partners, the
// velocity pass runs on a thread of the resolver's own while the position
// pass runs on the caller's, and both give what they give one after the
// other. Before the passes, that thread lists the refreshes of the second
// half of the contacts while the caller lists the first.
class ContactResolver {
public:
    ContactResolver();
    ~ContactResolver();
    ContactResolver(const ContactResolver&) = delete;
    ContactResolver& operator=(const ContactResolver&) = delete;

    // The position pass, the velocity pass, then the list is emptied.
    void Resolve(std::vector<Contact>& contacts, float dt);
    void ResolveInterpenetrations(std::vector<Contact>& contacts);
    void ResolveVelocities(std::vector<Contact>& contacts, float dt);

    // Penetrations at or below this are left alone.
    static constexpr float kPenetrationSlop = 0.01f;
    // What a resolved penetration between two bodies keeps of its overlap,
    // under the slop: they stay touching, so the next step finds the contact
    // again and a body resting on another stays held up by it. (A line, a
    // polygon or a box finds a body resting on it by looking a step ahead.)
    static constexpr float kKeptOverlap = 0.9f * kPenetrationSlop;
    static constexpr unsigned int kIterationsPerContact = 3;

    unsigned int m_iterationLimit = 0;
    unsigned int m_iterationsUsed = 0;

    // From how many contacts the two passes of Resolve run side by side (on
    // a machine with more than one processor): a shorter list is done before
    // the other thread would wake. Tests set it to compare both ways.
    static uint32_t& SideBySideFrom();
    // The processor time the resolver's own thread has spent on passes, for
    // a measure of the whole work of a step.
    double SideProcessorSeconds() const;

    static constexpr uint32_t kNoBody = 0xffffffffu;
    // What a pass reads of a contact to refresh its key, packed: its bodies'
    // numbers (b kNoBody when it has no second body), its normal, whether it
    // may be chosen at all (1 or 0), the slot of its second body (b, or the
    // passes' zero slot when b is kNoBody), and which of its bodies rests on
    // something. Both passes only read it.
    struct Link {
        uint32_t a;
        uint32_t b;
        Vector3 normal;
        uint32_t usable;
        uint32_t bSlot;
        RestingSide resting;
    };

private:
    // The passes over a list whose bodies IndexBodies numbered, each taking
    // up to m_iterationLimit iterations; they answer how many they took.
    unsigned int InterpenetrationPass(std::vector<Contact>& contacts);
    unsigned int VelocityPass(std::vector<Contact>& contacts, float dt);
    class SideThread;
    struct PassBody;
    // Contact::ResolveVelocity on the pass's copies of bodies a and b (b
    // the zero slot when the contact has none) that have no rod partners.
    struct Surface;
    static void ResolvePacked(const Surface& surface, const Link& link, PassBody& a, PassBody& b, float dt);
    // After a packed resolution of contact selected that pushed its upper
    // body alone off a resting one, without bounce or friction:
    // HoldOnTwoSupports with the hold of the body's own it still closes on
    // fastest, of those alike. before: the two bodies' velocities before the
    // resolution.
    void HoldSecondSupport(uint32_t selected, const Link& r, const Vector3& beforeA, const Vector3& beforeB);
    // Which contacts name each body, as A or as B: each body named gets a
    // dense number for this pass, and its contacts sit in one run of
    // m_bodyContacts in list order. Then every contact's refresh list.
    void IndexBodies(std::vector<Contact>& contacts);
    // IndexBodies up to the refresh lists, with room for them made; it also
    // marks each contact's resting side.
    void NumberBodies(std::vector<Contact>& contacts);
    // Each link's and contact's resting side: the lower body, where a contact
    // of its own holds it up and the upper body can be moved.
    void FindRestingSides(std::vector<Contact>& contacts);
    // Where a thread's refresh lists and tree groups ended.
    struct ListEnds {
        uint32_t refreshes = 0;
        uint32_t plans = 0;
    };
    // The refresh lists and tree groups of contacts from up to to, written
    // from the given places on, with the thread's own group stamps.
    ListEnds ListRefreshes(uint32_t from, uint32_t to, uint32_t refreshAt, uint32_t planAt,
                           std::vector<uint32_t>& groupStamps);
    // The lists of the second half of the contacts, which either thread may
    // take, into the room after the most the first half can take; and the
    // two halves joined into one run of lists.
    ListEnds ListSecondHalf(std::vector<uint32_t>& groupStamps);
    void JoinLists(const ListEnds& first, const ListEnds& second);
    void ListAllRefreshes();
    // The run walked second for a contact: its B's, or the empty run past
    // the bodies when it has no other body or names A twice.
    uint32_t SecondRun(const Link& r) const;
    // Settles the tree after the keys of a resolved contact's refreshes
    // were set.
    void SettlePlanned(SelectionTree& tree, uint32_t resolved) const;
    // Calls visit once for every contact that names one of the bodies.
    template <class Visit>
    void ForContactsOf(const std::vector<const RigidBody*>& bodies, Visit visit);

    // The pass's mark on the bodies it numbered; unique over every resolver.
    uint32_t m_indexMark = 0;
    // Body number n's contacts are m_bodyContacts[m_bodyStarts[n]] up to
    // m_bodyContacts[m_bodyStarts[n + 1]]; the number past the bodies has
    // an empty run.
    std::vector<uint32_t> m_bodyStarts;
    // A contact in a body's run, and its other body's number (the body's
    // own when the contact has no other body or names this one twice).
    struct RunEntry {
        uint32_t contact;
        uint32_t other;
    };
    std::vector<RunEntry> m_bodyContacts;
    // A contact that resolving another refreshes, and which of the resolved
    // contact's movements its first side (low byte) and its second side
    // (next byte) take: 0 A's, 1 B's, 2 none.
    struct Refresh {
        uint32_t contact;
        uint32_t sides;
    };
    // Contact i's refreshes are m_refreshes[m_refreshStarts[i]] up to
    // m_refreshes[m_refreshStarts[i + 1]]: every contact that shares a body
    // with it, once. Only grown: entries past the last start are stale.
    std::vector<uint32_t> m_refreshStarts;
    std::vector<Refresh> m_refreshes;
    std::vector<uint32_t> m_visitStamp;
    // Contact i's tree groups are m_plans[m_planStarts[i]] up to
    // m_plans[m_planStarts[i + 1]]: those of its refreshes that may be
    // chosen, once each. A group's stamp is the contact (+ 1) that last
    // listed it.
    std::vector<uint32_t> m_planStarts;
    std::vector<uint64_t> m_plans;
    std::vector<uint32_t> m_groupStamp;
    std::vector<uint32_t> m_sideGroupStamp;
    // The first contact of the second half, and where its lists start.
    uint32_t m_listSplit = 0;
    uint32_t m_secondListStart = 0;
    // How many bodies the pass numbered.
    uint32_t m_bodyCount = 0;
    // Whether every numbered body moves plainly and has no children and no
    // rod partners.
    bool m_plainBodies = false;
    // By body number, in the velocity pass: what a resolution reads of the
    // body, copied from it whenever it may have changed, and whether it has
    // rod partners. Resolutions of contacts whose bodies have none work on
    // these copies and write the changes through to the bodies.
    struct PassBody {
        Vector3 velocity;
        Vector3 acceleration;
        float inverseMass;
        uint32_t partners;
    };
    std::vector<PassBody> m_passBodies;
    // By body number: the body and its inverse mass, and past them the
    // zero slot (no body, an inverse mass of -0: m + (-0) is m). Where the
    // position pass keeps the body's place: its position and then its
    // circles' from m_places[place] on (count of them), or kMovesItself for
    // a body it moves by its own translation.
    struct PositionBody {
        RigidBody* body;
        float inverseMass;
        uint32_t place;
        uint32_t count;
    };
    static constexpr uint32_t kMovesItself = 0xffffffffu;
    std::vector<PositionBody> m_positionBodies;
    // Whether every numbered body moves plainly and has no children: then
    // moving one changes only it and its shapes, and the position pass keeps
    // the places of those of only circles in a packed list of its own (the
    // pass never reads a place), written to them when it ends.
    bool m_plainMoves = false;
    std::vector<Vector3> m_places;
    // Copies the places in, when every body moves plainly, and writes them
    // back to the bodies and their circles once the pass ends.
    void PlaceBodies();
    void StorePlaces();
    // Moves a numbered body as its Translate does.
    void MoveBody(PositionBody& entry, const Vector3& move);
    // By contact: the packed links, and the position pass's penetrations
    // (written back to the contacts when it ends).
    std::vector<Link> m_links;
    std::vector<float> m_penetrations;
    // By body number: whether it rests on something in this list.
    std::vector<uint8_t> m_supported;
    // By contact, what the velocity pass reads of it besides its link: it
    // reads no contact record, which the position pass writes.
    struct Surface {
        float restitution;
        float friction;
        // Neither bounce nor friction.
        bool Plain() const { return restitution == 0.0f && friction == 0.0f; }
    };
    std::vector<Surface> m_surfaces;
    uint32_t m_stamp = 0;
    // Each pass's own keys and tree, so that the two can run at once.
    std::vector<float> m_keys;
    std::vector<uint64_t> m_tree;
    std::vector<float> m_velocityKeys;
    std::vector<uint64_t> m_velocityTree;
    std::vector<const RigidBody*> m_touched;
    std::unique_ptr<SideThread> m_side;
};
