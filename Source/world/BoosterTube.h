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
    void LayOutMembers(Object* member, float separation) override;
    Object* MakeMember(Object* member, bool first) override;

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
    LogicItem* m_laneEffect = nullptr;
};
