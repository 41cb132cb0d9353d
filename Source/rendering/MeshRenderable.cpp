/*
 * Draws a model as a skinned mesh: SetArt resolves a name to mesh, maps and clips over the message
 * bus, a Play call picks a clip, and Draw advances it and poses the bones when the model is in
 * view. Animate moves the playback time and PoseBones turns it into m_boneMatrices, which the
 * geometry and shadow draws both upload. The stored bone positions and rotations persist between
 * frames, so a new clip blends from the last computed pose. The geometry draw relies on the vertex
 * array and maps being bound beforehand, while DrawShadow binds its own vertex array.
 */
#include "rendering/MeshRenderable.h"

#include <cmath>
#include <cstring>

#include "engine/Console.h"
#include "engine/MessageBus.h"
#include "objects/Model.h"
#include "rendering/AnimationClip.h"
#include "rendering/ArtEntry.h"
#include "rendering/DrawVariants.h"
#include "rendering/GLCheck.h"
#include "rendering/Graphics.h"
#include "rendering/Mesh.h"
#include "rendering/ShaderProgram.h"
#include "rendering/Texture.h"

namespace {

constexpr const char* kSource = "MeshRenderable";

}  // namespace

MeshRenderable::MeshRenderable(GameEngine& engine, Graphics& graphics, Model* owner)
    : Renderable(engine, graphics, owner, RenderableType::Mesh) {
    // The matrices stay zero, not identity, until the first Animate; DrawOutOfView and DrawShadow
    // upload whatever is stored here.
    for (Matrix4& m : m_boneMatrices) m = Matrix4::Zero();
}

bool MeshRenderable::HasMesh() const { return m_mesh != nullptr && m_mesh->VertexCount() > 0; }
float MeshRenderable::GetMeshWidth() const { return HasMesh() ? m_mesh->m_width : 0.0f; }
float MeshRenderable::GetMeshHeight() const { return HasMesh() ? m_mesh->m_height : 0.0f; }
float MeshRenderable::GetMeshDepth() const { return HasMesh() ? m_mesh->m_depth : 0.0f; }
int MeshRenderable::BoneCount() const { return m_mesh != nullptr ? m_mesh->BoneCount() : 0; }

void MeshRenderable::SetArt(const char* name) {
    auto query = MakeMessage<MsgGetArt>();
    query.name = name;
    EngineBus(*m_engine).Broadcast(query);
    // The old mesh and maps are dropped before the entry is checked, so a failed lookup cannot
    // leave the previous art on screen.
    m_mesh = nullptr;
    m_diffuse = m_specular = m_emissive = m_normal = nullptr;
    const ArtEntry* entry = query.entry;
    if (entry == nullptr) {
        // Keep the name so a copy of the model asks for the same art.
        m_artName = name != nullptr ? name : "";
        m_artFolder.clear();
        m_artValue = 0;
        ConsoleLine("Model", "No art named \"%s\"; the model draws nothing.", m_artName.c_str());
        return;
    }
    m_artName = entry->folderName;
    m_artFolder = entry->folderPath;
    m_artValue = entry->category;
    if (!entry->mesh.empty()) m_mesh = m_graphics->GetMesh(entry->mesh.c_str());
    auto load = [this](const std::string& path) {
        // An entry without a map gives null, which BindBatch later passes to the shader as a flag
        // of 0.
        return path.empty() ? nullptr : m_graphics->GetArtTexture(path.c_str());
    };
    m_diffuse = load(entry->diffuse);
    m_normal = load(entry->normal);
    m_specular = load(entry->specular);
    m_emissive = load(entry->emissive);
    // A clip that failed to load keeps its place as null, so indices into the
    // art's animation list stay the same; playing it is refused.
    for (const std::string& path : entry->animations) m_clips.push_back(m_graphics->GetAnimation(path.c_str()));
    // Batches are grouped by mesh, so they are rebuilt only after the new mesh and maps are in
    // place.
    auto rebuild = MakeMessage<MsgRebuildBatches>();
    EngineBus(*m_engine).Broadcast(rebuild);
}

