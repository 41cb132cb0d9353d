/*
 * Builds a triangle from six points and nine rods, then derives the object's position and
 * direction from the apex and the base midpoint as the points move. Update does nothing until
 * Assemble has finished, since the assembled flag is set last.
 */
#include "physics/RigidTriangle.h"

#include <iterator>

#include "objects/ObjectType.h"

namespace {

constexpr int32_t kRods[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {0, 3}, {4, 1}, {5, 2}};

}  // namespace

RigidTriangle::RigidTriangle(GameEngine& engine) : Doll(engine) {
    m_type = ObjectType::RigidTriangle;
    SetFlag(ObjectFlags::Visible | ObjectFlags::Active, false);
}

void RigidTriangle::Assemble(float x, float y, float z, float w, float v, float h) {
    if (m_assembled) ClearLayout();
    for (int i = 0; i < 6; ++i) AddPoint();
    m_position = Vector4(x, y, z, w);
    // The corners and the base midpoint first, then the two side midpoints.
    PlacePoint(0, x + h, y - v, z, w);
    PlacePoint(2, x, y + v, z, w);
    PlacePoint(4, x - h, y - v, z, w);
    PlacePoint(5, x, y - v, z, w);
    // The side midpoints come from the placed corners, so those must be placed first: around (0,
    // 0) with h = 4 and v = 2, points 0 and 2 are (4, -2) and (0, 2), and point 1 lands at (2, 0).
    Vector3 p0 = PointPosition(0), p2 = PointPosition(2), p4 = PointPosition(4);
    PlacePoint(1, (p0.x + p2.x) / 2, (p0.y + p2.y) / 2, z, 0.0f);
    PlacePoint(3, (p2.x + p4.x) / 2, (p2.y + p4.y) / 2, z, 0.0f);
    LinkPoints(kRods, std::size(kRods));
    m_direction = Vector4((PointPosition(2) - PointPosition(5)).Normalized(), 0.0f);
    m_assembled = 1;
}

void RigidTriangle::Update(float) {
    if (!m_assembled) return;
    m_previousPosition = m_position;
    Vector3 centre = (PointPosition(2) + PointPosition(5)) * 0.5f;
    m_position.x = centre.x;
    m_position.y = centre.y;
    m_direction = Vector4((PointPosition(2) - PointPosition(5)).Normalized(), 0.0f);
    UpdateMotion();
}
