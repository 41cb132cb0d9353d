#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "engine/GameEngine.h"
#include "objects/Object.h"
#include "rendering/Camera.h"
#include "rendering/Graphics.h"
#include "rendering/UIQuad.h"
#include "rendering/Texture.h"
#include "world/Light.h"

using rendertest::FatalCall;
using rendertest::RenderRig;
using rendertest::Rgba;
using rendertest::TestSurface;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
// Half the view's extent at unit distance for a 60 degree vertical field.
const float kTanHalfFov = std::tan(30.0f * 3.14159265f / 180.0f);

// The pixel column and row of a point on a plane at distance depth in front
// of the identity camera.
int ColumnOf(float x, float depth) {
    const float halfWidth = depth * kTanHalfFov * kWidth / kHeight;
    return static_cast<int>(std::lround(kWidth / 2.0f + x / halfWidth * kWidth / 2.0f));
}
int RowOf(float y, float depth) {
    const float halfHeight = depth * kTanHalfFov;
    return static_cast<int>(std::lround(kHeight / 2.0f - y / halfHeight * kHeight / 2.0f));
}

class GraphicsFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { rig = new RenderRig(kWidth, kHeight); }
    static void TearDownTestSuite() {
        delete rig;
        rig = nullptr;
    }
    void SetUp() override {
        Graphics& graphics = rig->Gfx();
        auto color = MakeMessage<MsgSetFogColor>();
        color.r = color.g = color.b = 0.0f;
        graphics.HandleMessage(color);
        auto volume = MakeMessage<MsgSetFogVolume>();
        volume.value = 0.0f;
        graphics.HandleMessage(volume);
        auto camera = MakeMessage<MsgSetRenderCamera>();
        graphics.HandleMessage(camera);
    }
    void TearDown() override {
        rig->RemoveLights();
        // Drop every renderable the test added.
        while (!rig->Gfx().DrawnRenderables().empty()) {
            auto destroy = MakeMessage<MsgDestroyRenderable>();
            destroy.renderable = rig->Gfx().DrawnRenderables().front().get();
            rig->Gfx().HandleMessage(destroy);
        }
        rig->FinishLoading();
    }

    static Light* PointLight(const Vector3& position, float radius, float intensity) {
        Light* light = rig->AddLight(Light::Kind::Point);
        light->m_position = Vector4(position, 0.0f);
        light->m_radius = radius;
        light->m_diffuse = Vector3(intensity, intensity, intensity);
        return light;
    }

    static Rgba Draw(int x, int y) {
        rig->FinishLoading();
        rig->Frame();
        return rig->Window().Pixel(x, y);
    }

    static RenderRig* rig;
};

RenderRig* GraphicsFrameTest::rig = nullptr;

TEST_F(GraphicsFrameTest, PointLightLightsInsideItsRadiusAndNothingOutside) {
    rig->AddWall(-100.0f);
    PointLight(Vector3(0.0f, 0.0f, -70.0f), 100.0f, 0.5f);
    const Rgba centre = Draw(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 100);
    EXPECT_EQ(centre.r, centre.g);
    EXPECT_EQ(255, centre.a) << "the composition writes opaque alpha";
    // The wall's corner lies about 109 units from the light.
    const Rgba corner = rig->Window().Pixel(3, 3);
    EXPECT_EQ(0, corner.r);
    EXPECT_EQ(255, corner.a);
}

TEST_F(GraphicsFrameTest, OverlappingLightsAdd) {
    rig->AddWall(-100.0f);
    const int x = kWidth / 2;
    const int y = kHeight / 2;
    Light* left = PointLight(Vector3(-20.0f, 0.0f, -70.0f), 150.0f, 0.3f);
    const int leftOnly = Draw(x, y).r;
    left->SetActive(false);
    PointLight(Vector3(20.0f, 0.0f, -70.0f), 150.0f, 0.3f);
    const int rightOnly = Draw(x, y).r;
    left->SetActive(true);
    const int both = Draw(x, y).r;
    EXPECT_GT(leftOnly, 40);
    EXPECT_GT(rightOnly, 40);
    EXPECT_NEAR(leftOnly + rightOnly, both, 2);
}

