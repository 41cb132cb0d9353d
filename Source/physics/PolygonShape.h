#pragma once

#include <cstdint>
#include <vector>

#include "physics/LineShape.h"
#include "physics/Shape.h"

class MessageBus;

// An outline of points joined by line edges: terrain and enemy outlines as
// body shapes, and free-standing paths that movers, collections and the editor
// walk along. Edge i runs from point i to point i + 1; a closed polygon's last
// edge runs back to point 0, and closing orders the points so that the first
// edge's normal points out of the polygon.
class PolygonShape : public Shape {
public:
    PolygonShape() : Shape(ShapeKind::Polygon) {}
    explicit PolygonShape(RigidBody* owner) : Shape(ShapeKind::Polygon, owner) {}
    PolygonShape(const PolygonShape& other) = default;
    PolygonShape& operator=(const PolygonShape& other) = default;

    bool ContainsPoint(const Vector4& point) override;
    void Move(float dx, float dy, float dz) override;
    void Rotate(float degrees) override;
    // Arguments in thousandths of the current size.
    void Resize(float dw, float dh) override;
    float GetWidth() override;
    float GetHeight() override;
    void DebugDraw(Graphics& graphics, const Vector4& colour) override;
    // Appends the other polygon's points and closes without the orientation
    // fix; this polygon is not cleared first.
    void CopyFrom(Shape& other) override;
    bool IsFinite() override;

    void AddPoint(const Vector3& point);
    void Close(bool fixOrientation);
    void Refresh(bool recentre);
    void Clear();
    // Inserts the edge's midpoint after its begin point and closes again;
    // answers the new point's index, or -1 for an edge that is not this one's.
    int SplitEdge(const LineShape& edge);
    void RemovePoint(int index);
    // Removes the edge's end point while at least 4 edges remain.
    void RemoveEdge(const LineShape& edge);
    // The first point strictly within the radius, or null.
    Vector3* FindPointNear(const Vector3& point, float radius);
    // Negative inside; also picks the nearest edge that the measures below read.
    float SignedDistance(const Vector3& point);
    // The nearest edge after SignedDistance of the point, or null when no edge
    // lies near enough along its length.
    LineShape* NearestEdge(const Vector3& point);
    // The edge after (next) or before this one, wrapping; an edge that is not
    // this polygon's comes back unchanged.
    const LineShape& AdjacentEdge(const LineShape& edge, bool next) const;
    Vector3 ClosestPointOnEdge(const Vector3& point);
    float PerimeterDistance(const Vector3& p, const Vector3& q, bool forward);
    float PerimeterFraction(const Vector3& point);
    Vector3 PointAtFraction(float fraction);
    void DrawPoints(MessageBus& bus, float size, const Vector3* except);

    // The nearest edge of the last SignedDistance, or null. Forgotten whenever
    // the edge list changes, so it never names an edge that is gone.
    LineShape* GetNearestEdge();
    int EdgeIndex(const LineShape& edge) const;

    // Grows whenever a body polygon's edge storage changes, after which
    // pointers to its edges held elsewhere may be stale.
    static uint64_t EdgeStorageGeneration();

    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
    std::vector<Vector3> m_points;
    std::vector<LineShape> m_edges;
    // Index into the edges, -1 for none.
    int m_nearestEdge = -1;
    uint8_t m_closed = 0;
    // Set by users that travel the outline as an open path: no closing line is
    // drawn and closing keeps the point order.
    uint8_t m_openPath = 0;

private:
    void EdgesChanged();
    void AppendEdge(const Vector3& begin, const Vector3& end);
    // Re-adds every point so the edges follow them, keeping the closed state.
    void RebuildEdges(bool close);
    // About the whole perimeter, measured as PerimeterFraction does.
    float MeasuredPerimeter();
};
