#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "data/ArtRegister.h"
#include "engine/GameEngine.h"
#include "objects/ObjectType.h"
#include "physics/RigidBody.h"
#include "physics/Shape.h"
#include "rendering/AnimationClip.h"
#include "rendering/Graphics.h"
#include "rendering/Mesh.h"
#include "rendering/MeshFile.h"
#include "rendering/MeshRenderable.h"
#include "world/Light.h"
#include "world/ZepaBall.h"

// The shipped models of the characters, the enemies and the world pieces, as
// the game uses them: each mesh loads, its skin is whole, the clips the code
// plays are in its folder and move it, the collision shapes lie on the model,
// and drawn on its own it shows the shape of an animal, not of a box.

namespace {

struct ModelCase {
    const char* folder;   // below Assets
    const char* name;     // the art name, which is also the mesh file's
    float scale;          // the half extents the game draws it with
    float facingZ;        // the direction's z with which it faces +x
    int minVertices;
    int minBones;
    std::vector<const char*> clips;   // the clips the game plays by name
    bool shaped;                      // it has a shape file to fit
    bool animal;                      // drawn and checked for its silhouette
};

const std::vector<ModelCase>& Cases() {
    static const std::vector<ModelCase> cases = {
        {"Character/Frog", "Frog", 1.3f, 1.0f, 400, 6, {"frog_idle", "frog_jump", "frog_land"}, true, true},
        {"Character/Pelican", "Pelican", 1.3f, -1.0f, 400, 6,
         {"pelicancharge", "pelicanchargewalking", "pelicanflyingidle", "pelican_attack", "pelican_hit"}, true, true},
        {"Character/SnakeHead", "SnakeHead", 1.0f, 1.0f, 400, 2, {"snake_attack"}, false, true},
        {"Character/SnakeBody", "SnakeBody", 1.0f, 1.0f, 100, 0, {}, false, false},
        {"Character/SnakeJoint", "SnakeJoint", 1.0f, 1.0f, 50, 0, {}, false, false},
        {"Character/SnakeTail", "SnakeTail", 1.0f, 1.0f, 100, 0, {}, false, false},
        {"Character/FrogTongueMiddle", "FrogTongueMiddle", 1.0f, 1.0f, 20, 0, {}, false, false},
        {"Character/FrogTongueEnd", "FrogTongueEnd", 1.0f, 1.0f, 20, 0, {}, false, false},
        {"Enemies/Hornet", "Hornet", 1.0f, 1.0f, 400, 3, {"buzz"}, true, true},
        {"Enemies/Snail", "Snail", 1.0f, -1.0f, 400, 2, {"crawl"}, true, true},
        {"Enemies/Tiger", "Tiger", 1.0f, -1.0f, 400, 6, {"run", "hiss"}, true, true},
        {"Enemies/Vulture", "Vulture", 1.0f, -1.0f, 400, 3, {"flying"}, true, true},
        {"Enemies/VultureCannon", "VultureCannon", 1.0f, 1.0f, 100, 2, {"shot"}, true, true},
        {"Enemies/Bat", "Bat", 1.0f, -1.0f, 400, 3, {"flying"}, false, true},
        {"GameObjects/Trampoline", "Trampoline", 1.0f, 1.0f, 100, 0, {}, true, false},
        {"GameObjects/GateTile", "GateTile", 1.0f, 1.0f, 50, 0, {}, false, false},
        {"GameObjects/Wall", "Wall", 1.0f, 1.0f, 50, 0, {}, false, false},
        {"GameObjects/Portal", "Portal", 1.0f, 1.0f, 100, 0, {}, false, false},
        {"GameObjects/BoosterTubeStart", "BoosterTubeStart", 1.0f, 1.0f, 100, 0, {}, false, false},
        {"GameObjects/BoosterTubeTile", "BoosterTubeTile", 1.0f, 1.0f, 100, 0, {}, false, false},
        {"GameObjects/FogPlane", "FogPlane", 1.0f, 1.0f, 4, 0, {}, false, false},
        {"GameObjects/ZepaNormal", "ZepaNormal", 1.0f, 1.0f, 50, 0, {}, true, false},
        {"GameObjects/ZepaGold", "ZepaGold", 1.0f, 1.0f, 50, 0, {}, true, false},
        {"GameObjects/ZepaDiamond", "ZepaDiamond", 1.0f, 1.0f, 20, 0, {}, true, false},
        {"GameObjects/ZepaDiamondCollected", "ZepaDiamondCollected", 1.0f, 1.0f, 20, 0, {}, true, false},
    };
    return cases;
}

std::string FolderPath(const ModelCase& c) { return std::string(ZEPALUNE_SOURCE_DIR) + "/Assets/" + c.folder; }

bool ReadMesh(const ModelCase& c, MeshFile& mesh, std::string& error) {
    std::ifstream in(FolderPath(c) + "/" + c.name + ".mesh", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        error = "no mesh file";
        return false;
    }
    return mesh.Parse(bytes.data(), bytes.size(), error);
}

// The largest turn, in degrees, of any bone between two samples of the clip.
float LargestTurn(const AnimationClip& clip) {
    float largest = 0.0f;
    for (int32_t bone = 0; bone < clip.TrackCount(); ++bone) {
        Matrix4 m;
        Vector3 p;
        Quaternion first;
        if (!clip.Sample(bone, 0.0f, m, p, first)) continue;
        for (int step = 1; step <= 16; ++step) {
            Quaternion q;
            clip.Sample(bone, clip.m_duration * static_cast<float>(step) / 16.0f, m, p, q);
            const float c = std::min(1.0f, std::fabs(first.Dot(q)));
            largest = std::max(largest, 2.0f * std::acos(c) * 57.29578f);
        }
    }
    return largest;
}

TEST(ModelContent, EveryModelLoadsWithAWholeSkinAndItsClipsTurnItsBones) {
    for (const ModelCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        MeshFile mesh;
        std::string error;
        ASSERT_TRUE(ReadMesh(c, mesh, error)) << error;
        EXPECT_GE(static_cast<int>(mesh.m_vertices.size()), c.minVertices);
        EXPECT_GE(static_cast<int>(mesh.m_bones.size()), c.minBones);
        ASSERT_EQ(mesh.m_indices.size() % 3, 0u);
        for (uint32_t index : mesh.m_indices) ASSERT_LT(index, mesh.m_vertices.size());
        const int bones = static_cast<int>(mesh.m_bones.size());
        for (std::size_t i = 0; i < mesh.m_vertices.size() && bones > 0; ++i) {
            const MeshVertex& v = mesh.m_vertices[i];
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += v.boneWeights[k];
                if (v.boneWeights[k] > 0.0f) {
                    ASSERT_LT(static_cast<int>(v.boneIndices[k] + 0.5f), bones) << i;
                }
            }
            ASSERT_NEAR(sum, 1.0f, 1e-4f) << "the weights of vertex " << i << " sum to one";
        }
        for (int b = 0; b < bones; ++b) EXPECT_LT(mesh.m_bones[b].parent, b) << "a parent comes first";
        for (const char* name : c.clips) {
            SCOPED_TRACE(name);
            AnimationClip clip;
            ASSERT_TRUE(clip.LoadFile(FolderPath(c) + "/" + name + ".anim"));
            EXPECT_EQ(clip.m_name, name);
            EXPECT_EQ(clip.TrackCount(), bones) << "a track for every bone";
            EXPECT_GT(clip.m_duration, 0.0f);
            EXPECT_GT(LargestTurn(clip), 2.0f) << "the clip turns a bone";
        }
    }
}

