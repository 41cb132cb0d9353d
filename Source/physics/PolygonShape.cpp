/*
 * Keeps an outline as a list of points with a list of line edges beside it, and measures distances
 * to the outline and along it. An outline is built by AddPoint calls followed by Close. When
 * points change later, Refresh rewrites the edges in place, while RebuildEdges makes them anew.
 * SignedDistance is the root of the measuring: it leaves the index of the edge it chose in
 * m_nearestEdge, and the closest-point and perimeter methods read it from there after their call.
 * A counter shared by the polygons tells holders of edge pointers that edge storage has changed.
 */
#include "physics/PolygonShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Matrix4.h"
#include "engine/MessageBus.h"
#include "physics/DebugShapes.h"

namespace {

constexpr float kDebugLineWidth = 2.0f;
// How far beyond half its length a point may lie along an edge and still be
// measured against it.
constexpr float kAlongSlack = 45.0f;
// Points this little inside an edge count as on it.
constexpr float kSnapInside = -0.1f;
// The starting distance, which an edge in reach then beats, and the answer when none is in reach.
// Being positive, it makes such a point count as outside.
constexpr float kNoDistance = 1e9f;
// The orientation test shoots a segment this long out of the first edge.
constexpr double kTestSegmentLength = 1e8;
constexpr float kClosestWalkTolerance = 5.0f;
constexpr int32_t kCommandCircle = 4;
constexpr float kPointMarkerWidth = 3.0f;

// True when the open segments ab and cd cross, both intersection parameters
// strictly between 0 and 1. Parallel segments do not cross.
bool SegmentsCross(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    // Solves a + t * r = c + u * s by cross products. For ab from (0, 0) to (10, 0) and cd from
    // (5, -5) to (5, 5) the denominator is 100 and t and u are both 0.5, so the segments cross.
    double rx = bx - ax, ry = by - ay;
    double sx = dx - cx, sy = dy - cy;
    double denominator = rx * sy - ry * sx;
    if (denominator == 0.0) return false;
    double qx = cx - ax, qy = cy - ay;
    double t = (qx * sy - qy * sx) / denominator;
    double u = (qx * ry - qy * rx) / denominator;
    return t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0;
}

// One counter for the polygons together: a new value says that some owned polygon's edges changed,
// not which polygon's.
uint64_t g_edgeStorageGeneration = 0;

}  // namespace

uint64_t PolygonShape::EdgeStorageGeneration() { return g_edgeStorageGeneration; }

// Must follow every change to the length or storage of the edge list, because an index or address
// taken before may then mean another edge or none.
void PolygonShape::EdgesChanged() {
    m_nearestEdge = -1;
    if (m_owner != nullptr) ++g_edgeStorageGeneration;
}

// A point at most 0.1 inside its nearest edge is snapped to distance 0, so it is not contained.
// The call also replaces the remembered nearest edge.
bool PolygonShape::ContainsPoint(const Vector4& point) { return SignedDistance(point.Xyz()) < 0.0f; }

void PolygonShape::Move(float dx, float dy, float dz) {
    Shape::Move(dx, dy, dz);
    Vector3 delta(dx, dy, dz);
    for (Vector3& p : m_points) p += delta;
    Refresh(false);
}

void PolygonShape::Rotate(float degrees) {
    m_angle += degrees;
    Matrix4 rotation = Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), degrees);
    // The points turn about m_position, which Refresh leaves alone once the polygon is closed.
    // Recentring here would let the pivot drift as the turned outline's box changes.
    Vector3 centre = m_position.Xyz();
    for (Vector3& p : m_points) p = rotation.RotateVector(p - centre) + centre;
    Refresh(false);
}

void PolygonShape::Resize(float dw, float dh) {
    for (Vector3& p : m_points) {
        // With dw = 100, a point 50 to the right of the position moves by 100 * 50 * 0.001 = 5, a
        // tenth of its offset.
        p.x += dw * (p.x - m_position.x) * 0.001f;
        p.y += dh * (p.y - m_position.y) * 0.001f;
    }
    Refresh(false);
}

float PolygonShape::GetWidth() { return 2.0f * m_halfWidth; }
float PolygonShape::GetHeight() { return 2.0f * m_halfHeight; }

void PolygonShape::DebugDraw(Graphics& graphics, const Vector4& colour) {
    if (m_points.empty()) return;
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        DebugShapes::Line(graphics, m_points[i], m_points[i + 1], kDebugLineWidth, colour);
    }
    if (!m_openPath) DebugShapes::Line(graphics, m_points.back(), m_points.front(), kDebugLineWidth, colour);
}

