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
#include "world/Light.h"

using rendertest::FatalCall;
using rendertest::RenderRig;
using rendertest::Rgba;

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

}  // namespace
namespace {
TEST_F(GraphicsFrameTest, DebugDump) {
    rig->AddWall(-100.0f);
    Light* l = PointLight(Vector3(0.0f, 0.0f, -70.0f), 100.0f, 0.5f);
    if (getenv("DIRL")) { l->m_lightType = 2; l->m_lightDirection = Vector3(0,0,-1); }
    Draw(160, 100);
    printf("batches %zu b0 %zu lights %zu\n", rig->Gfx().Batches().size(), rig->Gfx().Batches()[0].size(), rig->Gfx().Lights().size());
    auto p = rig->LightBufferPixel(160, 100);
    printf("light %f %f %f %f\n", p[0], p[1], p[2], p[3]);
    for (int t = 0; t < 4; ++t) {
        std::vector<float> px(320 * 200 * 4);
        glBindTexture(GL_TEXTURE_2D, rig->Gfx().Deferred().GBufferTexture(t));
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, px.data());
        size_t at = (100 * 320 + 160) * 4;
        printf("g%d %f %f %f %f\n", t, px[at], px[at + 1], px[at + 2], px[at + 3]);
    }
    auto c = rig->Window().Pixel(160, 100);
    printf("window %d %d %d %d; top %d %d %d\n", c.r, c.g, c.b, c.a, rig->Window().Pixel(160, 2).r, rig->Window().Pixel(160, 2).g, rig->Window().Pixel(160, 2).b);
}
}
