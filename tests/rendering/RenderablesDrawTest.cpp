/*
 * Draws small scenes through Graphics into a 320 by 200 window and judges the result by reading
 * pixels back. Before each test the fixture lights the empty scene and stores one frame of it as
 * the baseline; a test then adds models, quads, particles or debug commands, draws again and asks
 * whether chosen world points changed. The rig is shared by the whole suite, so whatever a test
 * leaves in it would show up in the next test's baseline. Some tests also look past the picture,
 * at culled flags, caches, batches and the number of draw states built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/GameEngine.h"
#include "objects/Model.h"
#include "objects/ObjectType.h"
#include "rendering/GeometryRenderable.h"
#include "rendering/Graphics.h"
#include "rendering/DrawVariants.h"
#include "rendering/Mesh.h"
#include "rendering/MeshRenderable.h"
#include "rendering/ParticleSystem.h"
#include "rendering/QuadRenderable.h"
#include "rendering/RenderCommand.h"
#include "rendering/Texture.h"
#include "rendering/UIQuad.h"
#include "world/Light.h"

using rendertest::RenderRig;
using rendertest::Rgba;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
// World points are tested on this plane. Half the view there is 288.7 units high and 461.9 wide,
// so one pixel covers about 2.9 units, and ColumnOf and RowOf hold only for points at this depth.
constexpr float kDepth = -500.0f;
const float kTanHalfFov = std::tan(30.0f * 3.14159265f / 180.0f);

// The pixel of a world point on the plane z = kDepth, seen by the identity camera.
int ColumnOf(float x) {
    // The product runs left to right in float, so kWidth / kHeight is never an integer division,
    // which would turn 1.6 into 1. For x = 40 the column is 160 + 40 / 461.9 * 160 = 173.9,
    // rounded to 174.
    const float halfWidth = -kDepth * kTanHalfFov * kWidth / kHeight;
    return static_cast<int>(std::lround(kWidth / 2.0f + x / halfWidth * kWidth / 2.0f));
}
int RowOf(float y) {
    const float halfHeight = -kDepth * kTanHalfFov;
    // World y grows upwards and image rows grow downwards, hence the minus: y = 40 gives 100 -
    // 13.9 = 86.1, so row 86.
    return static_cast<int>(std::lround(kHeight / 2.0f - y / halfHeight * kHeight / 2.0f));
}

// Sums the red, green and blue differences and ignores alpha. The threshold leaves room for small
// shading differences: 8 steps in each channel add up to 24 and still count as equal.
bool Differs(const Rgba& a, const Rgba& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
}

// One rig for the whole suite: a context, Graphics and the object manager,
// with the generated art registered and a light from the camera's side.
class RenderablesDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        rig = new RenderRig(kWidth, kHeight);
        // Has to run before any test asks for art by its short name, such as "Box" or
        // "DefaultGround".
        rig->Engine().GetArtRegister().Init();
    }
    static void TearDownTestSuite() {
        delete rig;
        rig = nullptr;
    }
    void SetUp() override {
        Graphics& graphics = rig->Gfx();
        // A message with its default values puts the fog in the same state for every test,
        // whatever the one before it set.
        auto volume = MakeMessage<MsgSetFogVolume>();
        graphics.HandleMessage(volume);
        light = rig->AddLight(Light::Kind::Directional);
        light->m_lightDirection = Vector3(0.0f, 0.0f, -1.0f);
        light->m_diffuse = Vector3(0.9f, 0.9f, 0.9f);
        light->m_ambient = Vector3(0.3f, 0.3f, 0.3f);
        // Taken last, once fog and light are set, so that later differences come from what the
        // test adds and not from the lighting.
        baseline = Frame();
    }
    void TearDown() override {
        for (Model* model : models) model->Kill();
        models.clear();
        // Destroys the head until the list is empty. The loop ends only because handling the
        // message unlinks the quad it names, so the head must be read afresh on each turn.
        while (rig->Gfx().UiQuadHead() != nullptr) {
            auto destroy = MakeMessage<MsgDestroyUiQuad>();
            destroy.quad = rig->Gfx().UiQuadHead();
            rig->Gfx().HandleMessage(destroy);
        }
        rig->RemoveLights();
        rig->FinishLoading();
    }

    // Creates the model through a broadcast, as the object manager owns the objects, and notes it
    // for TearDown to kill. The cast relies on the requested type being ObjectType::Model. A test
    // that kills its model itself must also take it out of the list.
    Model* NewModel(float x, float y, float z) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::Model;
        rig->Engine().Bus().Broadcast(create);
        auto* model = static_cast<Model*>(create.object);
        model->m_position = Vector4(x, y, z, 0.0f);
        models.push_back(model);
        return model;
    }

    // Lets pending loads finish before drawing, so a test never compares a picture that lacks a
    // mesh or texture still on its way. The image is returned as a vector of four bytes per pixel.
    static std::vector<uint8_t> Frame() {
        rig->FinishLoading();
        rig->Frame();
        return rig->Window().Image();
    }
    static Rgba At(const std::vector<uint8_t>& image, int x, int y) {
        // Rows follow one another from the top without padding: pixel (160, 100) starts at (100 *
        // 320 + 160) * 4 = 128640. Nothing checks the range, so x must stay in 0..319 and y in
        // 0..199.
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return Rgba{image[i], image[i + 1], image[i + 2], image[i + 3]};
    }
    // Whether the frame differs from the empty scene at a world point.
    bool Covered(const std::vector<uint8_t>& image, float x, float y) const {
        // Looks at a single pixel, so test points should lie well away from an edge, where
        // rounding to a pixel could decide the answer.
        return Differs(At(image, ColumnOf(x), RowOf(y)), At(baseline, ColumnOf(x), RowOf(y)));
    }

    static RenderRig* rig;
    Light* light = nullptr;
    std::vector<Model*> models;
    std::vector<uint8_t> baseline;
};

RenderRig* RenderablesDrawTest::rig = nullptr;

TEST_F(RenderablesDrawTest, TexturedMeshDrawsItsDiffuseColourLit) {
    Model* box = NewModel(0.0f, 0.0f, kDepth);
    box->SetMesh("Box");
    ASSERT_NE(box->GetMeshRenderable(), nullptr);
    ASSERT_TRUE(box->GetMeshRenderable()->HasMesh());
    // A width of 100 reaches about 50 to each side of the model's origin. The point at 40 below is
    // therefore on the box and the one at 80 is off it, even with the front face widened by
    // perspective.
    EXPECT_FLOAT_EQ(box->GetWidth(), 100.0f);
    const std::vector<uint8_t> image = Frame();
    const Rgba centre = At(image, kWidth / 2, kHeight / 2);
    // The box's diffuse map is orange: more red than green, more green than blue.
    EXPECT_GT(centre.r, centre.g + 20);
    EXPECT_GT(centre.g, centre.b + 10);
    EXPECT_TRUE(Covered(image, 40.0f, 40.0f));
    EXPECT_FALSE(Covered(image, 80.0f, 0.0f));
    EXPECT_FALSE(box->HasFlag(ObjectFlags::Culled));
}

TEST_F(RenderablesDrawTest, MeshOutsideTheFrustumIsCulledAndDrawsNothing) {
    // The view ends near x = 462 at this depth, so 5000 is far outside it.
    Model* box = NewModel(5000.0f, 0.0f, kDepth);
    box->SetMesh("Box");
    const std::vector<uint8_t> image = Frame();
    EXPECT_TRUE(box->HasFlag(ObjectFlags::Culled));
    // Compares every byte, without the tolerance of Differs: a culled mesh must leave no trace at
    // all.
    EXPECT_EQ(image, baseline);
}

TEST_F(RenderablesDrawTest, AMeshOutOfViewAtALevelsReadHasItsDrawStateBuiltInThatFrame) {
    // The frame after a level's read (under the loading screen in the game)
    // draws a batch that is all out of view once, clipped away: the picture
    // and the culled flag stay as they were, and the mesh's draw state is
    // met there rather than when the mesh comes into view.
    struct Counting {
        // Tied to a scope because a failing ASSERT returns from the test at once; the destructor
        // still turns counting off for the tests that follow.
        Counting() { drawvariants::SetCounting(true); }
        ~Counting() { drawvariants::SetCounting(false); }
    } counting;
    Model* box = NewModel(5000.0f, 0.0f, kDepth);
    box->SetMesh("Box");
    EXPECT_EQ(Frame(), baseline);
    EXPECT_TRUE(box->HasFlag(ObjectFlags::Culled));
    // Read after the frame that drew the box clipped away, so the state built there is already in
    // the number. The comparison below then catches only states built later.
    const uint64_t built = drawvariants::Count();
    box->m_position.x = 0.0f;
    // Goes to the rig directly instead of through the fixture's Frame(), so FinishLoading does not
    // run again between moving the box and drawing it.
    rig->Frame();
    ASSERT_FALSE(box->HasFlag(ObjectFlags::Culled));
    EXPECT_EQ(built, drawvariants::Count()) << "the box's state was first met once it came into view";
}

TEST_F(RenderablesDrawTest, SkinnedMeshIsPosedByItsClip) {
    // The bar runs along +x from its origin; its clip bends the second half
    // up by 90 degrees halfway through.
    Model* bar = NewModel(-100.0f, -50.0f, kDepth);
    bar->SetMesh("SkinnedBar");
    MeshRenderable* mesh = bar->GetMeshRenderable();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->BoneCount(), 2);

    const std::vector<uint8_t> bindPose = Frame();
    EXPECT_TRUE(Covered(bindPose, 60.0f, -50.0f));
    EXPECT_FALSE(Covered(bindPose, 0.0f, 40.0f));

    mesh->PlayAnimation("bar_bend", 0.0f);
    ASSERT_EQ(mesh->GetAnimationIndex(), 0);
    // Halfway through the clip the bend is complete. With the speed at zero the pose stays there
    // while the frame is drawn, however long that frame takes.
    mesh->m_time = 0.5f;
    mesh->m_speed = 0.0f;
    const std::vector<uint8_t> bent = Frame();
    EXPECT_FALSE(Covered(bent, 60.0f, -50.0f));
    EXPECT_TRUE(Covered(bent, 0.0f, 40.0f));
    EXPECT_TRUE(Covered(bent, -60.0f, -50.0f));  // the first half stays
}

TEST_F(RenderablesDrawTest, TerrainPolygonFillsTheSamePixelsEitherWinding) {
    // An L of six corners, listed counter-clockwise. Being concave, it also shows whether the
    // triangulation wrongly fills the notch between the arm and the foot.
    const std::vector<Vector3> l = {{-150, -100, kDepth}, {150, -100, kDepth}, {150, -20, kDepth},
                                    {-70, -20, kDepth},   {-70, 120, kDepth},  {-150, 120, kDepth}};
    std::vector<std::vector<uint8_t>> images;
    for (bool clockwise : {false, true}) {
        Model* land = NewModel(0.0f, 0.0f, kDepth);
        land->SetRenderableType(RenderableType::Geometry);
        GeometryRenderable* geometry = land->GetGeometryRenderable();
        ASSERT_NE(geometry, nullptr);
        geometry->SetFrontTexture("DefaultGround");
        std::vector<Vector3> outline = l;
        if (clockwise) outline.assign(l.rbegin(), l.rend());
        geometry->BuildFromPolygon(outline);
        EXPECT_EQ(geometry->GetTopTextureName(), "DefaultGround");
        // A simple polygon of n corners splits into n - 2 triangles: 6 corners give 4 triangles,
        // so 12 indices.
        EXPECT_EQ(geometry->Front().IndexCount(), 12);
        images.push_back(Frame());
        const std::vector<uint8_t>& image = images.back();
        EXPECT_TRUE(Covered(image, -110.0f, 80.0f)) << clockwise;  // the upright arm
        EXPECT_TRUE(Covered(image, 100.0f, -60.0f)) << clockwise;  // the foot
        EXPECT_FALSE(Covered(image, 60.0f, 60.0f)) << clockwise;   // the notch stays empty
        // The first land has to be gone before the second is drawn, or its pixels would hide a
        // fault in the second. Dropping the pointer keeps TearDown from killing the model again,
        // and the update lets the object manager deal with the kill.
        land->Kill();
        models.pop_back();
        rig->Engine().GetObjectManager().Update(0.016f);
    }
    // Counts pixels covered in one picture and not in the other. Coverage is compared instead of
    // colour, so a shading difference between the windings does not count.
    int different = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool a = Differs(At(images[0], x, y), At(baseline, x, y));
            const bool b = Differs(At(images[1], x, y), At(baseline, x, y));
            different += a != b;
        }
    }
    EXPECT_LE(different, kWidth / 4) << "only pixels on the outline may differ";
}

TEST_F(RenderablesDrawTest, QuadShowsItsTextureAtTheOwnersScale) {
    Model* quad = NewModel(0.0f, 0.0f, kDepth);
    // The owner's scale is the quad's size: 200 by 100 reaches 100 sideways and 50 up. So x = 80
    // is covered and y = 70 is not.
    quad->m_scale = Vector3(200.0f, 100.0f, 1.0f);
    quad->SetRenderableType(RenderableType::Quad);
    auto* renderable = static_cast<QuadRenderable*>(quad->m_renderable);
    ASSERT_NE(renderable, nullptr);
    const std::vector<uint8_t> untextured = Frame();
    // A quad without a texture is skipped altogether and not drawn in a plain colour, so the frame
    // equals the baseline byte for byte.
    EXPECT_EQ(untextured, baseline);
    renderable->SetTexture("Assets/UI/panel.png");
    const std::vector<uint8_t> image = Frame();
    const Rgba centre = At(image, kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.b, centre.r + 30) << "the panel is dark blue inside";
    EXPECT_TRUE(Covered(image, 80.0f, 0.0f));
    EXPECT_FALSE(Covered(image, 0.0f, 70.0f));
}

TEST_F(RenderablesDrawTest, UiQuadDrawsOverTheScene) {
    Model* box = NewModel(0.0f, 0.0f, kDepth);
    box->SetMesh("Box");
    auto create = MakeMessage<MsgCreateUiQuad>();
    rig->Gfx().HandleMessage(create);
    UIQuad* quad = create.quad;
    ASSERT_NE(quad, nullptr);
    quad->m_texture = rig->Gfx().GetTexture("Assets/UI/button.png");
    // The quad keeps its default position, which puts it over the centre of the window, the same
    // pixel the box covers.
    quad->m_width = 120.0f;
    quad->m_height = 120.0f;
    const Rgba centre = At(Frame(), kWidth / 2, kHeight / 2);
    // The button's own colour, not the box's.
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 140);
    EXPECT_LT(centre.b, 90);
}

TEST_F(RenderablesDrawTest, QueuedDebugLineDrawsOverTheScene) {
    Model* box = NewModel(0.0f, 0.0f, kDepth);
    box->SetMesh("Box");
    // The line runs through the middle of the box at the box's own depth. At x = 0 the box's front
    // face is nearer to the camera, so red there shows that depth does not hide the line; x = -150
    // and 150 lie beside the box.
    RenderCommand line = render_command::Line(kDrawLine, -200, 0, kDepth, 200, 0, kDepth, 3.0f, {1, 0, 0, 1});
    rig->Gfx().HandleMessage(line);
    EXPECT_EQ(rig->Gfx().QueuedRenderCommands(), 1u);
    const std::vector<uint8_t> image = Frame();
    // Commands last for one frame: drawing empties the queue, and a line that should stay must be
    // sent again.
    EXPECT_EQ(rig->Gfx().QueuedRenderCommands(), 0u);
    for (float x : {-150.0f, 0.0f, 150.0f}) {
        const Rgba p = At(image, ColumnOf(x), RowOf(0.0f));
        EXPECT_GT(p.r, 200) << x;
        EXPECT_LT(p.g, 40) << x;
    }
    // Zero widths and other degenerate commands draw without an OpenGL error.
    RenderCommand degenerate[] = {
        render_command::Line(kDrawLine, 0, 0, kDepth, 10, 0, kDepth, 0.0f, {1, 1, 1, 1}),
        render_command::Circle(0, 0, kDepth, 10, 5, {1, 1, 1, 1}, -2.0f),
        render_command::Box(10, 10, 0, 0, kDepth, {1, 1, 1, 1}, 30, 0.0f),
    };
    for (RenderCommand& command : degenerate) rig->Gfx().HandleMessage(command);
    RenderCommand unknown = render_command::Wireframe(false);
    // A kind set by hand to a value the queue should not act on; the frame must get past it like
    // the degenerate ones.
    unknown.kind = 42;
    rig->Gfx().HandleMessage(unknown);
    EXPECT_NO_THROW(Frame());
}

TEST_F(RenderablesDrawTest, ParticlesDrawAndDeadOnesLeaveNoQuad) {
    auto create = MakeMessage<MsgCreateParticleSystem>();
    rig->Gfx().HandleMessage(create);
    ParticleSystem* system = create.system;
    ASSERT_NE(system, nullptr);
    system->m_texture = rig->Gfx().GetTexture("Assets/Particles/spark.png");
    Particle p;
    p.position = Vector3(0.0f, 0.0f, kDepth + 100.0f);
    p.size[0] = p.size[1] = 80.0f;
    // A lifetime of 0 does not remove the particle by itself: it is still visible in the next
    // frame. It goes only once it is marked dying and its age has run on, as set below.
    p.lifetime = 0.0f;
    system->AddParticle(p);
    EXPECT_TRUE(Covered(Frame(), 0.0f, 0.0f));
    system->m_particles[0].dying = 1;
    system->m_particles[0].age = 2.0f;
    EXPECT_FALSE(Covered(Frame(), 0.0f, 0.0f));
    EXPECT_EQ(system->ParticleCount(), 0);
    // TearDown knows nothing of particle systems, so a test that creates one has to destroy it
    // before it ends.
    auto destroy = MakeMessage<MsgDestroyParticleSystem>();
    destroy.system = system;
    rig->Gfx().HandleMessage(destroy);
    EXPECT_TRUE(rig->Gfx().ParticleSystems().empty());
}

TEST_F(RenderablesDrawTest, CachesAnswerOneRecordPerPathAndRefuseBadFiles) {
    Graphics& graphics = rig->Gfx();
    auto first = MakeMessage<MsgGetMesh>();
    first.path = "Assets/GameObjects/Box/Box.mesh";
    graphics.HandleMessage(first);
    auto second = first;
    // The copied message still holds the first answer. Clearing it means that equal pointers below
    // can only come from the cache.
    second.mesh = nullptr;
    graphics.HandleMessage(second);
    ASSERT_NE(first.mesh, nullptr);
    EXPECT_EQ(first.mesh, second.mesh);
    EXPECT_TRUE(first.mesh->IsUploaded());
    // Six faces of two triangles each make 12 triangles, or 36 indices.
    EXPECT_EQ(first.mesh->m_indexCount, 36);

    auto missing = MakeMessage<MsgGetMesh>();
    missing.path = "Assets/GameObjects/Box/None.mesh";
    try {
        graphics.HandleMessage(missing);
        ADD_FAILURE() << "a missing mesh takes the fatal path";
    } catch (const rendertest::FatalCall& call) {
        EXPECT_EQ(call.caption, "Mesh loading error");
        EXPECT_EQ(call.message, "Can't open Assets/GameObjects/Box/None.mesh. Game will now terminate.");
    }
    // A corrupt file is no reason to end the game: an empty mesh draws nothing.
    Mesh* corrupt = graphics.GetMesh("Assets/GameObjects/Box/Diffuse/box.png");
    ASSERT_NE(corrupt, nullptr);
    EXPECT_TRUE(corrupt->WasRefused());
    EXPECT_EQ(corrupt->m_indexCount, 0);

    auto clip = MakeMessage<MsgGetAnimation>();
    clip.path = "Assets/GameObjects/SkinnedBar/none.anim";
    graphics.HandleMessage(clip);
    // A missing clip is answered with null and nothing is thrown, unlike a missing mesh, so
    // whoever asks for a clip must check the answer.
    EXPECT_EQ(clip.clip, nullptr);
    clip.path = "Assets/GameObjects/SkinnedBar/bar_bend.anim";
    graphics.HandleMessage(clip);
    ASSERT_NE(clip.clip, nullptr);
    EXPECT_EQ(graphics.GetAnimation(clip.path), clip.clip);
}

TEST_F(RenderablesDrawTest, RenderableAndParticleMessages) {
    Graphics& graphics = rig->Gfx();
    rig->FinishLoading();
    auto unknown = MakeMessage<MsgCreateRenderable>();
    unknown.kind = 4;
    graphics.HandleMessage(unknown);
    // A kind that is not known gives no renderable, yet the batches are expected to be dirty
    // afterwards.
    EXPECT_EQ(unknown.renderable, nullptr);
    EXPECT_TRUE(graphics.BatchesDirty());

    auto alloc = MakeMessage<MsgAllocParticle>();
    graphics.HandleMessage(alloc);
    ASSERT_NE(alloc.particle, nullptr);
    EXPECT_EQ(alloc.particle->lifetime, 1.0f);
    auto release = MakeMessage<MsgFreeParticle>();
    release.particle = alloc.particle;
    graphics.HandleMessage(release);
    auto again = MakeMessage<MsgAllocParticle>();
    graphics.HandleMessage(again);
    EXPECT_EQ(again.particle, alloc.particle) << "the block is handed out again";
    release.particle = again.particle;
    graphics.HandleMessage(release);

    // Mesh renderables are batched by mesh, in the cache's path order.
    Model* a = NewModel(0, 0, kDepth);
    a->SetMesh("Sphere");
    Model* b = NewModel(0, 0, kDepth);
    b->SetMesh("Box");
    Model* c = NewModel(0, 0, kDepth);
    c->SetMesh("Sphere");
    Frame();
    const auto& batches = graphics.Batches();
    std::size_t sphereBatch = 0;
    // Batches 0 and 1 are not mesh batches, so the first mesh in path order has index 2, the next
    // 3 and so on. The loop walks the cache in that same order to find the sphere's index.
    std::size_t k = 2;
    for (const auto& [path, mesh] : graphics.Meshes()) {
        if (path.find("Sphere.mesh") != std::string::npos) sphereBatch = k;
        ++k;
    }
    ASSERT_LT(sphereBatch, batches.size());
    ASSERT_EQ(batches[sphereBatch].size(), 2u);
    // Inside a batch the order of creation holds: a comes before c, although the box was made
    // between them.
    EXPECT_EQ(batches[sphereBatch][0], a->m_renderable);
    EXPECT_EQ(batches[sphereBatch][1], c->m_renderable);
}

TEST_F(RenderablesDrawTest, SceneIsWrittenAsAPng) {
    // Terrain, lit meshes, the animated skinned bar, particles and UI quads.
    Model* land = NewModel(0.0f, -150.0f, kDepth);
    land->m_scale = Vector3(1.0f, 1.0f, 60.0f);
    land->SetRenderableType(RenderableType::Geometry);
    GeometryRenderable* ground = land->GetGeometryRenderable();
    ground->SetFrontTexture("DefaultGround");
    TextureBlendZone* zone = ground->AddTextureBlendZone();
    zone->m_textureName = "DefaultGroundBlend";
    zone->m_startBlendZone = 0.3f;
    zone->m_endBlendZone = 0.6f;
    zone->m_blendAmount = 0.5f;
    ground->BuildFromPolygon({{-480, -300, kDepth}, {-480, -120, kDepth}, {-200, -90, kDepth}, {0, -140, kDepth},
                              {250, -80, kDepth}, {480, -130, kDepth}, {480, -300, kDepth}});
    const std::pair<const char*, float> meshes[] = {{"Box", -300.0f}, {"Sphere", -150.0f}, {"Zepapod", 300.0f}};
    for (auto [name, x] : meshes) NewModel(x, 0.0f, kDepth)->SetMesh(name);
    Model* bar = NewModel(0.0f, -40.0f, kDepth);
    bar->SetMesh("SkinnedBar");
    bar->GetMeshRenderable()->PlayAnimation("bar_bend", 0.0f);
    auto create = MakeMessage<MsgCreateParticleSystem>();
    rig->Gfx().HandleMessage(create);
    create.system->m_texture = rig->Gfx().GetTexture("Assets/Particles/spark.png");
    for (int k = 0; k < 40; ++k) {
        Particle p;
        // Five rows of eight: k = 39 is column 7 of row 4, at x = 150 + 56 = 206 and y = 80 + 40 =
        // 120.
        p.position = Vector3(150.0f + 8.0f * (k % 8), 80.0f + 10.0f * (k / 8), kDepth + 50.0f);
        p.velocity = Vector3(std::cos(k * 0.7f) * 30.0f, 40.0f, 0.0f);
        p.size[0] = p.size[1] = 30.0f;
        p.lifetime = 0.0f;
        create.system->AddParticle(p);
    }
    auto ui = MakeMessage<MsgCreateUiQuad>();
    rig->Gfx().HandleMessage(ui);
    ui.quad->m_texture = rig->Gfx().GetTexture("Assets/UI/panel.png");
    // The UI is 600 units high with y upwards, so at this window shape it reaches 480 to each
    // side. The panel therefore sits near the top left corner.
    ui.quad->m_x = -380.0f;
    ui.quad->m_y = 240.0f;
    ui.quad->m_width = 140.0f;
    ui.quad->m_height = 60.0f;
    // Several frames let the clip and the particles move on before the picture is saved.
    for (int frame = 0; frame < 20; ++frame) Frame();
    const std::string path = std::string(ZEPALUNE_BINARY_DIR) + "/renderables_scene.png";
    ASSERT_TRUE(rig->Window().SavePng(path));
    auto destroy = MakeMessage<MsgDestroyParticleSystem>();
    destroy.system = create.system;
    rig->Gfx().HandleMessage(destroy);
}

}  // namespace
