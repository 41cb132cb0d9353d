/*
 * Builds a doll from eight points joined by rods, then derives its position and heading from
 * wherever those points have moved, once a layout has been assembled.
 */
#include "physics/RigidHexagon.h"

#include <iterator>

#include "objects/ObjectType.h"

namespace {

// Pairs of point indices: the first eight close the ring, the last four brace each corner i to its
// opposite, i + 4.
constexpr int32_t kRods[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6},
                                {6, 7}, {7, 0}, {0, 4}, {3, 7}, {1, 5}, {2, 6}};

}  // namespace

RigidHexagon::RigidHexagon(GameEngine& engine) : Doll(engine) {
    m_type = ObjectType::RigidHexagon;
    SetFlag(ObjectFlags::Visible | ObjectFlags::Active, false);
}

void RigidHexagon::Assemble(float x, float y, float z, float w, float v, float h) {
    if (m_assembled) ClearLayout();
    for (int i = 0; i < 8; ++i) AddPoint();
    m_position = Vector4(x, y, z, w);
    // h and v are half extents; h = v = 3 starts at (1, -3), then (3, -1). Update relies on this
    // order: 7 and 0 form the bottom edge, 3 and 4 the top.
    const float offsets[8][2] = {{h / 3, -v}, {h, -v / 3},  {h, v / 3},   {h / 3, v},
                                 {-h / 3, v}, {-h, v / 3}, {-h, -v / 3}, {-h / 3, -v}};
    for (int32_t i = 0; i < 8; ++i) PlacePoint(i, x + offsets[i][0], y + offsets[i][1], z, w);
    LinkPoints(kRods, std::size(kRods));
    m_assembled = 1;
}

void RigidHexagon::Update(float) {
    if (!m_assembled) return;
    // Saved before x and y are overwritten below; z and w keep their values.
    m_previousPosition = m_position;
    Vector3 bottom = (PointPosition(7) + PointPosition(0)) * 0.5f;
    Vector3 top = (PointPosition(3) + PointPosition(4)) * 0.5f;
    Vector3 centre = (bottom + top) * 0.5f;
    m_position.x = centre.x;
    m_position.y = centre.y;
    m_direction = Vector4(Vector3(top.x - bottom.x, top.y - bottom.y, 0.0f).Normalized(), 0.0f);
    UpdateMotion();
}