void PolygonShape::CopyFrom(Shape& other) {
    if (other.GetType() != ShapeKind::Polygon) return;
    auto& polygon = static_cast<PolygonShape&>(other);
    SetPosition(polygon.GetPosition());
    // The count is read before the loop, since copying a polygon onto itself grows the very list
    // being read.
    std::size_t count = polygon.m_points.size();
    for (std::size_t i = 0; i < count; ++i) AddPoint(polygon.m_points[i]);
    Close(false);
}

bool PolygonShape::IsFinite() {
    if (!Shape::IsFinite()) return false;
    for (const Vector3& p : m_points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    }
    return true;
}

void PolygonShape::AppendEdge(const Vector3& begin, const Vector3& end) {
    LineShape edge(m_owner);
    edge.SetEndPoints(begin, end);
    m_edges.push_back(edge);
    EdgesChanged();
}

void PolygonShape::AddPoint(const Vector3& point) {
    m_points.push_back(point);
    std::size_t n = m_points.size();
    // The first point has nothing to join to, so n points give n - 1 edges until Close adds the
    // last one.
    if (n >= 2) AppendEdge(m_points[n - 2], m_points[n - 1]);
}

// Meant to run once per outline, as each call appends another closing edge; RebuildEdges empties
// the edges before it closes again.
void PolygonShape::Close(bool fixOrientation) {
    if (m_points.empty()) return;
    AppendEdge(m_points.back(), m_points.front());
    if (fixOrientation && !m_openPath) {
        Refresh(false);
        if (m_edges.size() >= 2) {
            // A long segment leaves the first edge's midpoint along its normal. If it meets
            // another edge, the normal is taken to point inwards and the point order is reversed,
            // which turns the edges round. Points A, B, C, D become D, C, B, A, so edge 0 then
            // runs from D to C.
            const LineShape& first = m_edges[0];
            double ax = first.m_midpoint.x, ay = first.m_midpoint.y;
            double bx = ax + kTestSegmentLength * first.m_normal.x;
            double by = ay + kTestSegmentLength * first.m_normal.y;
            for (std::size_t i = 1; i < m_edges.size(); ++i) {
                const LineShape& e = m_edges[i];
                if (SegmentsCross(ax, ay, bx, by, e.m_begin.x, e.m_begin.y, e.m_end.x, e.m_end.y)) {
                    std::reverse(m_points.begin(), m_points.end());
                    Refresh(false);
                    m_angle = 0.0f;
                    m_closed = 1;
                    return;
                }
            }
        }
        m_closed = 1;
        return;
    }
    Refresh(false);
    m_closed = 1;
}

void PolygonShape::Refresh(bool recentre) {
    if (m_points.empty()) return;
    std::size_t n = m_points.size();
    // Edges are overwritten where they stand, so pointers to them and the nearest edge index stay
    // usable. The modulo wraps the closing edge: with 4 points, edge 3 runs from point 3 to point
    // 0.
    for (std::size_t i = 0; i < m_edges.size(); ++i) {
        m_edges[i].m_begin = m_points[i % n];
        m_edges[i].m_end = m_points[(i + 1) % n];
        m_edges[i].Recompute();
    }
    float minX = 1e14f, minY = 1e14f, maxX = -1e13f, maxY = -1e13f;
    for (const Vector3& p : m_points) {
        if (p.x < minX) minX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.x > maxX) maxX = p.x;
        if (p.y > maxY) maxY = p.y;
    }
    m_halfWidth = std::fabs(maxX - minX) * 0.5f;
    m_halfHeight = std::fabs(maxY - minY) * 0.5f;
    // An unclosed outline takes the middle of its box as its position. A closed one keeps its
    // position through moves, turns and edits unless recentring is asked for.
    if (!m_closed || recentre) {
        m_position.x = (minX + maxX) * 0.5f;
        m_position.y = (minY + maxY) * 0.5f;
        m_position.z = m_points.front().z;
    }
}

void PolygonShape::Clear() {
    m_points.clear();
    m_edges.clear();
    m_closed = 0;
    EdgesChanged();
}

