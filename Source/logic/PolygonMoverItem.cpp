/*
 * Drives an owner along a polygon's edges by setting its velocity, one edge at a time. The three
 * Move methods share DriveAlongEdge, which steers and reports an edge once it is run past; the
 * caller then changes m_edge. An edge's m_direction points from its end to its begin, so forward
 * travel negates it.
 */
#include "logic/PolygonMoverItem.h"

int32_t PolygonMoverItem::EdgeCount() const {
    return m_polygon != nullptr ? static_cast<int32_t>(m_polygon->m_edges.size()) : 0;
}

const LineShape* PolygonMoverItem::CurrentEdge() const {
    const int32_t count = EdgeCount();
    if (count < 2) return nullptr;
    if (m_edge < 0 || m_edge >= count) return nullptr;
    return &m_polygon->m_edges[static_cast<std::size_t>(m_edge)];
}

const LineShape* PolygonMoverItem::DriveAlongEdge(bool forward) {
    Vector3 position;
    const LineShape* edge = CurrentEdge();
    if (edge == nullptr || !OwnerPosition(position)) {
        Halt();
        return nullptr;
    }
    const Vector3& d = edge->m_direction;
    // Forward travel keeps to the plane of play; backward follows the edge's
    // depth as well.
    SetOwnerVelocity(forward ? Vector3(-d.x * m_speed, -d.y * m_speed, 0.0f) : d * m_speed);
    const Vector3& from = forward ? edge->m_begin : edge->m_end;
    // Distance is measured from the corner the owner left, so on an edge of length 100 the edge is
    // reported only beyond 100.
    return (position - from).Length() > edge->m_length ? edge : nullptr;
}

void PolygonMoverItem::MoveForward() {
    const bool stopsAtEnd = m_movementType >= MovementType::ForthBack && m_movementType <= MovementType::ForthContinue;
    if (stopsAtEnd && m_direction == 1) return;
    const LineShape* passed = DriveAlongEdge(true);
    if (passed == nullptr) return;
    const Vector3 corner = passed->m_end;
    ++m_edge;
    PlaceOwner(corner);
    Halt();
    // The closing edge is never walked forward: the far end of the edge just
    // finished is the end of the path.
    if (m_edge >= EdgeCount() - 1) {
        // With 4 edges, finishing edge 2 makes m_edge 3; it goes back to 2, so the backward walk
        // starts on the edge just finished.
        m_edge = EdgeCount() - 2;
        m_direction = 1;
    }
}

void PolygonMoverItem::MoveBackward() {
    const LineShape* passed = DriveAlongEdge(false);
    if (passed == nullptr) return;
    PlaceOwner(passed->m_begin);
    Halt();
    if (m_edge > 0) {
        --m_edge;
    } else {
        m_direction = 0;
    }
}

void PolygonMoverItem::MoveWrapAround() {
    if (DriveAlongEdge(true) == nullptr) return;
    // The owner is neither placed nor halted here; the next call steers it along the new edge.
    ++m_edge;
    if (m_edge >= EdgeCount()) {
        ++m_laps;
        m_edge = 0;
    }
}
