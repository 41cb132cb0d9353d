/*
 * Manages a particle system borrowed by message: Init asks for it, emission fills it, and Release
 * empties it and hands it back. The texture is looked up by name and may be set before or after
 * the system arrives, since both paths copy it across. Emit and the base Update recompute the
 * origin from the owner's position and axes. Without a system, emission adds nothing and the count
 * is zero.
 */
#include "logic/ParticleEffectItem.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/Matrix4.h"
#include "engine/Message.h"
#include "objects/Interactable.h"
#include "rendering/Particle.h"
#include "rendering/ParticleSystem.h"

void SeedParticleRandom() { std::srand(SDL_GetTicks()); }

Vector3 UnitOrZero(const Vector3& v) {
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : Vector3();
}

Vector3 TurnAbout(const Vector3& v, const Vector3& axis, float degrees) {
    if (axis.LengthSquared() == 0.0f) return v;
    return (Matrix4::AxisAngle(Vector4(axis, 0.0f), degrees) * Vector4(v, 0.0f)).Xyz();
}

void ParticleEffectItem::Init() {
    // A second Init keeps the system already held instead of borrowing another.
    if (m_system != nullptr) return;
    auto create = MakeMessage<MsgCreateParticleSystem>();
    Broadcast(create);
    m_system = create.system;
    if (m_system != nullptr) m_system->m_texture = m_texture;
}

void ParticleEffectItem::Update(float) {
    UpdateOrigin();
    // A fixed step whatever the frame time: 50 updates make 0.8 seconds.
    m_elapsed += kStep;
}

void ParticleEffectItem::Reset() {
    m_emitting = false;
    ClearParticles();
}

void ParticleEffectItem::Release() {
    m_emitting = false;
    if (m_system != nullptr) {
        m_system->Clear();
        auto destroy = MakeMessage<MsgDestroyParticleSystem>();
        destroy.system = m_system;
        // Cleared before the broadcast so the item no longer holds a system being given back; a
        // second Release then skips this block.
        m_system = nullptr;
        Broadcast(destroy);
    }
    LogicItem::Release();
}

void ParticleEffectItem::SetTexture(const char* name) {
    if (name == nullptr) return;
    auto query = MakeMessage<MsgGetParticleEffect>();
    query.name = name;
    Broadcast(query);
    m_texture = query.texture;
    // The name goes into one of the two fields and the other is emptied, so an old name does not
    // linger after a change.
    m_textureName = m_texture != nullptr ? name : "";
    m_missingTextureName = m_texture != nullptr ? "" : name;
    if (m_system != nullptr) m_system->m_texture = m_texture;
}

void ParticleEffectItem::Emit() {
    UpdateOrigin();
    m_emitting = true;
    m_elapsed = 0.0f;
}

void ParticleEffectItem::ClearParticles() {
    if (m_system != nullptr) m_system->Clear();
}

int32_t ParticleEffectItem::ParticleCount() const { return m_system != nullptr ? m_system->ParticleCount() : 0; }

void ParticleEffectItem::UpdateOrigin() {
    Interactable* owner = GetOwner();
    // With the owner gone, the last origin stays.
    if (owner == nullptr) return;
    const Matrix4 orientation = Matrix4::FromAxes(owner->m_up.Xyz(), owner->m_direction.Xyz());
    const Vector4 turned = orientation * Vector4(m_offset.Xyz(), 0.0f);
    m_origin = Vector4(owner->m_position.Xyz() + turned.Xyz(), owner->m_position.w + m_offset.w);
}

Particle* ParticleEffectItem::EmitParticle(const Vector3& position, float angle, const Vector3& size,
                                           const Vector4& colour) {
    if (m_system == nullptr || m_system->ParticleCount() >= kMaxParticles) return nullptr;
    Particle particle;
    particle.position = position;
    particle.angle = angle;
    particle.size[0] = size.x;
    particle.size[1] = size.y;
    particle.size[2] = size.z;
    // Bloom scales the colour but not the alpha: 0.5 with a bloom of 3 becomes 1.5, while w passes
    // unchanged.
    particle.color[0] = colour.x * m_bloom;
    particle.color[1] = colour.y * m_bloom;
    particle.color[2] = colour.z * m_bloom;
    particle.color[3] = colour.w;
    particle.lifetime = m_lifeTime;
    particle.acceleration = m_gravity;
    particle.damping = m_damping;
    particle.age = 0.0f;
    if (!m_system->AddParticle(particle)) return nullptr;
    // The pointer leads into the system's own list, so use it before another particle is added or
    // removed.
    return &m_system->m_particles.back();
}

void ParticleEffectItem::EndBurstWhenEmpty() {
    // The emitting test keeps an idle effect from being reset on each call.
    if (m_emitting && ParticleCount() == 0) Reset();
}