TEST_F(GraphicsFrameTest, SpotLightLightsInsideItsConeOnly) {
    rig->AddWall(-100.0f);
    Light* spot = rig->AddLight(Light::Kind::Spot);
    spot->m_position = Vector4(0.0f, 0.0f, -50.0f, 0.0f);
    spot->m_lightDirection = Vector3(0.0f, 0.0f, -1.0f);
    spot->m_radius = 500.0f;
    spot->m_diffuse = Vector3(0.8f, 0.8f, 0.8f);
    spot->SetOuterAngle(0.35f);  // 20 degrees
    spot->m_innerAngle = 0.26f;  // 15 degrees
    // Points of the wall 50 units away from the spot at 0, 11 and 39 degrees
    // off its axis.
    EXPECT_GT(Draw(ColumnOf(0.0f, 100.0f), kHeight / 2).r, 150);
    EXPECT_GT(rig->Window().Pixel(ColumnOf(10.0f, 100.0f), kHeight / 2).r, 150);
    EXPECT_EQ(0, rig->Window().Pixel(ColumnOf(40.0f, 100.0f), kHeight / 2).r);
    EXPECT_EQ(0, rig->Window().Pixel(kWidth / 2, RowOf(40.0f, 100.0f)).r);
}

TEST_F(GraphicsFrameTest, BrightLightBloomsIntoItsNeighbours) {
    rig->AddWall(-100.0f);
    // A light 5 units off the wall lights a disc of radius about 40; the
    // point 44 units from the centre gets no direct light at all.
    const int outside = ColumnOf(44.0f, 100.0f);
    Light* light = PointLight(Vector3(0.0f, 0.0f, -95.0f), 40.0f, 0.9f);
    const Rgba dim = Draw(outside, kHeight / 2);
    EXPECT_EQ(0, dim.r);
    light->m_diffuse = Vector3(100.0f, 100.0f, 100.0f);
    const Rgba bright = Draw(outside, kHeight / 2);
    EXPECT_GT(bright.r, 8) << "the bloom reaches past the lit disc";
    EXPECT_EQ(bright.r, bright.b);
}

struct FogCase {
    float wallDepth;
    float fogVolume;
    float fogCap;
    float expectedShare;  // of the unfogged brightness that is left
};

TEST_F(GraphicsFrameTest, FogDarkensWithDepthAsItsSettingsSay) {
    // Black fog, full at the fog volume distance, no more than the cap.
    const FogCase cases[] = {
        {100.0f, 0.0f, 1.0f, 1.0f},           // no fog volume: no fog
        {100.0f, 1.0f, 1.0f, 1.0f},           // volume at the near plane: no fog, no division by zero
        {100.0f, 199.0f, 1.0f, 1.0f - 99.0f / 198.0f},
        {150.0f, 199.0f, 1.0f, 1.0f - 149.0f / 198.0f},
        {300.0f, 199.0f, 1.0f, 0.0f},          // beyond the volume: all fog
        {300.0f, 199.0f, 0.25f, 0.75f},        // capped
    };
    Light* sun = rig->AddLight(Light::Kind::Directional);
    sun->m_lightDirection = Vector3(0.0f, 0.0f, -1.0f);
    sun->m_diffuse = Vector3(0.8f, 0.8f, 0.8f);
    for (const FogCase& fog : cases) {
        TestSurface* wall = rig->AddWall(-fog.wallDepth, 5000.0f);
        auto volume = MakeMessage<MsgSetFogVolume>();
        volume.value = 0.0f;
        rig->Gfx().HandleMessage(volume);
        const int clear = Draw(kWidth / 2, kHeight / 2).r;
        volume.value = fog.fogVolume;
        rig->Gfx().HandleMessage(volume);
        auto cap = MakeMessage<MsgSetFogCap>();
        cap.value = fog.fogCap;
        rig->Gfx().HandleMessage(cap);
        const int fogged = Draw(kWidth / 2, kHeight / 2).r;
        EXPECT_NEAR(clear * fog.expectedShare, fogged, 2.0) << "wall at " << fog.wallDepth << ", volume "
                                                           << fog.fogVolume << ", cap " << fog.fogCap;
        auto destroy = MakeMessage<MsgDestroyRenderable>();
        destroy.renderable = wall;
        rig->Gfx().HandleMessage(destroy);
    }
}
TEST_F(GraphicsFrameTest, SkyboxShowsBehindTheSceneTopRowAtTheTop) {
    // Without a surface the sky fills the view: the picture's top (brighter)
    // above its bottom, its middle in the middle. A light volume in front
    // adds nothing where no surface is, and hides nothing drawn after it.
    Light* light = PointLight(Vector3(0.0f, 0.0f, -50.0f), 100.0f, 5.0f);
    const Rgba middle = Draw(kWidth / 2, kHeight / 2);
    const Rgba top = rig->Window().Pixel(kWidth / 2, 0);
    const Rgba bottom = rig->Window().Pixel(kWidth / 2, kHeight - 1);
    EXPECT_NEAR(125, middle.r, 6);
    EXPECT_NEAR(165, middle.g, 6);
    EXPECT_NEAR(220, middle.b, 6);
    EXPECT_GT(top.r, middle.r + 20);
    EXPECT_LT(bottom.r, middle.r - 20);

    // A wall in front hides it: unlit, it is black, not sky.
    light->SetActive(false);
    rig->AddWall(-100.0f, 30.0f);
    const Rgba unlit = Draw(kWidth / 2, kHeight / 2);
    EXPECT_EQ(0, unlit.r + unlit.g + unlit.b);
    EXPECT_GT(rig->Window().Pixel(2, 2).b, 150) << "the sky still shows around the wall";
}

