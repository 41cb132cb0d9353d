#pragma once

#include <cstdint>
#include <vector>

#include "engine/CheckedPtr.h"
#include "objects/CurveCollection.h"
#include "objects/ObjectType.h"

class LineShape;
class LogicItem;

// A tube laid along a curve of Bezier segments: a start piece at its mouth
// and tile pieces along the curve. A line across the mouth is its entry
// sensor; the pelican that touches it rides the curve in three lanes, the
// curve and two parallel lanes a lane offset to either side.
class BoosterTube : public CurveCollection {
public:
    explicit BoosterTube(GameEngine& engine);

    void Init() override;
    void Start() override;
    void Update(float dt) override;
    void BuildShapes() override;
    // The shapes, the curve and the two lane curves beside it, in blue.
    void DebugDraw(Graphics& graphics) override;
    void LayOutMembers(Object* member, float separation) override;
    Object* MakeMember(Object* member, bool first) override;
    // Lays the member and copies of it along a stretch as pending objects;
    // the member itself is the first of them (or is killed when the stretch
    // has no room for one). Balls laid in the tube are marked as in it.
    void LayOutMembersInRange(Object* member, float separation, uint32_t segmentA, uint32_t segmentB,
                              float parameterA, float parameterB) override;

    // The pending objects are kept: they leave the tube's members and stand
    // in the level on their own, so that the level file keeps them and a
    // rebuild of the rings leaves them alone.
    void CommitPendingObjects();
    // Kills the pending objects.
    void DiscardPendingObjects();
    // Kills one kept object; an object the tube did not keep is left alone.
    void RemoveObject(Object* object);

    // Moves the whole curve sideways by lanes (-1, 0, +1).
    void SetLane(float lane);
    LineShape* EntryLine() const;

    static constexpr float kLaneOffset = 475.0f;
    static constexpr float kEntryHalfLength = 650.0f;

    std::vector<ObjectPtr<Object>> m_committedObjects;
    std::vector<ObjectPtr<Object>> m_pendingObjects;
    ObjectPtr<Object> m_startPiece;
    float m_startRingZOffset = 0.0f;
    float m_lane = 0.0f;
    // A range layout has placed its template already.
    bool m_rangeTemplateTaken = false;
    LogicItem* m_laneEffect = nullptr;
};
