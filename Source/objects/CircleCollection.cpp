/*
 * Places copies of a member around a circle path and keeps that ring in step when the collection
 * is moved or resized. The layout works in the xy plane around m_position, with the radius read
 * from the path circle.
 */
#include "objects/CircleCollection.h"

#include "engine/Console.h"
#include "engine/Matrix4.h"
#include "objects/ObjectType.h"
#include "physics/CircleShape.h"

CircleCollection::CircleCollection(GameEngine& engine) : ShapeCollection(engine) {
    m_type = ObjectType::CircleCollection;
    m_name = "CircleCollection";
    m_moverKind = 1;
}

CircleShape* CircleCollection::GetCircle() const {
    // The kind is checked before the cast, so a path of another shape reads as null, and
    // LayOutMembers then does nothing.
    return m_path != nullptr && m_path->GetType() == ShapeKind::Circle ? static_cast<CircleShape*>(m_path) : nullptr;
}

void CircleCollection::Translate(float dx, float dy, float dz) {
    Interactable::Translate(dx, dy, dz);
    FollowPath();
}

void CircleCollection::Grow(float dx, float dy, float dz) {
    if (Vector3(dx, dy, dz).Length() <= kSmallestGrow) return;
    // The half extents only: the path circle grows once, by dx, below.
    Model::Grow(dx, dy, dz);
    for (Object* member : m_children) {
        // Members move outward along their own direction and are not resized: with dx and dy both
        // 10, one at 45 degrees moves about 7.07 on each axis.
        Vector3 n = (member->m_position.Xyz() - m_position.Xyz()).Normalized();
        member->Translate(n.x * dx, n.y * dy, n.z * dz);
    }
    if (m_path != nullptr) m_path->Resize(dx, dy);
}

void CircleCollection::BuildShapes() { BuildPath(ShapeKind::Circle); }

void CircleCollection::LayOutMembers(Object* member, float separation) {
    CircleShape* circle = GetCircle();
    if (circle == nullptr || member == nullptr) return;
    const float step = separation * kDegreesPerSeparation;
    // Written as a negated test so that a separation that is not a number is refused as well.
    if (!(step > 0.0f)) {
        ConsoleLine("CircleCollection", "A circle collection was not laid out: separation %g gives no angle step",
                    static_cast<double>(separation));
        return;
    }
    const float radius = circle->m_radius;
    float a = 0.0f;
    while (a <= 360.0f) {
        Object* placed = MakeMember(member, a == 0.0f);
        if (placed == nullptr) break;
        Matrix4 turn = Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), a);
        // The turned x axis is the direction from the centre: at 90 degrees it is (0, 1, 0), so
        // the member stands one radius above.
        Vector4 column = turn * Vector4(1.0f, 0.0f, 0.0f, 0.0f);
        placed->SetPosition(m_position.x + column.x * radius, m_position.y + column.y * radius,
                            m_position.z + column.z * radius, 0.0f);
        AddChild(placed);
        // A step lost in the rounding of a would never reach 360.
        if (!(a + step > a)) break;
        a += step;
    }
    m_separation = separation;
}
