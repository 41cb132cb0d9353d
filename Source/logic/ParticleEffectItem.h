#pragma once

#include <string>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "logic/LogicItem.h"

class ParticleSystem;
struct Particle;
struct Texture;

// The base of the particle effect items: it borrows one particle system from
// Graphics for its whole life and keeps the settings its particles are made
// with.
class ParticleEffectItem : public LogicItem {
public:
    // A system never holds more particles than this; a full one adds none.
    static constexpr int32_t kMaxParticles = 300;

    ParticleEffectItem(GameEngine& engine, int32_t kind, Interactable* owner) : LogicItem(engine, kind, owner) {}

    // Borrows the particle system.
    void Init() override;
    // Gives the particle system back.
    void Release() override;

    // A null name does nothing; a name the particle register does not know
    // leaves the item without a texture.
    void SetTexture(const char* name);
    // Starts emitting in the item's own pattern.
    virtual void Emit();
    void ClearParticles();
    // Adds one particle of the item's settings at the position, moving at the
    // velocity; a full system (or none) adds nothing and answers false.
    bool AddParticle(const Vector3& position, const Vector3& velocity, float angle);

    float m_lifeTime = 1.0f;
    float m_count = 0.0f;
    Vector4 m_offset{};
    Vector3 m_scale{1.0f, 1.0f, 1.0f};
    Vector4 m_color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector3 m_gravity{};
    float m_force = 10.0f;
    float m_damping = 1.0f;
    // Multiplies the colour of every particle made.
    float m_bloom = 1.0f;

    ParticleSystem* m_system = nullptr;
    Texture* m_texture = nullptr;
    // The bare name the texture was asked by, kept for the files.
    std::string m_textureName;
    bool m_emitting = false;
};
