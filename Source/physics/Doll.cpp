/*
 * Keeps a cloud of masses and rods moving as one body. AddPoint makes the masses, PlacePoint
 * positions them, and only then should LinkPoints or AddLink join them, because a rod keeps the
 * distance its masses have when it is attached. The setters hand their values on to the points,
 * skipping entries whose mass has been killed, which stay in the list until ClearLayout.
 * UpdateMotion derives velocity and turn from the doll's own centre and heading, so m_position and
 * m_direction must be current before it runs.
 */
#include "physics/Doll.h"

#include <algorithm>
#include <cmath>

#include "engine/Matrix4.h"
#include "objects/ObjectType.h"
#include "physics/Mass.h"
#include "physics/Rod.h"

namespace {

constexpr float kRadiansToDegrees = 57.2957763671875f;

// The heading's angle from +x in degrees, 0 to 360; rounding may push the
// cosine a hair past 1, which must not make a NaN.
float HeadingAngle(const Vector4& direction) {
    float degrees = std::acos(std::clamp(direction.x, -1.0f, 1.0f)) * kRadiansToDegrees;
    // acos answers only 0 to 180, so a heading below the x axis is mirrored: (0, -1) gives 90 and
    // becomes 270.
    if (direction.y < 0.0f) degrees = 360.0f - degrees;
    return degrees;
}

}  // namespace

Doll::Doll(GameEngine& engine) : Object(engine) {
    m_type = ObjectType::Doll;
    SetFlag(ObjectFlags::Visible | ObjectFlags::Active, false);
}

// Kills nothing: the points and rods go in OnDestroy, which has to run first.
Doll::~Doll() = default;

void Doll::OnDestroy() { ClearLayout(); }

void Doll::ClearLayout() {
    for (const DollPoint& point : m_points) {
        if (point.mass != nullptr) point.mass->Kill();
    }
    for (Rod* rod : m_links) {
        if (rod != nullptr) rod->Kill();
    }
    m_points.Clear();
    m_links.Clear();
    // The next layout numbers its points from 0 again, which lookups by fixed index count on.
    m_pointCounter = 0;
    m_assembled = 0;
}

// Hidden points also drop out of collision, since Physics takes only visible bodies into its
// collision pass.
void Doll::SetVisible(bool visible) {
    Object::SetVisible(visible);
    for (const DollPoint& point : m_points) {
        if (Mass* mass = point.mass.Get()) mass->SetVisible(visible);
    }
    for (Rod* rod : m_links) {
        if (rod != nullptr) rod->SetVisible(visible);
    }
}

// Physics neither applies registered forces to inactive points nor integrates them.
void Doll::SetActive(bool active) {
    Object::SetActive(active);
    for (const DollPoint& point : m_points) {
        if (Mass* mass = point.mass.Get()) mass->SetActive(active);
    }
    for (Rod* rod : m_links) {
        if (rod != nullptr) rod->SetActive(active);
    }
}

void Doll::SetPosition(float x, float y, float z, float w) {
    // The shift is taken before m_position is overwritten, and every point gets the same one, so
    // the cloud keeps its shape: from x = 10 to 25 each mass moves by 15.
    float dx = x - m_position.x;
    float dy = y - m_position.y;
    float dz = z - m_position.z;
    m_position = Vector4(x, y, z, w);
    for (const DollPoint& point : m_points) {
        if (Mass* mass = point.mass.Get()) mass->Translate(dx, dy, dz);
    }
}

void Doll::Translate(float dx, float dy, float dz) {
    m_position.x += dx;
    m_position.y += dy;
    m_position.z += dz;
    for (const DollPoint& point : m_points) {
        if (Mass* mass = point.mass.Get()) mass->Translate(dx, dy, dz);
    }
}

void Doll::Rotate(float degrees) {
    Matrix4 rotation = Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), degrees);
    m_direction = rotation * m_direction;
    for (const DollPoint& point : m_points) {
        if (point.mass == nullptr) continue;
        Mass& mass = *point.mass;
        // Each mass is taken to the origin, moved by the difference between its turned and
        // unturned place, and carried back. With the centre at (5, 0), a half turn takes a mass
        // from (7, 0) through (2, 0) and (-2, 0) to (3, 0). Translate is used rather than a write
        // to the position so that the mass's circle comes along.
        mass.Translate(-m_position.x, -m_position.y, -m_position.z);
        Vector3 p = mass.m_position.Xyz();
        Vector3 turned = rotation.RotateVector(p);
        mass.Translate(turned.x - p.x, turned.y - p.y, turned.z - p.z);
        mass.Translate(m_position.x, m_position.y, m_position.z);
    }
}

void Doll::Assemble(float, float, float, float, float, float) {}

DollPoint Doll::AddPoint() {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Mass;
    Broadcast(create);
    DollPoint point{dynamic_cast<Mass*>(create.object), m_pointCounter};
    // A point without a mass is returned unlisted and the counter stays put, so the indices have
    // no gaps.
    if (point.mass == nullptr) return point;
    // Init sets a starting inverse mass, so SetInverseMass must follow the making of the points.
    point.mass->Init();
    ++m_pointCounter;
    m_points.PushBack(point);
    return point;
}

