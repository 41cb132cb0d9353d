/*
 * Lays eight points round a rectangle, ties them together with rods and from then on reads the
 * object's position and direction back from wherever those points have moved. Assemble has to run
 * first, because Update returns at once until it has set the assembled flag.
 */
#include "physics/RigidRectangle.h"

#include <iterator>

#include "objects/ObjectType.h"

namespace {

// Points 0 and 1 are joined twice, as the layout has always been.
constexpr int32_t kRods[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7},
                                {7, 0}, {0, 4}, {2, 6}, {1, 5}, {3, 7}, {0, 1}};

}  // namespace

RigidRectangle::RigidRectangle(GameEngine& engine) : Doll(engine) {
    m_type = ObjectType::RigidRectangle;
    SetFlag(ObjectFlags::Visible | ObjectFlags::Active, false);
}

void RigidRectangle::Assemble(float x, float y, float z, float w, float v, float h) {
    if (m_assembled) ClearLayout();
    m_assembled = 1;
    m_flags = ObjectFlags::Visible | ObjectFlags::Active;
    for (int i = 0; i < 8; ++i) AddPoint();
    m_position = Vector4(x, y, z, w);
    // The points run round the outline, so i and i + 4 lie opposite: with h = 4 and v = 2, point 0
    // sits at (4, 2) and point 4 at (-4, -2), which puts their midpoint on the centre.
    const float offsets[8][2] = {{h, v}, {0, v}, {-h, v}, {-h, 0}, {-h, -v}, {0, -v}, {h, -v}, {h, 0}};
    for (int32_t i = 0; i < 8; ++i) PlacePoint(i, x + offsets[i][0], y + offsets[i][1], z, w);
    LinkPoints(kRods, std::size(kRods));
}

void RigidRectangle::Update(float) {
    if (!m_assembled) return;
    m_previousPosition = m_position;
    Vector3 centre = (PointPosition(0) + PointPosition(4)) * 0.5f;
    m_position.x = centre.x;
    m_position.y = centre.y;
    m_direction = Vector4((PointPosition(7) - PointPosition(3)).Normalized(), 0.0f);
    UpdateMotion();
}