// ---- Drawn in the engine ------------------------------------------------------

constexpr int kWidth = 200;
constexpr int kHeight = 160;

// Pixels that differ from the empty scene's, and the rectangle round them.
struct Silhouette {
    int count = 0;
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    std::vector<uint8_t> mask;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Silhouette Cover(const std::vector<uint8_t>& image, const std::vector<uint8_t>& empty) {
    Silhouette s;
    s.mask.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
    for (std::size_t i = 0; i < s.mask.size(); ++i) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d += std::abs(image[i * 4 + k] - empty[i * 4 + k]);
        if (d > 24) {
            s.mask[i] = 1;
            ++s.count;
            const int x = static_cast<int>(i % kWidth), y = static_cast<int>(i / kWidth);
            s.left = std::min(s.left, x);
            s.right = std::max(s.right, x);
            s.top = std::min(s.top, y);
            s.bottom = std::max(s.bottom, y);
        }
    }
    return s;
}

int Differing(const Silhouette& a, const Silhouette& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.mask.size(); ++i) n += a.mask[i] != b.mask[i] ? 1 : 0;
    return n;
}

class ModelArt : public ::testing::Test {
protected:
    void SetUp() override {
        rig = std::make_unique<rendertest::RenderRig>(kWidth, kHeight);
        rig->Engine().GetArtRegister().Init();
        auto volume = MakeMessage<MsgSetFogVolume>();
        rig->Gfx().HandleMessage(volume);
        Light* light = rig->AddLight(Light::Kind::Directional);
        light->m_lightDirection = Vector3(0.3f, -0.4f, -1.0f).Normalized();
        light->m_diffuse = Vector3(0.9f, 0.9f, 0.9f);
        light->m_ambient = Vector3(0.35f, 0.35f, 0.35f);
        rig->FinishLoading();
        rig->Frame();
        empty = rig->Window().Image();
        const char* folder = std::getenv("ZEPALUNE_ART_PICTURES");
        if (folder != nullptr) pictures = folder;
    }
    void TearDown() override {
        // A rig whose window could not be made has nothing to take down.
        if (rig != nullptr) rig->RemoveLights();
        rig.reset();
    }

