#include "logic/ParticleEffectItem.h"

#include "engine/Message.h"
#include "rendering/Particle.h"
#include "rendering/ParticleSystem.h"

void ParticleEffectItem::Init() {
    auto create = MakeMessage<MsgCreateParticleSystem>();
    Broadcast(create);
    m_system = create.system;
}

void ParticleEffectItem::Release() {
    m_emitting = false;
    if (m_system == nullptr) return;
    auto destroy = MakeMessage<MsgDestroyParticleSystem>();
    destroy.system = m_system;
    m_system = nullptr;
    Broadcast(destroy);
}

void ParticleEffectItem::SetTexture(const char* name) {
    if (name == nullptr) return;
    auto query = MakeMessage<MsgGetParticleEffect>();
    query.name = name;
    Broadcast(query);
    m_texture = query.texture;
    m_textureName = m_texture != nullptr ? name : "";
    if (m_system != nullptr) m_system->m_texture = m_texture;
}

void ParticleEffectItem::Emit() { m_emitting = true; }

void ParticleEffectItem::ClearParticles() {
    m_emitting = false;
    if (m_system != nullptr) m_system->Clear();
}

bool ParticleEffectItem::AddParticle(const Vector3& position, const Vector3& velocity, float angle) {
    if (m_system == nullptr || m_system->ParticleCount() >= kMaxParticles) return false;
    Particle particle;
    particle.position = position + m_offset.Xyz();
    particle.size[0] = m_scale.x;
    particle.size[1] = m_scale.y;
    particle.size[2] = m_scale.z;
    particle.angle = angle;
    particle.color[0] = m_color.x * m_bloom;
    particle.color[1] = m_color.y * m_bloom;
    particle.color[2] = m_color.z * m_bloom;
    particle.color[3] = m_color.w;
    particle.lifetime = m_lifeTime;
    particle.damping = m_damping;
    particle.acceleration = m_gravity;
    particle.velocity = velocity;
    particle.age = 0.0f;
    return m_system->AddParticle(particle);
}
