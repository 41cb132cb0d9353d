#include "physics/Mass.h"

#include "objects/ObjectType.h"
#include "physics/CircleShape.h"

namespace {
// A mass moves and turns as every body does, so Physics steps it in place.
[[maybe_unused]] const bool kMassMovesPlainly = (RigidBody::RegisterPlainMotion<Mass>(), true);
}  // namespace

Mass::Mass(GameEngine& engine) : RigidBody(engine) {
    m_type = ObjectType::Mass;
    SetFlag(ObjectFlags::Solid, true);
    SetFlag(ObjectFlags::Sensor, false);
}

void Mass::Init() {
    ComputeBoundingRadius();
    AddShape(ShapeKind::Circle);
    // Without Physics on the bus no shape is built: the mass stays a point.
    m_circle = m_shapes.empty() ? nullptr : static_cast<CircleShape*>(m_shapes.front());
    if (m_circle != nullptr) {
        m_circle->SetPosition(m_position);
        m_circle->m_radius = GetWidth() * 0.5f;
    }
    m_inverseMass = kInitialInverseMass;
}
