#pragma once

#include <cstdint>
#include <vector>

#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "objects/Object.h"

class RigidBody;
class RopeComponent;

// The settings of one growing or retracting of a rope, filled by the caller
// and copied into the rope.
struct RopeGrowPath {
    // Calls over which to grow or retract; 1 means all at once.
    uint32_t duration = 1;
    uint32_t grown = 0;
    uint32_t callsPerLink = 1;
    uint32_t tick = 0;
    // When not 0, the retract is planned for this many links.
    uint32_t linkTarget = 0;
    uint32_t linksPerCall = 1;
    uint8_t firstCall = 0;
    uint8_t fromTheEnd = 0;
    // One direction per link to grow, in order.
    std::vector<Vector3> directions;
    Vector3 startPosition;
    // Outside bodies the grown rope starts and ends at; null: new masses.
    RigidBody* startBody = nullptr;
    RigidBody* endBody = nullptr;
};

// A chain of links, each two masses joined by a rod; n links share n + 1
// masses. Physics moves the masses and keeps the rods at length; the rope
// builds, grows, shortens and destroys its links, passes settings on to them
// and damps its masses once a frame. Either end may be an outside body (the
// frog, a pole): the rope joins it but never kills it, and most setters leave
// it alone. Created hidden, inactive and empty.
class Rope : public Object {
public:
    static constexpr float kDefaultSegmentLength = 5.0f;
    // The velocity factor of the once-a-frame damping.
    static constexpr float kFrameDamping = 0.97f;
    static constexpr int kMaxRelaxation = 25;

    explicit Rope(GameEngine& engine);
    ~Rope() override;

    void Update(float dt) override;
    // Every link, mass and rod of the rope dies with it, outside bodies excepted.
    void OnDestroy() override;
    void SetVisible(bool visible) override;
    void SetActive(bool active) override;
    // Passed to every mass; the rope's own flag is not changed.
    void SetCulled(bool culled) override;
    // Moves every mass; the rope object itself stays where it is.
    void Translate(float dx, float dy, float dz) override;

    // A straight rope from the position along the vector, one link per whole
    // segment length; a built rope loses its old links first.
    void Build(float x, float y, float z, float vx, float vy, float vz);
    // One link more at the end (from the start body, or a new mass at the
    // position, when the rope is empty); the direction is taken as given.
    void AppendSegment(RigidBody* startBody, float dx, float dy, float dz, float x, float y, float z);
    // The first link starts at the body from now on, one segment from it.
    void AttachStart(RigidBody* body);
    void RemoveFirstSegment();
    // Mass i (i < link count: the start of link i; i = link count: the end of
    // the last link); throws std::out_of_range beyond that or without links.
    RigidBody* GetMass(uint32_t index) const;
    RigidBody* GetEndMass() const;
    // The total is shared among the rope's own masses; pinned masses stay pinned.
    void SetInverseMass(float total);
    void SetDamping(float damping);
    void SetRestitution(float restitution);
    void SetFriction(float friction);
    void SetVelocity(float x, float y, float z);
    void SetNoCollide(bool noCollide);
    void SetThickness(int32_t thickness);
    // Every rod's pass limit, capped at 25.
    void SetRelaxation(int32_t relaxation);
    // The rope's masses never collide with each other.
    void IgnoreSelfCollisions();

    void SetGrowPath(const RopeGrowPath& path);
    // Adds one link every so many calls, along the next direction.
    void GrowStep();
    void StartGrowing(const RopeGrowPath& path);
    // Removes the planned share of links; called once a frame until empty.
    void Retract();

    uint32_t LinkCount() const { return m_linkCount; }

    // A link reads null from its kill on; every walk over them skips those.
    std::vector<ObjectPtr<RopeComponent>> m_links;
    uint32_t m_linkCount = 0;
    float m_length = 0.0f;
    float m_inverseMass = 0.0f;
    float m_segmentLength = kDefaultSegmentLength;
    int32_t m_relaxation = 0;
    RopeGrowPath m_growPath;
    uint8_t m_endIsOutside = 0;
    uint8_t m_startIsOutside = 0;
    uint8_t m_built = 0;
    // Links a retract took off the list while their rod still held an
    // outside end; they die when the rope is emptied or destroyed.
    std::vector<ObjectPtr<RopeComponent>> m_detachedLinks;

private:
    RopeComponent* NewLink();
    // The first and last links, or null when there are none or they died.
    RopeComponent* FirstLink() const;
    RopeComponent* LastLink() const;
    // The last link's end mass, which a new link starts at; null without one.
    RigidBody* LastEndMass() const;
    // Every mass of the rope from the start to the end, outside bodies included.
    std::vector<RigidBody*> Masses() const;
    bool IsOutside(const RigidBody* body) const;
    void DestroyLinks();
    void KillDetachedLinks();
    // Takes the last link off the list and keeps the count in step.
    void PopLastLink();
    void RetractFromEnd();
    void RetractFromStart();
};
