#include "logic/ParticleEffectItem.h"

#include "engine/Message.h"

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
}

void ParticleEffectItem::Emit() { m_emitting = true; }

void ParticleEffectItem::ClearParticles() { m_emitting = false; }
