/*
 * Drives MeshRenderable's animation by hand: a test picks a clip, sets the time or options
 * directly, calls Animate with a fixed step and reads back the time, the clip index or the bone
 * matrices. The fixture lends the renderable a two-bone mesh and two identical clips in which both
 * bones rise 10 units in one second, so an expected height is simply ten times the clip time. The
 * renderable holds plain pointers to these clips, so a test can change one after SetUp and the
 * change takes effect.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/GameEngine.h"
#include "objects/Model.h"
#include "rendering/AnimationClip.h"
#include "rendering/Mesh.h"
#include "rendering/MeshRenderable.h"

namespace {

// A mesh renderable on the generated two-bone bar, read without a context,
// playing clips built here.
class MeshPlayback : public testing::Test {
protected:
    void SetUp() override {
        const char* path = "Assets/GameObjects/SkinnedBar/SkinnedBar.mesh";
        mesh = std::make_unique<Mesh>(std::fopen(path, "rb"), path);
        mesh->ReadData();
        ASSERT_EQ(mesh->BoneCount(), 2);
        renderable.m_mesh = mesh.get();
        clip.m_name = "bend";
        clip.m_duration = 1.0f;
        AnimationKey start{0.0f, Vector3(0, 0, 0), Quaternion()};
        AnimationKey end{1.0f, Vector3(0, 10, 0), Quaternion()};
        clip.m_tracks = {{start, end}, {start, end}};
        other = clip;
        other.m_name = "other";
        // The empty middle slot stands for a clip that could not be loaded, which puts "other" at
        // index 2.
        renderable.m_clips = {&clip, nullptr, &other};
    }

    // The engine must be declared before the owner and the renderable, which are constructed from
    // it.
    GameEngine engine;
    Model owner{engine};
    MeshRenderable renderable{engine, engine.GetGraphics(), &owner};
    std::unique_ptr<Mesh> mesh;
    AnimationClip clip;
    AnimationClip other;
};

}  // namespace

TEST_F(MeshPlayback, ClipSelectionByIndexAndName) {
    struct Case {
        int index;
        int expected;
    };
    // 1 is a clip that failed to load and 5 is past the clips: the current stays.
    const Case cases[] = {{2, 2}, {1, 2}, {5, 2}, {0, 0}, {-1, MeshRenderable::kNoAnimation}};
    // The cases share one renderable, so their order matters: the 2 expected for indices 1 and 5
    // is left from the first case.
    for (const Case& c : cases) {
        renderable.PlayAnimationIndex(c.index, 0.0f);
        EXPECT_EQ(renderable.GetAnimationIndex(), c.expected) << c.index;
    }
    renderable.PlayAnimation("other", 0.0f);
    EXPECT_EQ(renderable.GetAnimationIndex(), 2);
    renderable.m_time = 0.7f;
    // An unknown name keeps the current clip but still restarts it and takes the new blend
    // duration.
    renderable.PlayAnimation("nobody", 0.25f);
    EXPECT_EQ(renderable.GetAnimationIndex(), 2);
    EXPECT_EQ(renderable.m_time, 0.0f);
    EXPECT_EQ(renderable.m_blendDuration, 0.25f);
}

TEST_F(MeshPlayback, WithoutAClipTheBonesAreIdentity) {
    renderable.Animate(0.016f);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(renderable.m_boneMatrices[i].m[0], 1.0f);
    EXPECT_EQ(renderable.m_boneMatrices[1].m[12], 0.0f);
}

TEST_F(MeshPlayback, HoldAtEndStopsExactlyAtTheHoldTime) {
    renderable.PlayAnimation("bend", 0.0f);
    renderable.m_holdAtEnd = true;
    renderable.m_holdTime = 0.8f;
    // The hold time is reached after about 50 steps of 0.016; the limit of 100 ends the loop if
    // the clip never finishes.
    for (int frame = 0; frame < 100 && !renderable.m_finished; ++frame) renderable.Animate(0.016f);
    EXPECT_TRUE(renderable.m_finished);
    EXPECT_EQ(renderable.m_time, 0.8f);
    renderable.Animate(0.016f);
    EXPECT_EQ(renderable.m_time, 0.8f);
}

TEST_F(MeshPlayback, BlendZeroTakesTheClipPoseAtOnceAndBlendsOtherwise) {
    renderable.PlayAnimation("bend", 0.0f);
    // Starting one step early makes Animate land on 0.5, where the clip's height is 5. This relies
    // on the time advancing before the pose is sampled.
    renderable.m_time = 0.5f - 0.016f;
    renderable.Animate(0.016f);
    EXPECT_NEAR(renderable.m_bonePositions[0].y, 5.0f, 1e-3f);

    // A second renderable has no earlier clip pose behind it. One step of 0.016 in a blend of
    // 0.064 is a quarter, and a quarter of 5 is 1.25.
    MeshRenderable blended{engine, engine.GetGraphics(), &owner};
    blended.m_mesh = mesh.get();
    blended.m_clips = {&clip};
    blended.PlayAnimation("bend", 0.064f);
    blended.m_time = 0.5f - 0.016f;
    blended.Animate(0.016f);
    // A quarter of the way from the rest pose.
    EXPECT_NEAR(blended.m_bonePositions[0].y, 1.25f, 1e-3f);
}

TEST_F(MeshPlayback, NonLoopingClipStopsWhenItWraps) {
    clip.m_loop = false;
    renderable.PlayAnimation("bend", 0.0f);
    int frames = 0;
    while (renderable.GetAnimationIndex() == 0 && frames < 200) {
        renderable.Animate(0.016f);
        ++frames;
    }
    EXPECT_EQ(renderable.GetAnimationIndex(), MeshRenderable::kNoAnimation);
    // 62 steps reach 0.992 and the 63rd reaches 1.008, past the duration of 1.
    EXPECT_EQ(frames, 63);
}

TEST_F(MeshPlayback, BonesWithoutTracksHoldTheirBindPose) {
    AnimationClip shortClip = clip;
    // Bone 1 loses its track while bone 0 keeps moving, but only along y, so the x translations
    // compared below stay equal.
    shortClip.m_tracks.resize(1);
    renderable.m_clips = {&shortClip};
    renderable.PlayAnimationIndex(0, 0.0f);
    renderable.Animate(0.016f);
    // Bone 1 sits at its bind position (100, 0, 0) relative to bone 0, and
    // its offset matrix takes that back: the bind pose is the identity.
    const Matrix4& bone = renderable.m_boneMatrices[1];
    EXPECT_NEAR(bone.m[12], renderable.m_boneMatrices[0].m[12], 1e-3f);
    EXPECT_NEAR(bone.m[0], 1.0f, 1e-5f);
}

TEST_F(MeshPlayback, PausedGraphicsHoldsTheTime) {
    renderable.PlayAnimation("bend", 0.0f);
    auto pause = MakeMessage<MsgSetPaused>();
    pause.on = 1;
    // The pause goes out on the engine's bus rather than to the renderable. Without it, this step
    // would move the time to 0.5.
    engine.Bus().Broadcast(pause);
    renderable.Animate(0.5f);
    EXPECT_EQ(renderable.m_time, 0.0f);
}