TEST_F(GraphicsFrameTest, SkyIsAddedOnceWhateverDirectionalLightsTheFrameHas) {
    // The emissive target (the sky with it) is added by the frame's first
    // directional light or, without one, by a pass of its own: never twice,
    // never not at all.
    const Rgba alone = Draw(kWidth / 2, kHeight / 2);
    ASSERT_NEAR(125, alone.r, 6);
    struct Case {
        const char* what;
        int lights;
        bool active;
    } cases[] = {{"one directional light", 1, true},
                 {"two directional lights", 2, true},
                 {"an inactive directional light", 1, false}};
    for (const Case& c : cases) {
        for (int k = 0; k < c.lights; ++k) {
            Light* sun = rig->AddLight(Light::Kind::Directional);
            sun->m_lightDirection = Vector3(0.0f, 0.0f, -1.0f);
            sun->m_diffuse = Vector3(0.5f, 0.5f, 0.5f);
            sun->SetActive(c.active);
        }
        const Rgba sky = Draw(kWidth / 2, kHeight / 2);
        EXPECT_NEAR(alone.r, sky.r, 1) << c.what;
        EXPECT_NEAR(alone.g, sky.g, 1) << c.what;
        EXPECT_NEAR(alone.b, sky.b, 1) << c.what;
        rig->RemoveLights();
    }
}

TEST_F(GraphicsFrameTest, SkyboxTurnsWithTheCameraButDoesNotMoveWithIt) {
    Camera camera;
    camera.m_position = Vector4(5000.0f, -300.0f, 800.0f, 0.0f);
    auto set = MakeMessage<MsgSetRenderCamera>();
    set.camera = &camera;
    rig->Gfx().HandleMessage(set);
    const Rgba moved = Draw(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(125, moved.r, 6);
    // Looking 20 degrees up shows a higher, brighter part of the sky.
    const float pitch = 20.0f * 3.14159265f / 180.0f;
    camera.m_forward = Vector4(0.0f, std::sin(pitch), -std::cos(pitch), 0.0f);
    camera.m_up = Vector4(0.0f, std::cos(pitch), std::sin(pitch), 0.0f);
    const Rgba up = Draw(kWidth / 2, kHeight / 2);
    EXPECT_GT(up.r, moved.r + 10);
}

TEST_F(GraphicsFrameTest, ShadowCastersLeaveTheUnreadShadowMapsAlone) {
    // Nothing draws into the shadow maps and no pass reads them, so a shadow
    // caster costs no clear of a 2048 x 2048 target per frame.
    const GLuint shadow = rig->Gfx().Deferred().ShadowTexture(0);
    const float marker[4] = {0.625f, 0.625f, 0.625f, 0.625f};
    glBindTexture(GL_TEXTURE_2D, shadow);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_FLOAT, marker);
    rig->AddWall(-100.0f);
    Light* spot = rig->AddLight(Light::Kind::Spot);
    spot->m_lightDirection = Vector3(0.0f, 0.0f, -1.0f);
    spot->m_position = Vector4(0.0f, 0.0f, -50.0f, 0.0f);
    spot->SetShadowCaster(true);
    Light* sun = rig->AddLight(Light::Kind::Directional);
    sun->m_lightDirection = Vector3(0.0f, -1.0f, 0.0f);
    sun->SetShadowCaster(true);
    EXPECT_GT(Draw(kWidth / 2, kHeight / 2).r, 0) << "shadow casters still light";
    std::vector<float> texels(2048u * 2048u);
    glBindTexture(GL_TEXTURE_2D, shadow);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_FLOAT, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_FLOAT_EQ(0.625f, texels[0]);
}