    // A body with the model's mesh, its shape file and its size in play,
    // facing +x, far enough from the camera to fill most of the view.
    RigidBody* Place(const ModelCase& c) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::ArtProp;
        rig->Engine().Bus().Broadcast(create);
        auto* body = static_cast<RigidBody*>(create.object);
        body->SetMesh(c.name);
        body->m_scale = Vector3(c.scale, c.scale, c.scale);
        body->m_direction = Vector4(0.0f, 0.0f, c.facingZ, 0.0f);
        body->BuildShapes();
        const Mesh* mesh = body->GetMeshRenderable() != nullptr ? body->GetMeshRenderable()->GetMesh() : nullptr;
        if (mesh == nullptr) return nullptr;
        const float size = std::max(body->GetWidth(), body->GetHeight());
        distance = size / (0.75f * 2.0f * std::tan(30.0f * 3.14159265f / 180.0f)) + body->GetDepth() / 4.0f;
        centre = Vector3(mesh->m_centre[0], mesh->m_centre[1], mesh->m_centre[2]) * c.scale;
        // The mesh's box middle on the view's middle.
        body->m_position = Vector4(-centre.x * c.facingZ, -centre.y, -distance, 0.0f);
        rig->Frame();
        return body;
    }

    Silhouette Draw(RigidBody* body, const char* clip, float time, const std::string& picture) {
        MeshRenderable* mesh = body->GetMeshRenderable();
        if (clip != nullptr) {
            mesh->PlayAnimation(clip, 0.0f);
            mesh->m_speed = 0.0f;
            mesh->m_time = time;
        } else {
            mesh->PlayAnimationIndex(-1, 0.0f);
        }
        rig->Frame();
        rig->Frame();
        if (!pictures.empty()) rig->Window().SavePng(pictures + "/" + picture + ".png");
        return Cover(rig->Window().Image(), empty);
    }

    // The mesh box's side as the camera sees it at the box's middle, in
    // pixels.
    float BoxWidth(RigidBody* body) const { return body->GetWidth() * PixelsPerUnit(); }
    float BoxHeight(RigidBody* body) const { return body->GetHeight() * PixelsPerUnit(); }
    float PixelsPerUnit() const { return (kHeight / 2.0f) / std::tan(30.0f * 3.14159265f / 180.0f) / distance; }

    std::unique_ptr<rendertest::RenderRig> rig;
    std::vector<uint8_t> empty;
    std::string pictures;
    float distance = 0.0f;
    Vector3 centre;
};

