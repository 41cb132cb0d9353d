#include "world/Switch.h"

#include "physics/BoxShape.h"
#include "physics/CircleShape.h"

void Switch::SetIsInAir(bool inAir) {
    m_isInAir = inAir;
    RemoveAllShapes();
    Shape* shape = AddShape(inAir ? ShapeKind::Circle : ShapeKind::Box);
    if (shape == nullptr) return;
    if (inAir) {
        static_cast<CircleShape*>(shape)->m_radius = GetWidth() / 2.0f;
    } else {
        auto* box = static_cast<BoxShape*>(shape);
        box->m_halfWidth = GetWidth() / 2.0f;
        box->m_halfHeight = GetHeight() / 2.0f;
    }
    shape->SetPosition(m_position);
    ComputeBoundingRadius();
}
