#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/PooledList.h"
#include "engine/System.h"
#include "physics/BroadPhase.h"
#include "physics/ChainWaves.h"
#include "physics/ContactResolver.h"
#include "physics/ForceRegistry.h"
#include "physics/GravityGenerator.h"

class Constraint;
class LineShape;
class ForceGenerator;
class Object;
class PolygonShape;
class RigidBody;
class RodConstraint;
class Shape;

// Moves and collides every physical body of the level, one fixed step of
// 0.016 s per Update whatever the frame time. It lists the bodies, force
// generators and constraints, and owns the memory of every body shape and of
// the generators made by message. Everything reaches it by message.
class Physics : public System {
public:
    static constexpr float kStep = 0.016f;
    static constexpr int kConstraintPasses = 25;
    static constexpr std::size_t kPoolElementsPerBlock = 128;
    static constexpr float kDefaultGravityY = -100.8f;

    explicit Physics(GameEngine& engine);
    ~Physics() override;

    void Init() override;
    // One step of exactly kStep; dt is not used.
    void Update(float dt) override;
    void Shutdown() override;
    void HandleMessage(Message& message) override;

    void AddBody(RigidBody* body);
    // Takes the body out of every list, contact list, candidate list, force
    // registration and rod it is in, and gives its shapes back, whatever its
    // flags are by now.
    void RemoveBody(RigidBody* body);
    void Integrate(float dt);
    void Collide(float dt);

    const PooledList<RigidBody*>& Bodies() const { return m_bodies; }
    const PooledList<RigidBody*>& CollisionList() const { return m_collisionList; }
    const PooledList<Object*>& StepObjects() const { return m_stepObjects; }
    const PooledList<ForceGenerator*>& Generators() const { return m_generators; }
    const ForceRegistry& Registry() const { return m_registry; }
    const std::vector<Constraint*>& Constraints() const { return m_constraints; }
    // The broad phase's pairs {first party, partner} of the latest collision
    // pass, in the order the narrow phase takes them.
    const std::vector<std::pair<RigidBody*, RigidBody*>>& BroadPhasePairs() const { return m_pairs; }
    const ContactResolver& Resolver() const { return m_resolver; }
    GravityGenerator& Gravity() { return m_gravity; }
    const BlockPool& ShapePool() const { return m_shapePool; }
    int GroupCounter() const { return m_groupCounter; }
    bool IsPaused() const { return m_paused != 0; }
    // Contacts the collision pass of the latest step found.
    std::size_t LastContactCount() const { return m_lastContactCount; }
    // The contacts of the step under way; empty between steps, as the
    // resolver empties it.
    const std::vector<Contact>& StepContacts() const { return m_contacts; }
    std::size_t LiveShapeCount() const { return m_liveShapes.size(); }

private:
    Shape* BuildShape(int32_t kind, RigidBody* body);
    void DestroyShape(RigidBody& body, int index);
    void CreateGenerator(Message& message);
    void DestroyGenerator(ForceGenerator* generator);
    void AddRod(RodConstraint* constraint, RigidBody* a, RigidBody* b);
    void RemoveRod(RodConstraint* constraint, RigidBody* a, RigidBody* b);
    void SetCollidable(RigidBody* body, bool on);

    void FindCollisionPairs(const std::vector<RigidBody*>& ordered);
    // Fills m_candidates with every pair of ordered indices {low, high}
    // (low << 32 | high, ascending) whose circles may overlap; low is moving.
    void FindCandidatePairs(const std::vector<RigidBody*>& ordered);
    // The narrow phase of a pair whose moving party a is anything but a
    // plain body of one circle, which CollideOneCircle takes.
    void CollideBodies(RigidBody& a, RigidBody& b);
    void CollideOneCircle(RigidBody& a, RigidBody& b);
    // One of a's shapes against each of b's in turn, a put at the other's
    // depth for each test and back after, up to the first solid hit. False
    // once either body is dead, when the pair's tests end.
    template <class PlaceAtDepth>
    bool CollideShapeWithBody(RigidBody& a, Shape& shapeA, RigidBody& b, PlaceAtDepth placeAtDepth);
    // The constraint passes of one step, in list order as SolveConstraints
    // runs them.
    void SolveConstraintPasses(float dt);
    // One shape of the moving party against one of the other's: the pure
    // tests answer, and the contact, the flags and the contact lists are
    // written here. True when a solid contact was recorded.
    bool TestShapes(RigidBody& a, Shape& shapeA, RigidBody& b, Shape& shapeB);
    void RecordLineContact(const Contact& contact, Shape& shapeA, LineShape& line);
    void RecordSensorTouch(RigidBody& a, Shape& shapeA, RigidBody& b, Shape& shapeB);