Rod* Doll::AddLink(const DollPoint& a, const DollPoint& b) {
    if (a.mass == nullptr || b.mass == nullptr) return nullptr;
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Rod;
    Broadcast(create);
    auto* rod = dynamic_cast<Rod*>(create.object);
    if (rod == nullptr) return nullptr;
    m_links.PushBack(rod);
    rod->Attach(a.mass.Get(), b.mass.Get(), 0.0f);
    return rod;
}

void Doll::DisableCollision() {
    for (const DollPoint& point : m_points) {
        if (Mass* mass = point.mass.Get()) mass->SetNoCollide(true);
    }
}

void Doll::AddForce(float x, float y, float z) {
    for (const DollPoint& point : m_points) {
        if (Mass* mass = point.mass.Get()) mass->AddForce(x, y, z);
    }
}

void Doll::SetVelocity(float x, float y, float z) {
    for (const DollPoint& point : m_points) {
        if (Mass* mass = point.mass.Get()) mass->SetVelocity(x, y, z);
    }
    // The next UpdateMotion uses this as the previous velocity, then replaces it with the measured
    // one.
    m_velocity = Vector3(x, y, z);
}

void Doll::SetInverseMass(float total) {
    if (m_points.Empty()) return;
    // Killed points still count: 30 over 10 listed points gives 3 each, even when one has lost its
    // mass.
    float share = total / static_cast<float>(m_points.Size());
    for (const DollPoint& point : m_points) {
        if (Mass* mass = point.mass.Get()) mass->m_inverseMass = share;
    }
}

void Doll::SetDamping(float damping) {
    for (const DollPoint& point : m_points) {
        if (Mass* mass = point.mass.Get()) mass->m_damping = damping;
    }
}

void Doll::IgnoreCollisionWith(RigidBody* body) {
    for (const DollPoint& point : m_points) {
        auto ignore = MakeMessage<MsgIgnoreCollision>();
        ignore.a = body;
        ignore.b = point.mass.Get();
        // Physics would add a group to the body even for a null partner, so killed points send no
        // message.
        if (ignore.b == nullptr) continue;
        Broadcast(ignore);
    }
}

Mass* Doll::PointMass(int32_t index) const {
    auto* node = m_points.FindIf([index](const DollPoint& point) { return point.index == index; });
    return node != nullptr ? node->payload.mass.Get() : nullptr;
}

Vector3 Doll::PointPosition(int32_t index) const {
    Mass* mass = PointMass(index);
    // A missing point answers with the doll's centre, so callers need no null check.
    return mass != nullptr ? mass->m_position.Xyz() : m_position.Xyz();
}

void Doll::PlacePoint(int32_t index, float x, float y, float z, float w) {
    if (Mass* mass = PointMass(index)) mass->SetPosition(x, y, z, w);
}

void Doll::LinkPoints(const int32_t (*pairs)[2], std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Mass* a = PointMass(pairs[i][0]);
        Mass* b = PointMass(pairs[i][1]);
        // An index without a mass passes null, and AddLink then makes no rod for that pair.
        AddLink(DollPoint{a, pairs[i][0]}, DollPoint{b, pairs[i][1]});
    }
}

void Doll::UpdateMotion() {
    m_angle = HeadingAngle(m_direction);
    // A heading a hair below the x axis comes out just under 360 and is snapped to 0.
    if (m_angle >= 359.9f && m_angle <= 360.1f) m_angle = 0.0f;
    // The first step after assembly has no earlier heading: no turn.
    if (m_referenceDirection.x == 0.0f && m_referenceDirection.y == 0.0f) m_referenceDirection = m_direction;
    m_referenceAngle = HeadingAngle(m_referenceDirection);
    m_previousAngularVelocity = m_angularVelocity;
    m_previousVelocity = m_velocity;
    // The turn across the 0/360 seam is the short way round.
    float turn = m_angle - m_referenceAngle;
    if (turn > 180.0f) turn -= 360.0f;
    if (turn < -180.0f) turn += 360.0f;
    // From 358 to 2 degrees the raw difference is -356, corrected to 4, which gives 250 degrees
    // per second.
    m_angularVelocity = turn / kStep;
    m_angularAcceleration = (m_angularVelocity - m_previousAngularVelocity) / kStep;
    // m_previousPosition is only read here, so the caller must keep the old centre in it. A move
    // of 0.16 gives a velocity of 10.
    Vector3 moved = m_position.Xyz() - m_previousPosition.Xyz();
    m_velocity = Vector3(moved.x / kStep, moved.y / kStep, moved.z / kStep);
    Vector3 change = m_velocity - m_previousVelocity;
    m_acceleration = Vector3(change.x / kStep, change.y / kStep, change.z / kStep);
    // Stored last, because the turn above is measured from the earlier heading.
    m_referenceDirection = m_direction;
}
