#pragma once

#include <string>
#include <vector>

#include "engine/Matrix4.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "rendering/MeshFile.h"
#include "rendering/Renderable.h"

class AnimationClip;
class Camera;
class Mesh;
struct ShaderProgram;
struct Texture;

// A model drawn as a skinned, animated mesh from one art entry: the mesh,
// four texture maps and the entry's clips. One clip plays at a time, with
// looping, reverse play, hold-at-end and a blend from the previous pose.
// Graphics batches mesh renderables by mesh; the geometry pass binds each
// batch's vertex array and its first renderable's maps.
class MeshRenderable : public Renderable {
public:
    static constexpr int kMaxBones = MeshFile::kMaxBones;
    // GetAnimationIndex's answer when no listed clip plays.
    static constexpr int kNoAnimation = 10000;
    // The back-off from a clip's end where reverse play restarts.
    static constexpr float kReverseRestart = 0.03333f;

    MeshRenderable(GameEngine& engine, Graphics& graphics, Model* owner);

    int32_t GetType() const override { return RenderableType::Mesh; }
    void Draw(float dt) override;
    // Draws where it stands, in view or not, without advancing its playback
    // or changing its owner's culled flag: for the frame that builds a
    // level's draw states.
    void DrawOutOfView();
    void DrawShadow() override;
    virtual bool IsCulledInView(Camera* camera);

    void SetArt(const char* name);
    const std::string& GetArtName() const { return m_artName; }
    // The value the art register keeps for the art's folder kind; an art
    // prop reads it as its own.
    int32_t ArtValue() const { return m_artValue; }

    // A negative index selects no clip; an index past the clips, or a clip
    // that failed to load, keeps the current one (playback restarts).
    void PlayAnimationIndex(int index, float blendDuration);
    // The first clip of that name; an unknown name keeps the current one.
    void PlayAnimation(const char* name, float blendDuration);
    int GetAnimationIndex() const;
    float GetAnimationTime() const;

    // Advances the playback and poses the bones, without drawing; Draw runs
    // it, and tests call it directly.
    void Animate(float dt);

    // Binds the maps of this renderable as the geometry pass does for its
    // batch, and the mesh's vertex array.
    void BindBatch(const ShaderProgram& program) const;

    bool HasMesh() const;
    float GetMeshWidth() const;
    float GetMeshHeight() const;
    float GetMeshDepth() const;
    Mesh* GetMesh() const { return m_mesh; }
    int BoneCount() const;

    std::string m_artName;
    std::string m_artFolder;
    int32_t m_artValue = 0;
    Mesh* m_mesh = nullptr;
    Texture* m_diffuse = nullptr;
    Texture* m_specular = nullptr;
    Texture* m_emissive = nullptr;
    Texture* m_normal = nullptr;
    float m_normalHeight = 1.0f;
    bool m_reverse = false;
    bool m_holdAtEnd = false;
    bool m_finished = false;
    float m_time = 0.0f;
    float m_previousClipTime = 0.0f;
    float m_loopStart = 0.0f;
    float m_holdTime = 0.0f;
    float m_speed = 1.0f;
    Matrix4 m_boneMatrices[kMaxBones];
    Vector3 m_bonePositions[kMaxBones];
    Quaternion m_boneRotations[kMaxBones];
    float m_blendDuration = 0.0f;
    float m_blendTime = 0.0f;
    std::vector<AnimationClip*> m_clips;
    AnimationClip* m_currentClip = nullptr;
    float m_glow = 1.3f;

private:
    void ResetPlayback(float blendDuration);
    void PoseBones();
    Matrix4 ModelMatrix() const;
    void DrawPosed(float dt, bool animate);
};