void PolygonShape::RebuildEdges(bool close) {
    std::vector<Vector3> points;
    // The points are swapped out first because AddPoint fills m_points again. m_closed is left as
    // it was, so a closed polygon is not recentred by the rebuild.
    points.swap(m_points);
    m_edges.clear();
    EdgesChanged();
    for (const Vector3& p : points) AddPoint(p);
    if (close) Close(false);
}

int PolygonShape::EdgeIndex(const LineShape& edge) const {
    if (m_edges.empty()) return -1;
    const LineShape* first = m_edges.data();
    // An edge is known by its address within the list, so a copy of an edge gives -1 even when its
    // end points are equal.
    const LineShape* address = &edge;
    if (address < first || address >= first + m_edges.size()) return -1;
    return static_cast<int>(address - first);
}

int PolygonShape::SplitEdge(const LineShape& edge) {
    int index = EdgeIndex(edge);
    if (index < 0) return -1;
    // Copied before the rebuild, since the edge refers into the list that RebuildEdges empties.
    Vector3 midpoint = edge.m_midpoint;
    m_points.insert(m_points.begin() + index + 1, midpoint);
    RebuildEdges(true);
    return index + 1;
}

void PolygonShape::RemovePoint(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_points.size()) return;
    m_points.erase(m_points.begin() + index);
    if (m_points.empty()) {
        // No outline is left for edges to follow.
        m_edges.clear();
        EdgesChanged();
        return;
    }
    RebuildEdges(m_closed != 0);
}

void PolygonShape::RemoveEdge(const LineShape& edge) {
    if (m_edges.size() < 4) return;
    int index = EdgeIndex(edge);
    if (index < 0) return;
    RemovePoint(index + 1);
}

Vector3* PolygonShape::FindPointNear(const Vector3& point, float radius) {
    for (Vector3& p : m_points) {
        // The pointer returned leads into m_points and holds only until points are added or
        // removed. After a point is changed through it, Refresh must bring the edges along.
        if ((p - point).LengthSquared() < radius * radius) return &p;
    }
    return nullptr;
}

float PolygonShape::SignedDistance(const Vector3& point) {
    float result = kNoDistance;
    // A point near no edge leaves no nearest edge behind, not the last one.
    m_nearestEdge = -1;
    for (std::size_t i = 0; i < m_edges.size(); ++i) {
        const LineShape& edge = m_edges[i];
        Vector3 offset = point - edge.m_midpoint;
        // How far the point lies from the midpoint along the edge. An edge 100 long is measured up
        // to 50 + 45 = 95 from its midpoint.
        float along = std::fabs(offset.Dot(edge.m_direction));
        if (along > edge.m_length * 0.5f + kAlongSlack) continue;
        float d = edge.m_normal.Dot(offset);
        // The comparison is strict, so of two equally near edges the earlier one wins, and nothing
        // replaces a distance of 0.
        if (std::fabs(d) < std::fabs(result)) {
            if (d >= kSnapInside && d < 0.0f) d = 0.0f;
            m_nearestEdge = static_cast<int>(i);
            result = d;
        }
    }
    return result;
}

LineShape* PolygonShape::GetNearestEdge() {
    if (m_nearestEdge < 0 || static_cast<std::size_t>(m_nearestEdge) >= m_edges.size()) return nullptr;
    return &m_edges[m_nearestEdge];
}

LineShape* PolygonShape::NearestEdge(const Vector3& point) {
    SignedDistance(point);
    return GetNearestEdge();
}

const LineShape& PolygonShape::AdjacentEdge(const LineShape& edge, bool next) const {
    int index = EdgeIndex(edge);
    if (index < 0) return edge;
    int count = static_cast<int>(m_edges.size());
    // Adding the count before subtracting keeps the remainder from going negative: before edge 0
    // of 4 comes (0 + 4 - 1) % 4 = 3.
    int other = next ? (index + 1) % count : (index + count - 1) % count;
    return m_edges[other];
}

Vector3 PolygonShape::ClosestPointOnEdge(const Vector3& point) {
    float e = SignedDistance(point);
    if (e < -1.0f) return Vector3();
    const LineShape* edge = GetNearestEdge();
    if (edge == nullptr) return Vector3();
    Vector3 c = edge->m_end;
    // The walk takes one unit a step along the edge; an integer counter and a
    // finite length make it end after at most the edge's length in steps.
    if (edge->m_length > 0.0f && std::isfinite(edge->m_length)) {
        int64_t steps = 0;
        // Starts one unit in from the end point and stops at the first place whose distance to the
        // point is within 5 of e, not at the exact foot. With e = 10 and the foot 100 units from
        // the end, it stops after 89 steps, 11 short of the foot, at distance 14.9.
        do {
            c += edge->m_direction;
            float d = (c - point).Length();
            if (d >= e - kClosestWalkTolerance && d <= e + kClosestWalkTolerance) break;
            ++steps;
        } while (static_cast<double>(steps) < edge->m_length);
    }
    return c;
}

