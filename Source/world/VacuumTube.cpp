/*
 * Puts a sensor circle on the start of a curve and hands the snake over once its head touches the
 * tube from within the entrance cone. BuildShapes and LayOutMembers create and place that circle,
 * and GetEntrance finds it again by its index. Update looks for the head among the sensor
 * contacts, asks TakesHead, and then sets m_occupied, which stops further captures.
 */
#include "world/VacuumTube.h"

#include <algorithm>
#include <cmath>

#include "characters/Snake.h"
#include "engine/GameEngine.h"
#include "objects/Model.h"
#include "physics/CircleShape.h"
#include "physics/CurveShape.h"
#include "rendering/Graphics.h"
#include "engine/Matrix4.h"

namespace {

constexpr float kRadiansToDegrees = 57.2957764f;

}  // namespace

CircleShape* VacuumTube::GetEntrance() const {
    // Index 1 depends on the order in BuildShapes: the circle must directly follow a single path
    // shape.
    return m_shapes.size() >= 2 ? dynamic_cast<CircleShape*>(m_shapes[1]) : nullptr;
}

void VacuumTube::BuildShapes() {
    CurveCollection::BuildShapes();
    AddShape(ShapeKind::Circle);
}

void VacuumTube::LayOutMembers(Object* member, float separation) {
    CurveCollection::LayOutMembers(member, separation);
    CurveShape* curve = GetCurve();
    CircleShape* entrance = GetEntrance();
    if (curve == nullptr || entrance == nullptr || curve->m_segments.empty()) return;
    entrance->SetPosition(Vector4(curve->m_segments.front().PointAt(0.0f), 0.0f));
}

Object* VacuumTube::MakeMember(Object* member, bool first) {
    if (member == nullptr) return nullptr;
    if (first) {
        // The first member is turned into a ring in place and handed back; for later ones the
        // result is a clone, and none of this setup is repeated on it.
        if (auto* ring = dynamic_cast<Model*>(member)) ring->SetMesh("VacuumRing");
        member->SetFlag(ObjectFlags::PathAligned, true);
        member->m_scale = Vector3(kRingHalfExtent, kRingHalfExtent, kRingHalfExtent);
        member->ComputeBounds();
        return member;
    }
    return member->Clone();
}

void VacuumTube::DebugDraw(Graphics& graphics) {
    DrawShapes(graphics);
    CurveShape* curve = GetCurve();
    CircleShape* entrance = GetEntrance();
    if (curve == nullptr || curve->m_segments.empty()) return;
    const BezierSegment& first = curve->m_segments.front();
    const Vector3 at = first.m_controlPoints[0];
    graphics.DrawCircle(at.x, at.y, at.z, 2.0f, kLeavingDistance, kLeavingDistance, 1.0f, 1.0f, 1.0f, 1.0f);
    const Vector3 into = first.TangentAt(0.0f);
    const Vector3 out(-into.x, -into.y, -into.z);
    const float length = entrance != nullptr ? entrance->m_radius : 0.0f;
    // The sides lie at plus and minus the angle, so the cone opens twice m_entranceAngle in all,
    // matching the test in TakesHead.
    for (const float degrees : {m_entranceAngle, -m_entranceAngle}) {
        const Vector3 side = Matrix4::TurnAboutZ(out, degrees) * length;
        graphics.DrawLine(at.x, at.y, at.z, at.x + side.x, at.y + side.y, at.z + side.z, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    }
}

void VacuumTube::Init() {
    ComputeBoundingRadius();
    QueryPlayer();
    SetStatic(true);
    RemoveGravity();
    // The order matters: the message that switches collision on has to be the last one sent.
    auto off = MakeMessage<MsgSetCollidable>();
    off.body = this;
    off.on = 0;
    Broadcast(off);
    auto on = MakeMessage<MsgSetCollidable>();
    on.body = this;
    on.on = 1;
    Broadcast(on);
}

void VacuumTube::Reset() {
    Interactable::Reset();
    m_occupied = false;
}

bool VacuumTube::TakesHead(const Vector3& head, const Vector3& headDirection) const {
    CurveShape* curve = GetCurve();
    if (curve == nullptr || curve->m_segments.empty()) return false;
    const BezierSegment& first = curve->m_segments.front();
    const Vector3 into = first.TangentAt(0.0f);
    const Vector3 out(-into.x, -into.y, -into.z);
    const Vector3 d = head - first.m_controlPoints[0];
    // A head 100 units out that points away from the tube is refused, since 100 is below 125; at
    // 130 units its direction no longer counts and the cone alone decides.
    if (headDirection.Dot(out) > 0.0f && d.Length() < kLeavingDistance) return false;
    const float length = d.Length();
    // A head on the entrance point itself is inside whatever the cone.
    if (length == 0.0f) return true;
    // Rounding can push the quotient just past 1, where acos gives NaN and a head right on the
    // axis would be refused.
    const float cosine = std::clamp(d.Dot(out) / length, -1.0f, 1.0f);
    return std::acos(cosine) * kRadiansToDegrees < m_entranceAngle;
}

void VacuumTube::Update(float dt) {
    Interactable::Update(dt);
    auto* snake = dynamic_cast<Snake*>(GetPlayer());
    if (snake == nullptr || m_occupied || m_sensorContacts.empty()) return;
    RigidBody* head = snake->MassAt(0);
    if (head == nullptr || head->m_shapes.empty()) return;
    CurveShape* curve = GetCurve();
    // A tube without a segment has nowhere to take the snake.
    if (curve == nullptr || curve->m_segments.empty()) return;
    const Shape* headCircle = head->m_shapes.front();
    // Only the front shape of mass 0 counts, so other parts of the snake can touch the tube
    // without being taken.
    for (const Shape* contact : m_sensorContacts) {
        if (contact != headCircle) continue;
        if (TakesHead(head->m_position.Xyz(), snake->GetHeadDirection())) {
            m_occupied = true;
            snake->EnterVacuumTube(this);
        }
        return;
    }
}
