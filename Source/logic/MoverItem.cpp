#include "logic/MoverItem.h"

#include "physics/PolygonShape.h"
#include "physics/Shape.h"

void MoverItem::MovePath(float dx, float dy, float dz) {
    if (Shape* path = GetPath()) path->Move(dx, dy, dz);
}

void MoverItem::RotatePath(float degrees) {
    if (Shape* path = GetPath()) path->Rotate(degrees);
}

void MoverItem::SetMovementType(int32_t type) {
    m_movementType = type;
    Shape* path = GetPath();
    if (path == nullptr || path->GetType() != ShapeKind::Polygon) return;
    auto* polygon = static_cast<PolygonShape*>(path);
    if (MovementType::OpensPolygon(type)) polygon->m_openPath = 1;
    if (MovementType::ClosesPolygon(type)) polygon->m_openPath = 0;
}
