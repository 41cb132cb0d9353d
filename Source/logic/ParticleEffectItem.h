#pragma once

#include <cstdint>
#include <string>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "logic/LogicItem.h"

class ParticleSystem;
struct Particle;
struct Texture;

// The base of the particle effect items: it borrows one particle system from
// Graphics for its whole life, keeps the settings its particles are made
// with and the point they start from, which follows the owner. The kinds
// add their burst to Emit; the system moves, fades and draws the particles.
class ParticleEffectItem : public LogicItem {
public:
    // A system never holds more particles than this; a full one adds none.
    static constexpr int32_t kMaxParticles = 300;
    // The clock step of one update.
    static constexpr float kStep = 0.016f;

    ParticleEffectItem(GameEngine& engine, int32_t kind, Interactable* owner) : LogicItem(engine, kind, owner) {}

    // Borrows the particle system.
    void Init() override;
    void Update(float dt) override;
    // Stops emitting and removes every particle.
    void Reset() override;
    // Removes the particles and gives the particle system back.
    void Release() override;

    // A null name does nothing; a name the particle register does not know
    // leaves the item without a texture.
    void SetTexture(const char* name);
    // Starts the effect: the origin follows the owner, the clock restarts,
    // and the kinds lay their burst.
    virtual void Emit();
    void ClearParticles();
    // origin = owner position + the owner's orientation applied to Offset.
    void UpdateOrigin();
    // Adds one particle of the item's settings (colour times Bloom, LifeTime,
    // Gravity, Damping) and answers it for its push; null when the system is
    // full or missing, which ends any burst.
    Particle* EmitParticle(const Vector3& position, float angle, const Vector3& size, const Vector4& colour);
    // Emitting: the effect is running.
    bool IsEmitting() const { return m_emitting; }
    int32_t ParticleCount() const;

    float m_lifeTime = 1.0f;
    // Seconds since the last Emit.
    float m_elapsed = 0.0f;
    float m_count = 0.0f;
    Vector4 m_offset{};
    Vector4 m_origin{};
    Vector3 m_scale{1.0f, 1.0f, 1.0f};
    Vector4 m_color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector3 m_gravity{};
    float m_force = 10.0f;
    float m_damping = 1.0f;
    // Multiplies the colour's r, g and b of every particle made.
    float m_bloom = 1.0f;

    // Which parameter groups the editor shows for this item; a kind that
    // makes no use of a group clears its flag.
    struct EditorShows {
        bool lifeTime = true;
        bool count = true;
        bool offset = true;
        bool scale = true;
        bool color = true;
        bool gravity = true;
        bool force = true;
        bool damping = true;
        bool bloom = true;
    };
    EditorShows m_editorShows;

    ParticleSystem* m_system = nullptr;
    Texture* m_texture = nullptr;
    // The bare name the texture was asked by, kept for the files.
    std::string m_textureName;
    // A name asked by that no particle texture answers: the effect draws
    // with the default texture, and a save writes the name back.
    std::string m_missingTextureName;
    bool m_emitting = false;

protected:
    // For the bursts: once the effect runs and its last particle died, it
    // is idle again.
    void EndBurstWhenEmpty();
};

// The burst kinds seed the standard generator from the tick clock.
void SeedParticleRandom();
// The vector turned by degrees about an axis; a zero axis turns nothing.
Vector3 TurnAbout(const Vector3& v, const Vector3& axis, float degrees);
// A unit vector, or zero for a zero one.
Vector3 UnitOrZero(const Vector3& v);