// Clears the hold flag as well, so a caller that wants the clip held must set m_holdAtEnd after
// the Play call. Speed, direction, loop start and hold time carry over from the previous clip.
void MeshRenderable::ResetPlayback(float blendDuration) {
    m_holdAtEnd = false;
    m_previousClipTime = 0.0f;
    m_finished = false;
    m_time = 0.0f;
    m_blendDuration = blendDuration;
    m_blendTime = 0.0f;
}

void MeshRenderable::PlayAnimationIndex(int index, float blendDuration) {
    ResetPlayback(blendDuration);
    // Tested before the cast below, which would turn -1 into a huge index and keep the current
    // clip instead of clearing it.
    if (index < 0) {
        m_currentClip = nullptr;
        return;
    }
    if (static_cast<std::size_t>(index) >= m_clips.size() || m_clips[static_cast<std::size_t>(index)] == nullptr) {
        return;
    }
    m_currentClip = m_clips[static_cast<std::size_t>(index)];
}

void MeshRenderable::PlayAnimation(const char* name, float blendDuration) {
    ResetPlayback(blendDuration);
    if (name == nullptr) return;
    for (AnimationClip* clip : m_clips) {
        if (clip != nullptr && clip->m_name == name) {
            m_currentClip = clip;
            return;
        }
    }
}

int MeshRenderable::GetAnimationIndex() const {
    if (m_currentClip == nullptr) return kNoAnimation;
    for (std::size_t k = 0; k < m_clips.size(); ++k) {
        // Compares pointers, so a clip listed twice reports its first place.
        if (m_clips[k] == m_currentClip) return static_cast<int>(k);
    }
    return kNoAnimation;
}

float MeshRenderable::GetAnimationTime() const {
    if (m_currentClip == nullptr) return 0.0f;
    // A clip of no length stays at its start instead of giving NaN.
    if (!(m_currentClip->m_duration > 0.0f)) return 0.0f;
    // m_time runs on past the clip's end and is wrapped only here: 5.5 in a clip of length 2 gives
    // 1.5. The result of fmod keeps the sign, so a negative m_time gives a negative answer.
    return static_cast<float>(std::fmod(static_cast<double>(m_time), m_currentClip->m_duration));
}

bool MeshRenderable::IsCulledInView(Camera*) {
    if (m_mesh == nullptr || m_owner == nullptr) return false;
    const Vector4& position = m_owner->m_position;
    const Vector4 p(m_mesh->m_centre[0] + position.x, m_mesh->m_centre[1] + position.y,
                    m_mesh->m_centre[2] + position.z, 1.0f);
    // The top of the stack must still be the view alone, because p is already in world space; Draw
    // therefore tests before DrawPosed pushes the model matrix.
    const Vector4 eye = m_graphics->ModelView().Top() * p;
    const float radiusSquared = m_owner->GetBounds().LengthSquared();
    for (const Vector4& plane : m_graphics->FrustumPlanes()) {
        const float g = plane.Dot(eye);
        // Squaring with the sign kept avoids a square root and still tells the sides apart. With a
        // squared radius of 25, a distance of 6 gives 36 and culls, while -6 gives -36 and does
        // not.
        if (g * std::fabs(g) > radiusSquared) return true;
    }
    return false;
}

Matrix4 MeshRenderable::ModelMatrix() const {
    const Vector4& p = m_owner->m_position;
    const Vector3& s = m_owner->m_scale;
    // The rightmost factor acts first: scale, then orientation, then translation. The owner must
    // not be null, which the draw methods check before they get here.
    return Matrix4::Translation(p.x, p.y, p.z) * Matrix4::FromAxes(m_owner->m_up.Xyz(), m_owner->m_direction.Xyz()) *
           Matrix4::Scaling(s.x, s.y, s.z);
}