float PolygonShape::PerimeterDistance(const Vector3& p, const Vector3& q, bool forward) {
    Vector3 cp = ClosestPointOnEdge(p);
    const LineShape* e1 = GetNearestEdge();
    if (e1 == nullptr) return 0.0f;
    // Saved now, because measuring q overwrites m_nearestEdge.
    int u = m_nearestEdge;
    float accumulated = forward ? (cp - e1->m_end).Length() : (cp - e1->m_begin).Length();
    int step = forward ? 1 : -1;

    Vector3 cq = ClosestPointOnEdge(q);
    const LineShape* e2 = GetNearestEdge();
    if (e2 == nullptr) return accumulated;
    int target = m_nearestEdge;

    // Both places on one edge with q ahead is a direct stretch. With q behind, the way leads round
    // all the other edges and back onto this one.
    if (u == target) {
        Vector3 v = (forward ? e2->m_end : e2->m_begin) - cp;
        if (v.Dot(cq - cp) > 0.0f) return (cq - cp).Length();
    }
    int count = static_cast<int>(m_edges.size());
    int n = ((u + step) % count + count) % count;
    // Every edge is visited at most once, so the walk ends even when the two
    // nearest edges were picked inconsistently.
    for (int visited = 0; n != target && visited < count; ++visited) {
        accumulated += m_edges[n].m_length;
        n = ((n + step) % count + count) % count;
    }
    accumulated += (cq - (forward ? e2->m_begin : e2->m_end)).Length();
    return accumulated;
}

float PolygonShape::MeasuredPerimeter() {
    if (m_points.empty()) return 0.0f;
    Vector3 first = m_points.front();
    SignedDistance(first);
    const LineShape* e0 = GetNearestEdge();
    if (e0 == nullptr) return 0.0f;
    // One unit along the first edge, so that going backwards to it takes nearly the whole lap. On
    // a square of side 100 the walks stop about 5 and 6 units from point 0, giving 5 + 300 + 94 =
    // 399.
    Vector3 behind = first - e0->m_direction;
    return PerimeterDistance(first, behind, false);
}

float PolygonShape::PerimeterFraction(const Vector3& point) {
    float total = MeasuredPerimeter();
    // A degenerate outline (no edges, or all its points in one place) has no
    // perimeter to measure a fraction of.
    if (!(total > 0.0f) || !std::isfinite(total)) return 0.0f;
    return PerimeterDistance(m_points.front(), point, true) / total;
}

Vector3 PolygonShape::PointAtFraction(float fraction) {
    float total = MeasuredPerimeter();
    // Written as a negated comparison so that a total that is not a number is caught as well.
    if (!(total > 0.0f) || !std::isfinite(total)) return m_points.empty() ? Vector3() : m_points.front();
    float h = 0.0f;
    for (const LineShape& edge : m_edges) {
        // h and m are the fractions at which the edge begins and ends. With four edges of 100 and
        // a total of 400, fraction 0.3 falls on edge 1, 400 * (0.3 - 0.25) = 20 units from its
        // begin. The direction is subtracted because it runs from end to begin, as the walk in
        // ClosestPointOnEdge also takes it.
        float m = edge.m_length / total + h;
        if (fraction < m) return edge.m_begin - edge.m_direction * (total * (fraction - h));
        h = m;
    }
    return Vector3();
}

void PolygonShape::DrawPoints(MessageBus& bus, float size, const Vector3* except) {
    for (const Vector3& p : m_points) {
        // Compared by address: only a pointer into this polygon's own points, such as
        // FindPointNear gives, leaves a point out.
        if (&p == except) continue;
        auto command = MakeMessage<MsgQueueRenderCommand>();
        command.kind = kCommandCircle;
        float words[] = {p.x, p.y, p.z, size, size, 1.0f, 0.0f, 0.0f, 1.0f, kPointMarkerWidth};
        for (std::size_t i = 0; i < sizeof(words) / sizeof(words[0]); ++i) command.words[i] = words[i];
        bus.Broadcast(command);
    }
}