TEST_F(GraphicsFrameTest, ZeroNormalGivesNoLightAndNoNaN) {
    const Vector3 corners[4] = {Vector3(-500, -500, -100), Vector3(500, -500, -100), Vector3(500, 500, -100),
                                Vector3(-500, 500, -100)};
    rig->AddSurface(corners, Vector3(0.0f, 0.0f, 0.0f));
    PointLight(Vector3(0.0f, 0.0f, -70.0f), 200.0f, 50.0f);
    const Rgba pixel = Draw(kWidth / 2, kHeight / 2);
    for (float channel : rig->LightBufferPixel(kWidth / 2, kHeight / 2)) {
        EXPECT_TRUE(std::isfinite(channel));
        EXPECT_EQ(0.0f, channel);
    }
    EXPECT_EQ(0, pixel.r);
}

// An object that draws one red line through the middle of the view, far
// behind the wall.
class LineObject : public Object {
public:
    using Object::Object;
    void Draw(Graphics& graphics) override {
        graphics.DrawLine(-2000.0f, 0.0f, -900.0f, 2000.0f, 0.0f, -900.0f, 3.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    }
};

TEST_F(GraphicsFrameTest, ObjectLinesAndUiDrawOverTheScene) {
    rig->AddWall(-100.0f);
    PointLight(Vector3(0.0f, 0.0f, -70.0f), 300.0f, 0.5f);
    LineObject line(rig->Engine());
    auto created = MakeMessage<MsgObjectCreated>();
    created.object = &line;
    rig->Gfx().HandleMessage(created);

    auto create = MakeMessage<MsgCreateUiQuad>();
    rig->Gfx().HandleMessage(create);
    UIQuad* quad = create.quad;
    ASSERT_NE(nullptr, quad);
    quad->m_texture = rig->Gfx().GetTexture(Graphics::kWhiteTexture);
    quad->m_width = 100.0f;
    quad->m_height = 100.0f;
    quad->m_x = 200.0f;  // UI units: right of the centre

    Draw(0, 0);
    const Rgba onLine = rig->Window().Pixel(40, kHeight / 2);
    EXPECT_GT(onLine.r, 200);
    EXPECT_LT(onLine.g, 30);
    const Rgba onQuad = rig->Window().Pixel(kWidth / 2 + 200 * kHeight / 600, kHeight / 2);
    EXPECT_EQ(255, onQuad.r);
    EXPECT_EQ(255, onQuad.g);
    const Rgba lit = rig->Window().Pixel(kWidth / 2, kHeight / 4);
    EXPECT_GT(lit.r, 60);
    EXPECT_EQ(lit.r, lit.g);

    // A culled object draws nothing.
    line.SetCulled(true);
    const Rgba culled = Draw(40, kHeight / 2);
    EXPECT_EQ(culled.g, culled.r);

    auto destroy = MakeMessage<MsgDestroyUiQuad>();
    destroy.quad = quad;
    rig->Gfx().HandleMessage(destroy);
    EXPECT_EQ(nullptr, rig->Gfx().UiQuadHead());
    auto killed = MakeMessage<MsgObjectKilled>();
    killed.object = &line;
    rig->Gfx().HandleMessage(killed);
}

TEST_F(GraphicsFrameTest, LevelLoadingDrawsNoGeometryUntilTheLevelIsRead) {
    rig->AddWall(-100.0f);
    PointLight(Vector3(0.0f, 0.0f, -70.0f), 100.0f, 0.5f);
    auto clear = MakeMessage<MsgClearLevel>();
    rig->Gfx().HandleMessage(clear);
    rig->Frame();
    // No wall: the sky shows, lights have nothing to fall on.
    EXPECT_GT(rig->Window().Pixel(kWidth / 2, kHeight / 2).b, 150);
    EXPECT_GT(Draw(kWidth / 2, kHeight / 2).r, 100) << "the read level draws its wall";
}

TEST_F(GraphicsFrameTest, WritesItsLitSceneAsAPicture) {
    // A wall under a dim blue sun, lit by three coloured lights and a white
    // spot, with a bright red one that blooms; a second wall far off in grey fog.
    rig->AddWall(-400.0f, 120.0f);
    const Vector3 far[4] = {Vector3(-3000, -3000, -1500), Vector3(3000, -3000, -1500), Vector3(3000, 3000, -1500),
                            Vector3(-3000, 3000, -1500)};
    rig->AddSurface(far, Vector3(0.0f, 0.0f, 1.0f));
    Light* sun = rig->AddLight(Light::Kind::Directional);
    sun->m_lightDirection = Vector3(0.3f, -0.4f, -1.0f);
    sun->m_diffuse = Vector3(0.05f, 0.08f, 0.2f);
    sun->m_ambient = Vector3(0.03f, 0.03f, 0.05f);
    const Vector3 colours[3] = {Vector3(0.9f, 0.6f, 0.2f), Vector3(0.2f, 0.9f, 0.3f), Vector3(0.3f, 0.4f, 1.0f)};
    for (int k = 0; k < 3; ++k) {
        Light* light = PointLight(Vector3(-110.0f + 110.0f * k, -40.0f, -360.0f), 120.0f, 1.0f);
        light->m_diffuse = colours[k];
        light->m_specular = Vector3(0.5f, 0.5f, 0.5f);
    }
    Light* red = PointLight(Vector3(60.0f, 70.0f, -385.0f), 35.0f, 1.0f);
    red->m_diffuse = Vector3(30.0f, 2.0f, 1.0f);
    Light* spot = rig->AddLight(Light::Kind::Spot);
    spot->m_position = Vector4(-70.0f, 60.0f, -300.0f, 0.0f);
    spot->m_lightDirection = Vector3(0.0f, 0.0f, -1.0f);
    spot->m_radius = 400.0f;
    spot->m_diffuse = Vector3(1.2f, 1.2f, 1.1f);
    spot->SetOuterAngle(0.3f);
    spot->m_innerAngle = 0.2f;
    auto color = MakeMessage<MsgSetFogColor>();
    color.r = color.g = color.b = 0.35f;
    rig->Gfx().HandleMessage(color);
    auto volume = MakeMessage<MsgSetFogVolume>();
    volume.value = 2500.0f;
    rig->Gfx().HandleMessage(volume);

    Draw(0, 0);
    const std::string path = std::string(ZEPALUNE_BINARY_DIR) + "/rendering_lit_scene.png";
    ASSERT_TRUE(rig->Window().SavePng(path));
    SDL_Surface* written = IMG_Load(path.c_str());
    ASSERT_NE(nullptr, written);
    EXPECT_EQ(kWidth, written->w);
    EXPECT_EQ(kHeight, written->h);
    SDL_FreeSurface(written);
}

}  // namespace

namespace {

TEST(GraphicsInEngine, EngineFrameDrawsTheSkyboxThroughThePipeline) {
    rendertest::ThrowingFatal fatal;
    GameEngine engine;
    engine.Init();
    engine.SetFixedFrameDt(0.016f);
    Graphics& graphics = engine.GetGraphics();
    ASSERT_GT(graphics.Width(), 0);
    graphics.Update(0.016f);
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glReadPixels(graphics.Width() / 2, graphics.Height() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The middle of the sky picture, not a cleared window.
    EXPECT_NEAR(125, pixel[0], 8);
    EXPECT_NEAR(220, pixel[2], 8);
    EXPECT_EQ(255, pixel[3]);
    engine.RunFrame();
    engine.Shutdown();
}

}  // namespace
