/*
 * Simulates one effect's particles in fixed steps and draws them as quads from client memory.
 * Particle i owns vertices 4i to 4i+3 in the position, texture coordinate and colour arrays, so
 * whatever reorders m_particles must move the quads too. UpdateAndDraw finds the player, lets Step
 * advance and compact the particles and rebuild the near quads, then draws the result. The arrays
 * grow in AddParticle and do not shrink, so their size can exceed the live count.
 */
#include "rendering/ParticleSystem.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

#include "engine/Matrix4.h"
#include "rendering/DrawVariants.h"
#include "rendering/Texture.h"

namespace {

// Shared by every system; while it is null, Step gets no player and rebuilds each living quad.
ParticleSystem::PlayerLocator g_playerLocator = nullptr;

const float kCornerTexCoords[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

}  // namespace

void ParticleSystem::SetPlayerLocator(PlayerLocator locator) { g_playerLocator = locator; }

ParticleSystem::ParticleSystem(GameEngine& engine, ShaderProgram* drawProgram, ShaderProgram* updateProgram)
    : m_engine(&engine), m_drawProgram(drawProgram), m_updateProgram(updateProgram) {
    m_corners[0] = Vector4(-0.5f, -0.5f, 0.0f, 1.0f);
    m_corners[1] = Vector4(0.5f, -0.5f, 0.0f, 1.0f);
    m_corners[2] = Vector4(0.5f, 0.5f, 0.0f, 1.0f);
    m_corners[3] = Vector4(-0.5f, 0.5f, 0.0f, 1.0f);
}

void ParticleSystem::Clear() { m_particles.clear(); }

bool ParticleSystem::AddParticle(const Particle& particle) {
    if (m_particles.size() >= static_cast<std::size_t>(kMaxParticles)) return false;
    const std::size_t corners = 4 * (m_particles.size() + 1);
    if (m_positions.size() < corners) {
        // New corners start cleared.
        m_positions.resize(corners);
        m_texCoords.resize(corners);
        m_colors.resize(corners);
    }
    // This slot may still hold the quad of a particle that has died. Clearing it means a new
    // particle that starts far from the player draws an empty quad, not the old one.
    ClearQuad(m_particles.size());
    m_particles.push_back(particle);
    return true;
}

void ParticleSystem::ClearQuad(std::size_t index) {
    if (index >= static_cast<std::size_t>(kMaxParticles)) return;
    // The last vertex of the quad must lie inside the arrays: index 2 needs at least 12 entries.
    if (4 * index + 4 > m_positions.size()) return;
    for (std::size_t k = 4 * index; k < 4 * index + 4; ++k) {
        m_positions[k] = Vector3();
        m_texCoords[k] = {0.0f, 0.0f};
        m_colors[k] = {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

void ParticleSystem::MoveQuad(std::size_t from, std::size_t to) {
    if (4 * std::max(from, to) + 4 > m_positions.size()) return;
    for (std::size_t k = 0; k < 4; ++k) {
        m_positions[4 * to + k] = m_positions[4 * from + k];
        m_texCoords[4 * to + k] = m_texCoords[4 * from + k];
        m_colors[4 * to + k] = m_colors[4 * from + k];
    }
}

void ParticleSystem::BuildQuad(std::size_t index, const Particle& particle) {
    if (4 * index + 4 > m_positions.size()) return;
    // Corners are scaled, then turned, then moved. With size 10 and angle 0, the corner at -0.5,
    // -0.5 lands 5 units left of and below the position.
    Matrix4 m = Matrix4::TranslationOf(particle.position) *
                Matrix4::AxisAngle(Vector3(0.0f, 0.0f, 1.0f), particle.angle) *
                Matrix4::Scaling(particle.size[0], particle.size[1], particle.size[2]);
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t v = 4 * index + k;
        m_positions[v] = (m * m_corners[k]).Xyz();
        std::memcpy(m_colors[v].data(), particle.color, sizeof m_colors[v]);
        m_texCoords[v][0] = kCornerTexCoords[k][0];
        m_texCoords[v][1] = kCornerTexCoords[k][1];
    }
}

void ParticleSystem::Step(const Vector3* player) {
    // One pass that compacts in place: a removed particle's place goes to the
    // next one, and the quad a far particle keeps moves with it, so no quad of
    // a dead particle is ever drawn for a living one.
    std::size_t write = 0;
    for (std::size_t read = 0; read < m_particles.size(); ++read) {
        Particle particle = m_particles[read];
        particle.Integrate(kStep);
        if (particle.dead != 0) continue;
        // write never passes read, so no unread particle is overwritten. If the first of three
        // dies, the second moves to slot 0, the third to slot 1, and the resize leaves two.
        if (write != read) MoveQuad(read, write);
        m_particles[write] = particle;
        bool far = false;
        if (player != nullptr) {
            // Compared as squares to avoid a root; 8e6 is a distance of about 2828 units. A far
            // particle still ages and dies, but its quad is not rebuilt.
            far = (particle.position - *player).LengthSquared() > kDrawDistanceSquared;
        }
        if (!far) BuildQuad(write, particle);
        ++write;
    }
    m_particles.resize(write);
}

void ParticleSystem::UpdateAndDraw(Texture* defaultTexture) {
    Vector3 player;
    bool hasPlayer = g_playerLocator != nullptr && g_playerLocator(*m_engine, player);
    Step(hasPlayer ? &player : nullptr);
    Draw(defaultTexture);
}

void ParticleSystem::Draw(Texture* defaultTexture) const {
    // Limits the draw to quads that exist in the arrays, since m_particles is public and can be
    // filled without AddParticle.
    const std::size_t count = std::min(m_particles.size(), m_positions.size() / 4);
    if (count == 0) return;
    Texture* texture = m_texture != nullptr ? m_texture : defaultTexture;
    if (texture != nullptr) glBindTexture(GL_TEXTURE_2D, texture->m_texture);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // These are addresses in client memory, so no GL_ARRAY_BUFFER may be bound here; otherwise GL
    // reads them as offsets into that buffer. The vectors must not be resized before the draw
    // call.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), m_positions.data());
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(m_texCoords[0]), m_texCoords.data());
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(m_colors[0]), m_colors.data());
    drawvariants::Note();
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(4 * count));
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
}
