/*
 * Lays particles at even spacing along each walked edge of a polygon, replacing the ones laid
 * before.
 */
#include "logic/PolygonPathEffect.h"

#include "physics/PolygonShape.h"

void PolygonPathEffect::LayAlong(Shape& path, float spacing) {
    if (path.GetType() != ShapeKind::Polygon) return;
    auto& polygon = static_cast<PolygonShape&>(path);
    ClearParticles();
    std::size_t edges = polygon.m_edges.size();
    if (polygon.m_openPath && edges > 0) --edges;
    for (std::size_t i = 0; i < edges; ++i) {
        const LineShape& edge = polygon.m_edges[i];
        // An edge of no length has no direction to lay along.
        if (!(edge.m_length > 0.0f)) continue;
        const float angle = PathAngleDegrees(edge.m_direction);
        // Laying starts at the edge's end and runs toward its begin: length 10 and spacing 4 give
        // particles at 0, 4 and 8.
        for (float s = 0.0f; s < edge.m_length; s += spacing) {
            if (EmitParticle(edge.m_end + edge.m_direction * s, angle, m_scale, m_color) == nullptr) return;
        }
    }
}