void MeshRenderable::Animate(float dt) {
    const int bones = BoneCount();
    if (m_currentClip == nullptr) {
        // With no clip the bones have no effect, and the vertices keep the positions stored in the
        // mesh.
        for (int i = 0; i < bones; ++i) m_boneMatrices[i] = Matrix4::Identity();
        return;
    }
    // A finished or paused clip skips only the advance; PoseBones below still runs.
    if (!m_finished && !m_graphics->Paused()) {
        const float s = m_speed * dt;
        m_blendTime += s;
        m_time = m_reverse ? m_time - s : m_time + s;
        if (m_holdAtEnd) {
            const float t = GetAnimationTime();
            if ((!m_reverse && t >= m_holdTime) || (m_reverse && t <= m_holdTime)) {
                m_finished = true;
                // Snaps back to the exact hold time, since a step usually overshoots it: 1.02
                // becomes 1.0 for a hold at 1.0.
                m_time = m_holdTime;
            }
        } else {
            const float t = GetAnimationTime();
            // A wrapped time that drops means forward play passed the end: in a clip of length 2,
            // 1.99 is followed by 0.01. Returning here skips PoseBones, and the next Animate finds
            // no clip and sets identity matrices.
            if (t < m_previousClipTime && !m_currentClip->m_loop) {
                // The clip has run out: this frame keeps the last pose.
                m_currentClip = nullptr;
                return;
            }
            m_previousClipTime = t;
            // Sends a looping clip back into its loop: with a loop start of 0.5, a wrapped time of
            // 0.01 becomes 0.5. Reverse play restarts just short of the end, because the full
            // duration would itself wrap to 0.
            if (GetAnimationTime() <= m_loopStart) {
                m_time = m_reverse ? m_currentClip->m_duration - kReverseRestart : m_loopStart;
            }
        }
    }
    PoseBones();
}

void MeshRenderable::PoseBones() {
    const int bones = BoneCount();
    // A blend duration of 0 fails the comparison and gives full weight, so there is no division by
    // zero. A blend time of 0.1 out of 0.4 gives 0.25.
    const float w = m_blendTime < m_blendDuration ? m_blendTime / m_blendDuration : 1.0f;
    for (int i = 0; i < bones; ++i) {
        const MeshBone& bone = m_mesh->m_bones[static_cast<std::size_t>(i)];
        // Parents come before their children (the reader checks it).
        const Matrix4 parent = bone.parent >= 0 ? m_boneMatrices[bone.parent] : Matrix4::Identity();
        Matrix4 local;
        Vector3 position;
        Quaternion rotation;
        if (!m_currentClip->Sample(i, m_time, local, position, rotation)) {
            // A bone the clip has no track for holds its bind pose.
            position = Vector3(bone.bindPosition[0], bone.bindPosition[1], bone.bindPosition[2]);
            rotation = Quaternion(bone.bindRotation[0], bone.bindRotation[1], bone.bindRotation[2],
                                  bone.bindRotation[3]);
        }
        // Blends from the pose stored last frame, not from a fixed start pose, so the weights
        // compound: 0.25 and then 0.5 leave 0.75 * 0.5 = 0.375 of the original pose.
        m_bonePositions[i] = m_bonePositions[i] * (1.0f - w) + position * w;
        m_boneRotations[i] = Quaternion::Slerp(w, m_boneRotations[i], rotation);
        m_boneMatrices[i] = parent * Matrix4::TranslationOf(m_bonePositions[i]) * m_boneRotations[i].ToMatrix();
    }
    // The offsets need a loop of their own: a child multiplies by its parent's matrix above, which
    // must not yet contain the parent's offset.
    for (int i = 0; i < bones; ++i) {
        m_boneMatrices[i].MultiplyInPlace(Matrix4::FromElements(m_mesh->m_bones[static_cast<std::size_t>(i)].offset));
    }
}

void MeshRenderable::BindBatch(const ShaderProgram& program) const {
    GLStateCache& cache = m_graphics->StateCache();
    auto bind = [&](GLenum unit, Texture* texture, Uniform flag) {
        // The flag is written for a missing map too, because a uniform keeps its value from the
        // previous batch.
        program.SetInt(flag, texture != nullptr ? 1 : 0);
        if (texture != nullptr) cache.BindTexture2D(unit, texture->m_texture);
    };
    bind(GL_TEXTURE0, m_emissive, Uniform::IsGlowing);
    bind(GL_TEXTURE1, m_normal, Uniform::IsBumped);
    bind(GL_TEXTURE2, m_diffuse, Uniform::IsTextured);
    bind(GL_TEXTURE3, m_specular, Uniform::IsSpecced);
    if (m_mesh != nullptr) cache.BindVertexArray(m_mesh->m_vertexArray);
}

