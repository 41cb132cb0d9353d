// The part of Graphics that serves the renderable family: the mesh and
// animation caches, the mesh batches, the particle systems and particles, and
// the messages that reach them.
#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

#include "engine/MessageBus.h"
#include "objects/Model.h"
#include "platform/Fatal.h"
#include "platform/RegularFile.h"
#include "rendering/AnimationClip.h"
#include "rendering/Graphics.h"
#include "rendering/Mesh.h"
#include "rendering/MeshRenderable.h"
#include "rendering/ParticleSystem.h"

Mesh* Graphics::GetMesh(const char* path) {
    if (path == nullptr) return nullptr;
    auto found = m_meshes.find(path);
    if (found != m_meshes.end()) return found->second.get();
    // A folder, pipe or oversized file is refused as a damaged mesh is; only
    // a mesh that is not there at all takes the fatal path.
    std::string reason;
    std::FILE* file = regular_file::Open(path, regular_file::kMeshCap, reason);
    std::string missing;
    if (file == nullptr &&
        regular_file::CheckPath(path, regular_file::kMeshCap, missing) == regular_file::Check::kMissing) {
        char message[700];
        std::snprintf(message, sizeof message, "Can't open %s. Game will now terminate.", path);
        FatalError(message, "Mesh loading error");
    }
    if (file == nullptr) reason = "the file " + reason;
    auto mesh = std::make_unique<Mesh>(file, path, file == nullptr ? reason : std::string());
    Mesh* raw = mesh.get();
    m_meshes.emplace(path, std::move(mesh));
    // The buffers of the cache's path order are those a mesh batch binds.
    m_cache.BindVertexArray(0);
    raw->BeginUpload();
    raw->ReadData();
    raw->FinishUpload();
    m_cache.Forget();
    return raw;
}

AnimationClip* Graphics::GetAnimation(const char* path) {
    if (path == nullptr) return nullptr;
    auto found = m_animations.find(path);
    if (found != m_animations.end()) return found->second.get();
    auto clip = std::make_unique<AnimationClip>();
    if (!clip->LoadFile(path)) return nullptr;
    return m_animations.emplace(path, std::move(clip)).first->second.get();
}

ParticleSystem* Graphics::CreateParticleSystem() {
    auto* system = m_pool.Construct<ParticleSystem>(Engine(), FindProgram("particle_draw"), FindProgram("particle_update"));
    m_particleSlots.emplace(system, m_particleSystems.size());
    m_particleSystems.push_back(system);
    return system;
}

void Graphics::DestroyParticleSystem(ParticleSystem* system) {
    // No search: a level clear destroys thousands at once. The slot stays
    // empty (the draw order of the others is kept) until the next compaction.
    auto slot = m_particleSlots.find(system);
    if (slot == m_particleSlots.end()) return;
    m_particleSystems[slot->second] = nullptr;
    m_particleSlots.erase(slot);
    ++m_freedParticleSlots;
    m_pool.Destroy(system);
}

void Graphics::CompactParticleSystems() {
    if (m_freedParticleSlots == 0) return;
    std::size_t kept = 0;
    for (ParticleSystem* system : m_particleSystems) {
        if (system == nullptr) continue;
        m_particleSlots[system] = kept;
        m_particleSystems[kept++] = system;
    }
    m_particleSystems.resize(kept);
    m_freedParticleSlots = 0;
}

const std::vector<ParticleSystem*>& Graphics::ParticleSystems() {
    CompactParticleSystems();
    return m_particleSystems;
}

void Graphics::RebuildMeshBatches() {
    // One batch per cached mesh, in path order, of the mesh renderables that
    // draw it, in creation order.
    for (const auto& [path, mesh] : m_meshes) {
        std::vector<Renderable*>& batch = m_batches.emplace_back();
        for (const RenderablePtr& renderable : m_drawn) {
            if (renderable->GetType() != RenderableType::Mesh) continue;
            Model* owner = renderable->m_owner;
            if (owner == nullptr || owner->IsDead() || owner->m_disabled) continue;
            if (static_cast<MeshRenderable*>(renderable.get())->GetMesh() == mesh.get()) batch.push_back(renderable.get());
        }
    }
}

void Graphics::DrawMeshBatch(const std::vector<Renderable*>& batch, const ShaderProgram& program, float dt) {
    if (batch.empty()) return;
    // The whole batch draws with its first renderable's maps and the mesh's
    // vertex array, bound once.
    static_cast<const MeshRenderable*>(batch.front())->BindBatch(program);
    bool drawn = false;
    for (Renderable* renderable : batch) {
        renderable->Draw(dt);
        drawn = drawn || !renderable->m_owner->HasFlag(ObjectFlags::Culled);
    }
    // A driver builds the code of a draw state at its first draw: a batch
    // that is all out of view in a level's first frame (under the loading
    // screen) is drawn there once all the same, clipped away, so that its
    // state is ready before it comes into view in play.
    if (m_buildBatchStates && !drawn) static_cast<MeshRenderable*>(batch.front())->DrawOutOfView();
    m_cache.BindVertexArray(0);
}

void Graphics::DrawParticleSystems() {
    m_cache.BindVertexArray(0);
    m_cache.BindBuffer(GL_ARRAY_BUFFER, 0);
    Texture* white = GetTexture(kWhiteTexture);
    CompactParticleSystems();
    for (ParticleSystem* system : m_particleSystems) system->UpdateAndDraw(white);
}

void Graphics::ReleaseRenderableResources() {
    for (ParticleSystem* system : m_particleSystems) {
        if (system != nullptr) m_pool.Destroy(system);
    }
    m_particleSystems.clear();
    m_particleSlots.clear();
    m_freedParticleSlots = 0;
    m_meshes.clear();
    m_animations.clear();
    m_renderCommands.clear();
    m_toolDraws.clear();
}

bool Graphics::HandleRenderableMessage(Message& message) {
    switch (message.id) {
        case MsgGetMesh: {
            auto& m = As<MsgGetMesh>(message);
            m.mesh = GetMesh(m.path);
            return true;
        }
        case MsgGetAnimation: {
            auto& m = As<MsgGetAnimation>(message);
            m.clip = GetAnimation(m.path);
            return true;
        }
        case MsgCreateParticleSystem:
            As<MsgCreateParticleSystem>(message).system = CreateParticleSystem();
            return true;
        case MsgDestroyParticleSystem:
            DestroyParticleSystem(As<MsgDestroyParticleSystem>(message).system);
            return true;
        case MsgAllocParticle:
            As<MsgAllocParticle>(message).particle = m_pool.Construct<Particle>();
            return true;
        case MsgFreeParticle: {
            // The block goes back without a destructor: a particle holds nothing.
            Particle* particle = As<MsgFreeParticle>(message).particle;
            if (particle != nullptr) m_pool.Release(particle, sizeof(Particle));
            return true;
        }
        case MsgQueueRenderCommand:
            QueueRenderCommand(static_cast<const RenderCommand&>(As<MsgQueueRenderCommand>(message)));
            return true;
        case MsgRegisterToolDraw:
            if (Tool* tool = As<MsgRegisterToolDraw>(message).tool) m_toolDraws.push_back(tool);
            return true;
        default:
            return false;
    }
}
