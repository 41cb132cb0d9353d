#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "objects/ObjectType.h"
#include "world/Enemy.h"

class LineShape;
class PolygonShape;

// The snail: creeps back and forth along the outline of its land between its
// two patrol points, turning its body smoothly to the slope.
class Snail : public Enemy {
public:
    explicit Snail(GameEngine& engine);

    void Init() override;
    void Update(float dt) override;
    void Reset() override;
    void DebugDraw(Graphics& graphics) override;
    void CopyTo(Object* clone) override;
    void Translate(float dx, float dy, float dz) override;

    // The facing of the outward leg: +z walking with the outline's winding.
    void FaceByPath();

    int32_t m_classValue = 0;
    bool m_clockWisePath = false;
    Vector3 m_pathStart{};
    Vector3 m_pathEnd{};
    // The edge the snail walks on, and the one nearest it this frame; both
    // belong to the land's outline.
    LineShape* m_surfaceEdge = nullptr;
    LineShape* m_nearestEdge = nullptr;
    bool m_isAligning = false;
    // -1 idle; counts 0..49 while a new edge is kept after an alignment.
    int32_t m_holdFrames = -1;
    // The outline's edge storage the two edges were taken from.
    uint64_t m_edgeGeneration = 0;
    bool m_warnedParent = false;
    static constexpr int32_t kHoldFrames = 50;
};

// The outline of the enemy's land, or null when the land is gone or is no
// land; one console line the first time for a parent that is no land.
PolygonShape* PatrolOutline(Enemy& enemy, bool& warned);
// The patrol velocity along an edge: with the winding while the leg and the
// path's winding agree.
Vector3 PatrolVelocity(const Enemy& enemy, bool clockWisePath, const LineShape& edge);
