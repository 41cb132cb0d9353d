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

void PolygonMoverItem::MoveForward() {
    const bool stopsAtEnd = m_movementType >= MovementType::ForthBack && m_movementType <= MovementType::ForthContinue;
    if (stopsAtEnd && m_direction == 1) return;
    Vector3 position;
    const LineShape* edge = CurrentEdge();
    if (edge == nullptr || !OwnerPosition(position)) {
        Halt();
        return;
    }
    const Vector3& d = edge->m_direction;
    SetOwnerVelocity(Vector3(-d.x * m_speed, -d.y * m_speed, 0.0f));
    if ((position - edge->m_begin).Length() <= edge->m_length) return;
    const Vector3 corner = edge->m_end;
    ++m_edge;
    PlaceOwner(corner);
    Halt();
    // The closing edge is never walked forward: the far end of the edge just
    // finished is the end of the path.
    if (m_edge >= EdgeCount() - 1) {
        m_edge = EdgeCount() - 2;
        m_direction = 1;
    }
}

void PolygonMoverItem::MoveBackward() {
    Vector3 position;
    const LineShape* edge = CurrentEdge();
    if (edge == nullptr || !OwnerPosition(position)) {
        Halt();
        return;
    }
    const Vector3& d = edge->m_direction;
    SetOwnerVelocity(Vector3(d.x * m_speed, d.y * m_speed, d.z * m_speed));
    if ((position - edge->m_end).Length() <= edge->m_length) return;
    PlaceOwner(edge->m_begin);
    Halt();
    if (m_edge > 0) {
        --m_edge;
    } else {
        m_direction = 0;
    }
}

void PolygonMoverItem::MoveWrapAround() {
    Vector3 position;
    const LineShape* edge = CurrentEdge();
    if (edge == nullptr || !OwnerPosition(position)) {
        Halt();
        return;
    }
    const Vector3& d = edge->m_direction;
    SetOwnerVelocity(Vector3(-d.x * m_speed, -d.y * m_speed, 0.0f));
    if ((position - edge->m_begin).Length() <= edge->m_length) return;
    ++m_edge;
    if (m_edge >= EdgeCount()) {
        ++m_laps;
        m_edge = 0;
    }
}
