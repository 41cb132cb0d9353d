#include "objects/LineCollection.h"

#include "engine/Console.h"
#include "objects/ObjectType.h"
#include "physics/LineShape.h"

LineCollection::LineCollection(GameEngine& engine) : ShapeCollection(engine) {
    m_type = ObjectType::LineCollection;
    m_name = "LineCollection";
    m_moverKind = 0;
}

LineShape* LineCollection::GetLine() const {
    return m_path != nullptr && m_path->GetType() == ShapeKind::Line ? static_cast<LineShape*>(m_path) : nullptr;
}

void LineCollection::Translate(float dx, float dy, float dz) {
    Interactable::Translate(dx, dy, dz);
    FollowPath();
}

void LineCollection::Rotate(float degrees) {
    Interactable::Rotate(degrees);
    m_angle = 0.0f;
    FollowPath();
}

void LineCollection::BuildShapes() { BuildPath(ShapeKind::Line); }

void LineCollection::LayOutMembers(Object* member, float separation) {
    LineShape* line = GetLine();
    if (line == nullptr || member == nullptr) return;
    const Vector3 begin = line->m_begin;
    const Vector3 along = line->m_end - begin;
    const float length = along.Length();
    const Vector3 u = along.Normalized();
    // A step of nothing or less (a separation from a file) would place
    // members on one spot for ever.
    if (!(member->GetWidth() + separation > 0.0f)) {
        ConsoleLine("LineCollection",
                    "A line collection was not laid out: member width %g with separation %g does not advance",
                    static_cast<double>(member->GetWidth()), static_cast<double>(separation));
        return;
    }
    float s = 0.0f;
    while (s <= length) {
        Object* placed = MakeMember(member, s == 0.0f);
        if (placed == nullptr) break;
        placed->SetPosition(begin.x + s * u.x, begin.y + s * u.y, begin.z, 0.0f);
        const float step = placed->GetWidth() + separation;
        AddChild(placed);
        // A step too small to change s at this distance would never end.
        if (!(s + step > s)) break;
        s += step;
    }
    m_separation = separation;
}

void LineCollection::ExtendLine(float delta) {
    LineShape* line = GetLine();
    if (line == nullptr) return;
    // The direction points from the end toward the begin point.
    const Vector3 outward = line->m_direction * (delta / 2.0f);
    line->m_begin += outward;
    line->m_end -= outward;
    line->Recompute();
}