// Every model with a shape file: the shapes of its first layout lie on the
// model, and the model reaches no far past them, at the size it is drawn.
TEST_F(ModelArt, TheCollisionShapesFitTheModels) {
    for (const ModelCase& c : Cases()) {
        if (!c.shaped) continue;
        SCOPED_TRACE(c.name);
        RigidBody* body = Place(c);
        ASSERT_NE(body, nullptr);
        ASSERT_FALSE(body->m_shapes.empty()) << "the model has its shapes";
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (Shape* shape : body->m_shapes) {
            const Vector4 at = shape->GetPosition() - body->m_position;
            left = std::min(left, at.x - shape->GetWidth() / 2.0f);
            right = std::max(right, at.x + shape->GetWidth() / 2.0f);
            bottom = std::min(bottom, at.y - shape->GetHeight() / 2.0f);
            top = std::max(top, at.y + shape->GetHeight() / 2.0f);
        }
        const float w = body->GetWidth(), h = body->GetHeight();
        // The model's box about the body, in the world, as it faces +x.
        const float mx = centre.x * c.facingZ, my = centre.y;
        EXPECT_NEAR(left, mx - w / 2.0f, 0.3f * w);
        EXPECT_NEAR(right, mx + w / 2.0f, 0.3f * w);
        EXPECT_NEAR(bottom, my - h / 2.0f, 0.3f * h);
        EXPECT_NEAR(top, my + h / 2.0f, 0.3f * h);
        body->Kill();
    }
}

// Each animal drawn alone, lit, side on: its silhouette spans its box and
// fills a fair share of the rectangle round it but not all of it, and every
// clip moves it.
TEST_F(ModelArt, EachAnimalDrawsItsShapeAndItsClipsMoveIt) {
    for (const ModelCase& c : Cases()) {
        if (!c.animal) continue;
        SCOPED_TRACE(c.name);
        RigidBody* body = Place(c);
        ASSERT_NE(body, nullptr);
        const Silhouette rest = Draw(body, nullptr, 0.0f, c.name);
        ASSERT_GT(rest.count, 0) << "the model shows";
        EXPECT_GT(static_cast<float>(rest.Width()), 0.5f * BoxWidth(body)) << "as wide as its box";
        EXPECT_GT(static_cast<float>(rest.Height()), 0.5f * BoxHeight(body)) << "as high as its box";
        const float share = static_cast<float>(rest.count) / static_cast<float>(rest.Width() * rest.Height());
        EXPECT_GT(share, 0.25f) << "a body, not a scatter of bits";
        EXPECT_LT(share, 0.85f) << "an animal, not a box";
        for (const char* clip : c.clips) {
            SCOPED_TRACE(clip);
            AnimationClip* played = nullptr;
            MeshRenderable* mesh = body->GetMeshRenderable();
            for (AnimationClip* candidate : mesh->m_clips) {
                if (candidate != nullptr && candidate->m_name == clip) played = candidate;
            }
            ASSERT_NE(played, nullptr);
            int most = 0;
            for (int step = 1; step <= 4; ++step) {
                const float time = played->m_duration * static_cast<float>(step) / 5.0f;
                const Silhouette posed =
                    Draw(body, clip, time, std::string(c.name) + "_" + clip + "_" + std::to_string(step));
                most = std::max(most, Differing(posed, rest));
            }
            EXPECT_GT(most, rest.count / 25) << "the clip moves the model";
        }
        body->Kill();
    }
}

// A diamond taken in an earlier run of the level shows as its ghost, a
// fresh one as the gem; both keep the gem's size.
TEST_F(ModelArt, ACollectedDiamondShowsItsOwnMesh) {
    for (bool collected : {false, true}) {
        SCOPED_TRACE(collected);
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::ZepaBall;
        rig->Engine().Bus().Broadcast(create);
        auto* ball = static_cast<ZepaBall*>(create.object);
        ball->SetBallType(2);
        ball->m_diamondCollected = collected;
        ball->Init();
        ASSERT_NE(ball->GetMeshRenderable(), nullptr);
        EXPECT_EQ(ball->GetMeshRenderable()->GetArtName(), collected ? "ZepaDiamondCollected" : "ZepaDiamond");
        EXPECT_FLOAT_EQ(ball->GetWidth(), 48.0f);
        EXPECT_FLOAT_EQ(ball->GetMeshRenderable()->m_glow, 0.77f);
        ball->Kill();
    }
}

}  // namespace
