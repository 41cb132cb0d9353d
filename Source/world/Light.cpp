/*
 * Holds a light's settings, keeps them in range, and hands them out as a plain LightData record.
 * The setters guard the values: the direction has length one, the outer angle stays within a
 * quarter turn, and the position's w is 1. Copying goes through the same setters. The body takes
 * no part in collisions and is hidden during play, while the editor draws a spot light's cone.
 */
#include "world/Light.h"

#include <algorithm>

#include "engine/MathUtil.h"
#include "engine/Matrix4.h"
#include "objects/ObjectType.h"
#include "rendering/Graphics.h"

namespace {

constexpr float kConeLineWidth = 2.0f;
constexpr float kDegreesPerRadian = 57.295776f;

}  // namespace

// The cone starts at 30 degrees inside and 60 outside, held in radians.
Light::Light(GameEngine& engine) : Interactable(engine), m_innerAngle(kPi / 6.0f), m_outerAngle(kPi / 3.0f) {
    m_type = ObjectType::Light;
}

void Light::Init() {
    Interactable::Init();
    auto collidable = MakeMessage<MsgSetCollidable>();
    collidable.body = this;
    collidable.on = 0;
    Broadcast(collidable);
}

void Light::Start() {
    Interactable::Start();
    // Reset shows the light again, so each start in play has to hide it anew.
    if (!IsEditorOn()) SetFlag(ObjectFlags::Visible, false);
}

void Light::Reset() {
    // A light with a parent skips the base reset and just becomes visible again.
    if (m_parent == nullptr) Interactable::Reset();
    SetFlag(ObjectFlags::Visible, true);
}

void Light::SetShadowCaster(bool caster) { m_shadowCaster = caster; }

void Light::SetPosition(float x, float y, float z, float) {
    // The w passed in is ignored, which is why CopyTo carries m_storedPositionW over separately.
    Interactable::SetPosition(x, y, z, 1.0f);
    m_position.w = 1.0f;
}

bool Light::HitTest(float x, float y, float z, float halfWidth, float halfHeight) {
    // A directional light cannot be hit at its position.
    if (m_lightType == Kind::Directional) return false;
    return Interactable::HitTest(x, y, z, halfWidth, halfHeight);
}

void Light::SetDirection(float x, float y, float z) {
    const Vector3 direction(x, y, z);
    const float length = direction.Length();
    // A zero, infinite or undefined length keeps the old direction, since dividing by it would
    // spoil the vector. A valid (0, 0, -5) is stored as (0, 0, -1).
    if (!(length > 0.0f) || !std::isfinite(length)) return;
    m_lightDirection = direction * (1.0f / length);
}

void Light::SetOuterAngle(float angle) {
    m_outerAngle = std::clamp(angle, 0.0f, kPi / 2.0f);
    // The inner cone never exceeds the outer: narrowing the outer to 20 degrees pulls an inner of
    // 30 down to 20, and widening it later does not bring the 30 back.
    if (m_innerAngle > m_outerAngle) m_innerAngle = m_outerAngle;
}

void Light::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    auto* light = dynamic_cast<Light*>(clone);
    if (light == nullptr) return;
    light->m_lightType = m_lightType;
    light->SetPosition(m_position.x, m_position.y, m_position.z, m_position.w);
    light->m_storedPositionW = m_storedPositionW;
    light->SetDirection(m_lightDirection.x, m_lightDirection.y, m_lightDirection.z);
    light->m_diffuse = m_diffuse;
    light->m_specular = m_specular;
    light->m_ambient = m_ambient;
    light->m_constantAttenuation = m_constantAttenuation;
    light->m_linearAttenuation = m_linearAttenuation;
    light->m_quadraticAttenuation = m_quadraticAttenuation;
    // The outer angle goes first because the inner one is clamped to it; the other way round, the
    // clone's previous outer angle would limit the copy.
    light->SetOuterAngle(m_outerAngle);
    light->m_innerAngle = std::clamp(m_innerAngle, 0.0f, light->m_outerAngle);
    light->m_targetDistance = m_targetDistance;
}

void Light::DebugDraw(Graphics& graphics) {
    DrawShapes(graphics);
    if (m_lightType != Kind::Spot) return;
    const Vector3 direction = m_lightDirection;
    if (direction.LengthSquared() <= 0.0f) return;
    // Two axes at right angles to the direction and to each other; tilting about them gives the
    // four rim rays.
    const Vector3 first = direction.Perpendicular().Normalized();
    const Vector3 second = direction.Cross(first).Normalized();
    const float degrees = m_outerAngle * kDegreesPerRadian;
    const Vector3 origin(m_position.x, m_position.y, m_position.z);
    // The rim rays: plus and minus the outer angle about the first axis, then
    // about the second.
    const Vector3 axes[4] = {first, first, second, second};
    const float signs[4] = {1.0f, -1.0f, 1.0f, -1.0f};
    Vector3 ends[4];
    for (int i = 0; i < 4; ++i) {
        const Vector3 ray = Matrix4::AxisAngle(axes[i], signs[i] * degrees).RotateVector(direction);
        // The distance is measured along the slanted ray, not the axis: at 60 degrees and distance
        // 100 the end lies 50 ahead and about 86.6 to the side.
        ends[i] = origin + ray * m_targetDistance;
        graphics.DrawLine(origin.x, origin.y, origin.z, ends[i].x, ends[i].y, ends[i].z, kConeLineWidth, 1.0f, 1.0f,
                          1.0f, 1.0f);
    }
    // The square around the cone's end joins +first, +second, -first, -second.
    const int loop[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        const Vector3& from = ends[loop[i]];
        const Vector3& to = ends[loop[(i + 1) % 4]];
        graphics.DrawLine(from.x, from.y, from.z, to.x, to.y, to.z, kConeLineWidth, 0.0f, 0.0f, 1.0f, 1.0f);
    }
}

void Light::EditorDraw(Graphics& graphics) { DebugDraw(graphics); }

// The record is a copy, so a later change to the light shows up after the next read.
LightData Light::ReadLightData() const {
    LightData data;
    data.type = m_lightType;
    data.position = Vector3(m_position.x, m_position.y, m_position.z);
    data.direction = m_lightDirection;
    data.ambient = m_ambient;
    data.diffuse = m_diffuse;
    data.specular = m_specular;
    data.constantAtt = m_constantAttenuation;
    data.linearAtt = m_linearAttenuation;
    data.quadraticAtt = m_quadraticAttenuation;
    data.innerAngle = m_innerAngle;
    data.outerAngle = m_outerAngle;
    data.radius = m_radius;
    data.shadowCaster = m_shadowCaster ? 1 : 0;
    data.active = HasFlag(ObjectFlags::Active);
    return data;
}
