/*
 * Keeps the drawn terrain in line with the outline. The overridden edits let the base class change
 * the outline first and then call RebuildGeometry, which hands the current points to the
 * renderable.
 */
#include "world/RigidPolygon.h"

#include "physics/PolygonShape.h"
#include "rendering/GeometryRenderable.h"

void RigidPolygon::RebuildGeometry() {
    PolygonShape* polygon = GetPolygon();
    GeometryRenderable* geometry = GetGeometryRenderable();
    if (polygon == nullptr || geometry == nullptr || polygon->m_points.empty()) return;
    geometry->BuildFromPolygon(polygon->m_points);
}

void RigidPolygon::Translate(float dx, float dy, float dz) {
    Interactable::Translate(dx, dy, dz);
    RebuildGeometry();
}

void RigidPolygon::Rotate(float degrees) {
    RigidBody::Rotate(degrees);
    // The rebuilt points already hold the turn, so an angle left here would count it twice.
    m_angle = 0.0f;
    RebuildGeometry();
}

void RigidPolygon::Grow(float dx, float dy, float dz) {
    RigidBody::Grow(dx, dy, dz);
    RebuildGeometry();
}

void RigidPolygon::ClosePolygon(bool fix) {
    PolygonCollection::ClosePolygon(fix);
    RebuildGeometry();
    ComputeBoundingRadius();
}

int RigidPolygon::SplitEdge(const LineShape& edge) {
    const int index = PolygonCollection::SplitEdge(edge);
    if (index < 0) return index;
    // A negative index, meaning no split, has already returned. The renderable gets its vertex at
    // the new point's index before the rebuild.
    if (GeometryRenderable* geometry = GetGeometryRenderable()) geometry->InsertVertex(index);
    RebuildGeometry();
    return index;
}

void RigidPolygon::RefreshGeometry() {
    RebuildGeometry();
    if (PolygonShape* polygon = GetPolygon()) {
        const Vector4 centre = polygon->GetPosition();
        m_position = Vector4(centre.x, centre.y, centre.z, centre.w);
    }
}
