/*
 * Checks the renderer's arithmetic by calling it directly and comparing the numbers, without a
 * window. Much of it is static functions or plain Camera and MatrixStack objects fed from small
 * tables of cases. Where a Graphics object is needed, a fixture builds a GameEngine and uses its
 * Graphics without starting it, so sizes, projections and messages work while nothing is drawn.
 * Many cases sit on the borders where a formula could divide by zero or a cross product could
 * vanish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/GameEngine.h"
#include "rendering/Camera.h"
#include "rendering/DeferredShader.h"
#include "rendering/Graphics.h"
#include "rendering/MatrixStack.h"

// The parts of the renderer that are arithmetic: no OpenGL context needed.

namespace {

// A tolerance of 0 asks for exact values and suits matrices that were never computed with
// rounding; products of rotations need some room.
void ExpectIdentity(const Matrix4& m, float tolerance) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(row == column ? 1.0f : 0.0f, m(row, column), tolerance) << row << "," << column;
        }
    }
}

// The table fixes how the string is read: major and minor count as numbers, so "10.0" passes, a
// third part does not help "3.2.9", and text after the version is ignored. A lone "3", an empty
// string and null are refused.
TEST(RendererVersion, AcceptsThreePointThreeAndLaterOnly) {
    const struct {
        const char* version;
        bool accepted;
    } cases[] = {
        {"3.3", true},         {"3.3 (Compatibility Profile) Mesa 22.3.6", true},
        {"4.0", true},         {"4.6.0 NVIDIA 535", true},
        {"10.0", true},        {"3.2", false},
        {"3.2.9", false},      {"2.1 Mesa", false},
        {"3", false},          {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.accepted, Graphics::IsVersionSupported(c.version)) << (c.version ? c.version : "null");
    }
}

TEST(RendererFog, TermIsFiniteForEveryVolume) {
    // Full fog at the volume distance; a volume at or before the near plane
    // (where the term would divide by zero) is no fog.
    EXPECT_FLOAT_EQ((10000.0f - 1.0f) / (500.0f - 1.0f) + 1.0f, Graphics::FogTerm(10000.0f, 500.0f, 1.0f));
    EXPECT_FLOAT_EQ(1.0f, Graphics::FogTerm(10000.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(1.0f, Graphics::FogTerm(10000.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(1.0f, Graphics::FogTerm(10000.0f, -50.0f, 1.0f));
    // The volume is one float step above the near plane, a gap of about 1.2e-7. 1e30 divided by
    // that is about 8.4e36, still below the float limit of 3.4e38.
    EXPECT_TRUE(std::isfinite(Graphics::FogTerm(1e30f, 1.0000001f, 1.0f)));
}

// Runs each direction as spot and directional light, with and without shadows. The direction need
// not have unit length: (0, -250, 0) must give the same kind of frame as (0, -1, 0).
TEST(RendererLightMatrices, EveryDirectionGivesARotation) {
    // Straight down and straight up among them: the perpendicular used to
    // build the light's frame must not vanish.
    const Vector3 directions[] = {{0, -1, 0}, {0, 1, 0}, {0, -250, 0}, {1, 0, 0}, {0, 0, -1}, {0.3f, -0.9f, 0.1f}};
    const int types[] = {LightData::Spot, LightData::Directional};
    for (const Vector3& direction : directions) {
        for (int type : types) {
            for (uint8_t caster : {uint8_t{0}, uint8_t{1}}) {
                LightData light;
                light.type = type;
                light.direction = direction;
                light.position = Vector3(10.0f, 200.0f, -30.0f);
                light.shadowCaster = caster;
                Matrix4 projection;
                Matrix4 view;
                Graphics::LightMatrices(light, Vector3(5.0f, 6.0f, 7.0f), 1.0f, 1000000.0f, projection, view);
                const Matrix3 rotation = view.UpperLeft();
                // A matrix times its transpose is the identity only if its rows have unit length
                // and are perpendicular. A vanished perpendicular would show up here as a zero row
                // or NaN.
                const Matrix3 product = rotation * rotation.Transposed();
                for (int r = 0; r < 3; ++r) {
                    for (int c = 0; c < 3; ++c) {
                        EXPECT_NEAR(r == c ? 1.0f : 0.0f, product(r, c), 1e-5f)
                            << "direction " << direction.x << "," << direction.y << "," << direction.z;
                    }
                }
                for (float element : projection.m) EXPECT_TRUE(std::isfinite(element));
                for (float element : view.m) EXPECT_TRUE(std::isfinite(element));
            }
        }
    }
}

TEST(RendererLightMatrices, SpotShadowProjectionIsTwiceTheOuterAngle) {
    LightData light;
    light.type = LightData::Spot;
    light.shadowCaster = 1;
    light.direction = Vector3(0.0f, 0.0f, -1.0f);
    // The outer angle is measured from the axis to the edge of the cone, in radians; this is 45
    // degrees, so the shadow view must span twice that.
    light.outerAngle = 0.78539816f;
    Matrix4 projection;
    Matrix4 view;
    Graphics::LightMatrices(light, Vector3(), 1.0f, 1000.0f, projection, view);
    // A 90 degree field: cot(45) = 1.
    EXPECT_NEAR(1.0f, projection(1, 1), 1e-5f);
}

TEST(RendererCamera, ViewAndWorldMatricesAreInverses) {
    const struct {
        Vector4 position, forward, up;
    } poses[] = {
        {{0, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}},
        {{0, 0, 500, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}},
        {{120, -40, -200, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}},
        {{3, 4, 5, 0}, {0.6f, 0, -0.8f, 0}, {0, 1, 0, 0}},
        {{-7, 9, 30, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}},
    };
    // Both products are checked, since each matrix is built on its own from the pose and neither
    // is computed here by inverting the other. The up vector must not be parallel to forward; the
    // last pose looks straight down and so takes -z as up.
    for (const auto& pose : poses) {
        Camera camera;
        camera.m_position = pose.position;
        camera.m_forward = pose.forward;
        camera.m_up = pose.up;
        camera.BuildViewMatrix();
        camera.BuildWorldMatrix();
        ExpectIdentity(camera.m_viewMatrix * camera.m_worldMatrix, 1e-4f);
        ExpectIdentity(camera.m_worldMatrix * camera.m_viewMatrix, 1e-4f);
    }
}

TEST(RendererCamera, ViewMatrixOfThePartsExamples) {
    Camera camera;
    camera.BuildViewMatrix();
    ExpectIdentity(camera.m_viewMatrix, 0.0f);

    camera.m_position = Vector4(0.0f, 0.0f, 500.0f, 0.0f);
    camera.BuildViewMatrix();
    // The view matrix moves the world against the camera: with the camera at z = 500 the world's
    // origin lies 500 in front of it, at -500 in eye space. Element (2, 3) is row 2 of the
    // translation column.
    EXPECT_FLOAT_EQ(-500.0f, camera.m_viewMatrix(2, 3));
    EXPECT_FLOAT_EQ(-500.0f, camera.m_eye.z);
    EXPECT_FLOAT_EQ(-500.0f, camera.m_viewMatrix.TransformPoint(Vector3(0, 0, 0)).z);

    // Looking down +z mirrors x.
    camera.m_position = Vector4();
    camera.m_forward = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    camera.BuildViewMatrix();
    // The camera's right is forward x up: (0, 0, 1) x (0, 1, 0) = (-1, 0, 0), which fills the
    // first row of the matrix.
    EXPECT_FLOAT_EQ(-1.0f, camera.m_viewMatrix(0, 0));

    Camera copy;
    copy.CopyFrom(camera);
    // CopyFrom brings the built matrix along, so the copy can be used without building it again.
    EXPECT_EQ(camera.m_viewMatrix.m[0], copy.m_viewMatrix.m[0]);
    EXPECT_EQ(camera.m_forward, copy.m_forward);
    EXPECT_EQ(1, copy.GetType());
}

class RendererWithoutContext : public ::testing::Test {
protected:
    std::unique_ptr<GameEngine> engine = std::make_unique<GameEngine>();
    // Refers into the engine, so it has to be declared after it: members are initialised in the
    // order of declaration.
    Graphics& graphics = engine->GetGraphics();
};

TEST_F(RendererWithoutContext, FrustumPlanesBoundTheView) {
    graphics.SetPerspective(1170.0f, 760.0f, 60.0f, 1.0f, 1000000.0f);
    const auto& planes = graphics.FrustumPlanes();
    for (int k = 0; k < 4; ++k) {
        // The side planes need normals of unit length, because the sphere test compares a plane
        // distance directly with a radius.
        EXPECT_NEAR(1.0f, Vector3(planes[k].x, planes[k].y, planes[k].z).Length(), 1e-5f);
    }
    EXPECT_FLOAT_EQ(1.0f, planes[4].z);  // near: z + 1 > 0 is outside
    EXPECT_FLOAT_EQ(1.0f, planes[4].w);
    EXPECT_FLOAT_EQ(-1.0f, planes[5].z);  // far: -z - 1e6 > 0 is outside
    EXPECT_NEAR(-1000000.0f, planes[5].w, 20000.0f);  // float precision at a far plane of 1e6

    // The half extents of the view at z = -100: about 57.7 high and 88.9 wide. The cases below
    // step 5 units over or under these borders.
    const float halfHeight = std::tan(30.0f * 3.14159265f / 180.0f) * 100.0f;
    const float halfWidth = halfHeight * 1170.0f / 760.0f;
    const struct {
        Vector4 centre;
        float radius;
        bool outside;
    } cases[] = {
        {{0, 0, -100, 1}, 0, false},
        {{0, 0, -0.5f, 1}, 0, true},            // before the near plane
        {{0, 0, -0.5f, 1}, 1, false},           // ... but its sphere reaches in
        {{0, 0, -2000000, 1}, 0, true},         // past the far plane
        {{0, 0, 500, 1}, 100, true},            // behind the camera
        {{halfWidth + 5, 0, -100, 1}, 0, true},  // right of the view
        {{halfWidth + 5, 0, -100, 1}, 10, false},
        {{-halfWidth - 5, 0, -100, 1}, 0, true},
        {{0, halfHeight + 5, -100, 1}, 0, true},
        {{0, -halfHeight - 5, -100, 1}, 0, true},
        {{halfWidth - 5, halfHeight - 5, -100, 1}, 0, false},
    };
    for (const auto& c : cases) {
        // Positive plane distances lie outside, and a sphere is outside once its distance exceeds
        // its radius. A point 5 beyond the right border is about 3.7 from the slanted plane, so
        // radius 0 is outside and radius 10 still reaches in.
        EXPECT_EQ(c.outside, graphics.IsSphereOutside(c.centre, c.radius))
            << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
    }
}

TEST_F(RendererWithoutContext, UiExtentsFollowTheWindow) {
    graphics.SetUIProjection(1170.0f, 760.0f, -1.0f, 1.0f);
    EXPECT_NEAR(461.8421f, graphics.UiHalfWidth(), 1e-3f);
    graphics.SetUIProjection(1920.0f, 1080.0f, -1.0f, 1.0f);
    EXPECT_NEAR(533.3333f, graphics.UiHalfWidth(), 1e-3f);
    EXPECT_NEAR(461.8421f, graphics.PreviousUiHalfWidth(), 1e-3f);
    EXPECT_FLOAT_EQ(300.0f, graphics.UiHalfHeight());
    EXPECT_FLOAT_EQ(300.0f, graphics.PreviousUiHalfHeight());
}

TEST_F(RendererWithoutContext, CameraQueriesAndScreenMappings) {
    auto get = MakeMessage<MsgGetCamera>();
    engine->Bus().Broadcast(get);
    EXPECT_EQ(nullptr, get.camera) << "no camera before the first MsgSetRenderCamera";

    graphics.SetPerspective(1170.0f, 760.0f, 60.0f, 1.0f, 1000000.0f);
    graphics.Resize(1170, 760);  // not started: sizes only
    auto toUi = MakeMessage<MsgScreenToUi>();
    // Sent with its default coordinates, the message comes back as the top left corner of the UI.
    graphics.HandleMessage(toUi);
    EXPECT_NEAR(-461.8421f, toUi.x, 1e-3f);
    EXPECT_NEAR(300.0f, toUi.y, 1e-3f);

    Camera camera;
    auto set = MakeMessage<MsgSetRenderCamera>();
    set.camera = &camera;
    graphics.HandleMessage(set);
    auto toWorld = MakeMessage<MsgScreenToWorld>();
    // The middle of a 1170 by 760 window, so the result is the camera's own forward direction. A w
    // of 0 marks it as a direction and not a point.
    toWorld.x = 585.0f;
    toWorld.y = 380.0f;
    graphics.HandleMessage(toWorld);
    EXPECT_NEAR(0.0f, toWorld.x, 1e-5f);
    EXPECT_NEAR(0.0f, toWorld.y, 1e-5f);
    EXPECT_NEAR(-1.0f, toWorld.z, 1e-5f);
    EXPECT_EQ(0.0f, toWorld.w);

    camera.m_up = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    camera.m_forward = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    auto angle = MakeMessage<MsgGetCameraAngle>();
    graphics.HandleMessage(angle);
    // Only a finite value is asked for when the camera looks along +y, not a particular angle.
    EXPECT_TRUE(std::isfinite(angle.value));
}

TEST(RendererMatrixStack, PopNeverEmptiesIt) {
    MatrixStack stack;
    stack.Push();
    stack.Multiply(Matrix4::Translation(1.0f, 2.0f, 3.0f));
    // Element 12 is the x translation, as the matrix is stored column by column. The pop below
    // must bring back the 0 from before the push.
    EXPECT_FLOAT_EQ(1.0f, stack.Top().m[12]);
    stack.Pop();
    EXPECT_FLOAT_EQ(0.0f, stack.Top().m[12]);
    stack.Pop();
    // The first pop undid the push, so these two meet a stack with one matrix left and must leave
    // it in place, which keeps Top() valid.
    stack.Pop();
    EXPECT_EQ(1u, stack.Depth());
    ExpectIdentity(stack.Top(), 0.0f);
}

TEST(RendererInverseProjection, MapsTheFarCornerBackToTheViewRay) {
    const Matrix4 projection = Matrix4::Perspective(60.0f, 1.5f, 1.0f, 1000.0f);
    const Matrix4 inverse = DeferredShader::InverseProjection(projection);
    // A point in eye space, projected, comes back on the same view ray.
    const Vector4 eye(30.0f, -20.0f, -100.0f, 1.0f);
    const Vector4 clip = projection * eye;
    // Puts the point on the far plane (z = 1) and leaves out its depth. The result is scaled to z
    // = -1: (30, -20, -100) gives (0.3, -0.2, -1), and multiplying by the linear depth of 100
    // gives the point back.
    const Vector4 ray = inverse * Vector4(clip.x / clip.w, clip.y / clip.w, 1.0f, 1.0f);
    EXPECT_NEAR(eye.x / 100.0f, ray.x, 1e-5f);
    EXPECT_NEAR(eye.y / 100.0f, ray.y, 1e-5f);
    EXPECT_FLOAT_EQ(-1.0f, ray.z);
}

}  // namespace

namespace {

// Every point a light reaches lies inside the hull its volume is drawn with:
// points sampled over the light's reach, taken into the hull's own space,
// fall in the unit sphere (point lights, wide spots) or in the unit cone from
// the apex down to z = -1 (the pyramid's base polygon holds that cone).
TEST(RendererLightVolumes, EveryReachedPointLiesInsideTheLightsHull) {
    struct Case {
        int32_t type;
        Vector3 direction;
        float outer;
        DeferredShader::Volume volume;
    };
    const Case cases[] = {
        {LightData::Point, Vector3(1, 0, 0), 0.5f, DeferredShader::Volume::Sphere},
        {LightData::Spot, Vector3(0, 0, -1), 0.4f, DeferredShader::Volume::Pyramid},
        {LightData::Spot, Vector3(0.3f, -1.0f, 0.2f), 0.9f, DeferredShader::Volume::Pyramid},
        {LightData::Spot, Vector3(0, 1, 0), 0.2f, DeferredShader::Volume::Pyramid},  // straight up
        {LightData::Spot, Vector3(1, 0, 0), 1.4f, DeferredShader::Volume::Sphere},   // too wide for a pyramid
        {LightData::Spot, Vector3(0, 0, 0), 0.4f, DeferredShader::Volume::Sphere},   // no direction
        {LightData::Directional, Vector3(0, -1, 0), 0.4f, DeferredShader::Volume::Screen},
    };
    for (const Case& c : cases) {
        LightData light;
        light.type = c.type;
        light.position = Vector3(40.0f, -25.0f, -300.0f);
        light.direction = c.direction;
        light.outerAngle = c.outer;
        light.radius = 180.0f;
        ASSERT_EQ(DeferredShader::VolumeOf(light), c.volume) << "type " << c.type << " outer " << c.outer;
        // A directional light reaches everything and covers the whole screen, so there is no hull
        // to test against.
        if (c.volume == DeferredShader::Volume::Screen) continue;
        // The model matrix takes the unit hull to the light's place in the world; its inverse
        // brings world points back, so one set of bounds serves lights of any size and direction.
        const Matrix4 toHull = DeferredShader::VolumeModel(light).Inverse();
        // The fallback avoids normalising a zero vector. Its value has no effect, since the cone
        // test below is skipped when there is no direction.
        const Vector3 axis = c.direction.Length() > 0.0f ? c.direction.Normalized() : Vector3(1, 0, 0);
        int inside = 0;
        for (int i = 0; i < 20; ++i) {
            for (int j = 0; j < 40; ++j) {
                for (float reach : {0.2f, 0.7f, 0.999f}) {
                    // Directions over the whole sphere; a spot keeps those
                    // inside its outer cone.
                    const float polar = 3.14159265f * (static_cast<float>(i) + 0.5f) / 20.0f;
                    const float around = 6.2831853f * static_cast<float>(j) / 40.0f;
                    const Vector3 d(std::sin(polar) * std::cos(around), std::sin(polar) * std::sin(around),
                                    std::cos(polar));
                    if (c.type == LightData::Spot && c.direction.Length() > 0.0f &&
                        d.Dot(axis) <= std::cos(c.outer)) {
                        continue;
                    }
                    const Vector3 q = toHull.TransformPoint(light.position + d * (reach * light.radius));
                    if (c.volume == DeferredShader::Volume::Sphere) {
                        EXPECT_LE(q.Length(), 1.0f + 1e-4f);
                    } else {
                        EXPECT_LE(q.z, 1e-4f);
                        EXPECT_GE(q.z, -1.0f - 1e-4f);
                        // The cone is as wide as it is deep: at z = -0.5 a point may be at most
                        // 0.5 from the axis, at the base 1.
                        EXPECT_LE(std::sqrt(q.x * q.x + q.y * q.y), -q.z + 1e-4f);
                    }
                    ++inside;
                }
            }
        }
        // Guards against a test that passes because the cone filter dropped everything. The
        // narrowest spot, 0.2 radians, keeps 6 directions at 3 distances each, so 18 samples.
        EXPECT_GT(inside, 10) << "too few samples inside the reach";
    }
}

}  // namespace