void MeshRenderable::Draw(float dt) {
    if (m_mesh == nullptr || m_owner == nullptr) return;
    // A culled mesh returns before Animate, so its playback stands still while it is out of view.
    if (IsCulledInView(m_graphics->ActiveCamera())) {
        m_owner->SetCulled(true);
        return;
    }
    m_owner->SetCulled(false);
    DrawPosed(dt, true);
}

void MeshRenderable::DrawOutOfView() {
    if (m_mesh == nullptr || m_owner == nullptr) return;
    DrawPosed(0.0f, false);
}

void MeshRenderable::DrawPosed(float dt, bool animate) {
    Graphics& graphics = *m_graphics;
    MatrixStack& stack = graphics.ModelView();
    stack.Push();
    stack.Multiply(ModelMatrix());
    // Must come before the bone upload below, or the mesh would be drawn one frame behind its
    // clip.
    if (animate) Animate(dt);

    const ShaderProgram* program = graphics.FindProgram("new_light");
    if (program != nullptr && m_mesh->m_indexCount > 0) {
        const Matrix4& modelView = stack.Top();
        program->Use();
        program->SetMatrix4(Uniform::ModelView, modelView);
        program->SetMatrix4(Uniform::ModelViewProjection, graphics.Projection() * modelView);
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // multiplies a normal's x by 0.5.
        program->SetMatrix3(Uniform::NormalMatrix, modelView.UpperLeft().Inverse().Transposed());
        program->SetMatrix4Array(Uniform::Bones, m_boneMatrices, BoneCount());
        program->SetInt(Uniform::HasBones, BoneCount());
        const Vector4& color = m_owner->m_color;
        program->SetVector4(Uniform::Color, color);
        program->SetFloat(Uniform::NormalHeight, m_normalHeight);
        program->SetFloat(Uniform::BloomFactor, m_glow);
        program->SetFloat(Uniform::FogFar, graphics.FogFar());
        drawvariants::Note();
        glDrawElements(GL_TRIANGLES, m_mesh->m_indexCount, GL_UNSIGNED_INT, nullptr);
        CheckGLError(__LINE__, kSource);
    }
    stack.Pop();
}

// Makes no view test, so a mesh culled from the camera can still cast a shadow, in the pose of its
// last Animate. Each early return comes before the Push, which keeps the light's matrix stack
// balanced.
void MeshRenderable::DrawShadow() {
    if (m_mesh == nullptr || !m_mesh->IsUploaded() || m_owner == nullptr) return;
    if (!m_owner->HasFlag(ObjectFlags::ShadowCaster)) return;
    Graphics& graphics = *m_graphics;
    const ShaderProgram* program = graphics.FindProgram("shadow_pass");
    if (program == nullptr) return;
    MatrixStack& stack = graphics.LightView();
    stack.Push();
    stack.Multiply(ModelMatrix());
    program->Use();
    graphics.StateCache().BindVertexArray(m_mesh->m_vertexArray);
    program->SetMatrix4(Uniform::ModelViewProjection, graphics.LightProjection() * stack.Top());
    program->SetMatrix4(Uniform::ModelView, stack.Top());
    program->SetMatrix4Array(Uniform::Bones, m_boneMatrices, BoneCount());
    program->SetInt(Uniform::HasBones, BoneCount());
    program->SetFloat(Uniform::Near, graphics.Near());
    program->SetFloat(Uniform::Far, graphics.Far());
    drawvariants::Note();
    glDrawElements(GL_TRIANGLES, m_mesh->m_indexCount, GL_UNSIGNED_INT, nullptr);
    graphics.StateCache().BindVertexArray(0);
    stack.Pop();
    glUseProgram(0);
}
