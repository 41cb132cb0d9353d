#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "rendering/Particle.h"

class GameEngine;
struct ShaderProgram;
struct Texture;

// The particles of one effect, simulated on the CPU with a fixed step and
// drawn as world-space quads, one draw call per system. The effect items own
// a system each (through Graphics), add particles, set its texture and clear it.
class ParticleSystem {
public:
    static constexpr int32_t kMaxParticles = 300;
    static constexpr float kStep = 0.016f;
    // Particles farther than this (squared) from the player keep the quad they
    // had when they were last near.
    static constexpr float kDrawDistanceSquared = 8e6f;

    // Finds the player's position for the distance test; false when there is
    // no player, and then every particle is drawn.
    using PlayerLocator = bool (*)(GameEngine& engine, Vector3& position);
    static void SetPlayerLocator(PlayerLocator locator);

    explicit ParticleSystem(GameEngine& engine, ShaderProgram* drawProgram = nullptr,
                            ShaderProgram* updateProgram = nullptr);
    ~ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    void Clear();
    // Appends a particle with cleared quad entries; false once the system
    // holds kMaxParticles.
    bool AddParticle(const Particle& particle);
    int32_t ParticleCount() const { return static_cast<int32_t>(m_particles.size()); }

    // The particle pass: steps, removes the dead, builds the near quads and
    // draws them. The particle program is already in use.
    void UpdateAndDraw(Texture* defaultTexture);

    // The simulation half, for a known player position (null: no player).
    void Step(const Vector3* player);
    // The drawing half: the quads of every particle, from client memory.
    void Draw(Texture* defaultTexture) const;

    GameEngine* m_engine;
    std::vector<Particle> m_particles;
    Texture* m_texture = nullptr;
    ShaderProgram* m_drawProgram;
    ShaderProgram* m_updateProgram;
    // Four corners a particle, grown with the particles (never past
    // kMaxParticles) and kept when they die: a level makes a system for many
    // of its objects, and most of them never hold a particle.
    std::vector<Vector3> m_positions;
    std::vector<std::array<float, 2>> m_texCoords;
    std::vector<std::array<float, 4>> m_colors;
    Vector4 m_corners[4];

private:
    void ClearQuad(std::size_t index);
    void MoveQuad(std::size_t from, std::size_t to);
    void BuildQuad(std::size_t index, const Particle& particle);
};