    // Takes an entry out of a list; during a step the entry is only blanked,
    // so that the walks under way stay on valid nodes.
    // Where each entry of a list sits, so that a removal does not walk the
    // list; an entry listed twice has both nodes, the earlier first. Nearly
    // every entry is listed once: its node is held in place, and only later
    // ones in a vector, so that listing and unlisting a level's thousands of
    // bodies makes no vector for each.
    template <class T>
    struct ListedNodes {
        typename PooledList<T*>::Node* first = nullptr;
        std::vector<typename PooledList<T*>::Node*> later;
    };
    template <class T>
    using NodeIndex = std::unordered_map<const T*, ListedNodes<T>>;
    template <class T>
    void AddToList(PooledList<T*>& list, NodeIndex<T>& index, T* entry);
    template <class T>
    bool RemoveFromList(PooledList<T*>& list, NodeIndex<T>& index, const T* entry);
    // A body whose contact or candidate lists may hold shapes; only these are
    // scrubbed when shapes go, and one found with nothing left leaves them.
    void NoteShapeHolder(RigidBody* body);
    void DropShapeHolder(RigidBody* body);
    void CompactLists();
    void ForgetShapesEverywhere(const std::vector<Shape*>& shapes);
    void ForgetRodsOf(RigidBody* body);
    // Finishes the removals that a step deferred.
    void FinishDeferredRemovals();
    // Drops from every contact list the polygon edges that an edit of their
    // polygon has moved in memory since the last step.
    void ScrubMovedEdges();
    // A body whose state is not a finite number is reset before it can spread
    // NaNs to its neighbours through contacts.
    void CheckFiniteBodies();
    void ResetNonFiniteBody(RigidBody& body);

    PooledList<RigidBody*> m_bodies;
    PooledList<RigidBody*> m_collisionList;
    PooledList<Object*> m_stepObjects;
    NodeIndex<RigidBody> m_bodyNodes;
    NodeIndex<RigidBody> m_collisionNodes;
    NodeIndex<Object> m_stepObjectNodes;
    PooledList<ForceGenerator*> m_generators;
    ForceRegistry m_registry;
    std::vector<Constraint*> m_constraints;
    ContactResolver m_resolver;
    GravityGenerator m_gravity;
    BlockPool m_shapePool;
    int m_groupCounter = 0;
    uint8_t m_paused = 0;

    // Every body that is or was in the body or collision list and is not
    // dead: the bodies whose contact lists may point at shapes.
    std::unordered_set<RigidBody*> m_knownBodies;
    // The known bodies that may hold shapes in their lists (see
    // NoteShapeHolder); each knows its place here.
    std::vector<RigidBody*> m_shapeHolders;
    std::unordered_set<Shape*> m_liveShapes;
    // A set, not a list: a level clear takes out thousands of polygons.
    std::unordered_set<PolygonShape*> m_livePolygons;
    uint64_t m_seenEdgeGeneration = 0;

    // The step's working lists: the ordered bodies and the broad-phase pairs
    // {first party, partner} in record order.
    std::vector<RigidBody*> m_moving;
    std::vector<RigidBody*> m_static;
    std::vector<RigidBody*> m_ordered;
    // The bodies of the step's rods, to tell a single rope from any other set.
    std::vector<const RigidBody*> m_chainBodies;
    // The step's rods, by place in the constraint list, and where each chain
    // of them starts (and, last, where they end).
    std::vector<RodOfTheStep> m_stepRods;
    std::vector<std::size_t> m_chainStarts;
    ChainWaves m_chainWaves;
    std::vector<std::pair<RigidBody*, RigidBody*>> m_pairs;
    // The broad phase's packed boxes (by ordered index), the bodies it
    // cannot place and its candidate pairs.
    std::vector<BroadPhase::Box> m_bounds;
    std::vector<uint32_t> m_wildBodies;
    BroadPhase m_broadPhase;
    std::vector<uint64_t> m_candidates;
    // The solid contacts the collision pass records, in the order found.
    std::vector<Contact> m_contacts;

    bool m_stepping = false;
    bool m_listsNeedCompaction = false;
    bool m_suppressShapeForget = false;
    std::vector<RigidBody*> m_removedDuringStep;
    std::size_t m_lastContactCount = 0;
    // Marks the bodies CheckFiniteBodies has looked at this step.
    uint32_t m_finiteCheckMark = 0;
};
