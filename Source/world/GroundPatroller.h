#pragma once

#include <cstdint>
#include <vector>

#include "engine/Vector3.h"
#include "world/Enemy.h"
#include "world/Land.h"

class LineShape;
class PolygonShape;

// The enemies that walk their land's outline back and forth between two
// patrol points: the snail and the tiger. The path, its winding, how it is
// drawn, copied and carried along in the editor are the same for both.
class GroundPatroller : public Enemy {
public:
    using Enemy::Enemy;

    // The shapes, then the patrol path.
    void DebugDraw(Graphics& graphics) override;
    // The patrol path along the land's outline, from the outline point
    // below the path's start to the one below its end, in the path's
    // winding; nothing without a land.
    void DrawPatrolPath(Graphics& graphics);
    std::vector<OutlineLine> PatrolPath();
    void CopyTo(Object* clone) override;
    // The patrol points move with the body only while the kind says so.
    void Translate(float dx, float dy, float dz) override;

    // The facing of the outward leg: +z walking with the outline's winding.
    void FaceByPath();
    // At the path's start (w 0), facing the outward leg.
    void StandAtPathStart();
    // The outline of the land patrolled, or null when the land is gone or is
    // no land; one console line the first time for a parent that is no land.
    PolygonShape* PatrolOutline();
    // The patrol velocity along an edge: with the winding while the leg and
    // the path's winding agree.
    Vector3 PatrolVelocity(const LineShape& edge) const;

    int32_t m_classValue = 0;
    bool m_clockWisePath = false;
    Vector3 m_pathStart{};
    Vector3 m_pathEnd{};
    bool m_warnedParent = false;

protected:
    bool PatrolFeet(Land*& land, Vector3& start, Vector3& end);
    // Whether a move of the body now is an edit that takes the patrol points
    // along; during play they stay where the level put them.
    virtual bool PatrolPointsFollow() = 0;
};
