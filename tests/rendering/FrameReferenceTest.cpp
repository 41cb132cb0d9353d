// Whole frames read back and held against pictures kept in
// tests/rendering/data: a lit test scene that puts every kind of light in
// the places a light volume can be (camera inside it, across the near plane,
// partly off screen, behind the surface it lights), and the first level as
// the running game draws it. A frame may differ from its picture by one
// 8-bit step per channel and no more, so a faster way of drawing the same
// frame passes and a changed result does not.
//
// ZEPALUNE_WRITE_FRAME_REFERENCES=1 writes the pictures from the frames
// drawn instead of comparing (done once, with the pipeline the pictures are
// meant to hold).

#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"
#include "rendering/Graphics.h"
#include "rendering/WindowReadBack.h"
#include "world/Light.h"

using rendertest::RenderRig;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

std::string ReferencePath(const std::string& name) {
    return std::string(ZEPALUNE_SOURCE_DIR) + "/tests/rendering/data/" + name;
}

bool WritingReferences() {
    const char* value = std::getenv("ZEPALUNE_WRITE_FRAME_REFERENCES");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// Compares a frame with its picture (or writes the picture): every channel
// of every pixel within one step.
void ExpectMatchesReference(const std::string& name, const std::vector<uint8_t>& frame, int width, int height) {
    const std::string path = ReferencePath(name);
    if (WritingReferences()) {
        ASSERT_TRUE(WritePng(path, frame, width, height)) << path;
        return;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << "no reference picture " << path;
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->w, width);
    ASSERT_EQ(picture->h, height);
    int worst = 0;
    int off = 0;
    int firstX = -1, firstY = -1;
    const auto* rows = static_cast<const uint8_t*>(picture->pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
                const int expected = rows[static_cast<std::size_t>(y) * picture->pitch + x * 4 + c];
                const int got = frame[(static_cast<std::size_t>(y) * width + x) * 4 + c];
                const int difference = std::abs(expected - got);
                if (difference > worst) worst = difference;
                if (difference > 1) {
                    if (off == 0) {
                        firstX = x;
                        firstY = y;
                    }
                    ++off;
                }
            }
        }
    }
    SDL_FreeSurface(picture);
    EXPECT_LE(worst, 1) << name << ": " << off << " channels differ by more than one step, the first at (" << firstX
                        << ", " << firstY << ")";
    if (worst > 1) WritePng(std::string(ZEPALUNE_BINARY_DIR) + "/" + name, frame, width, height);
}

Light* AddPoint(RenderRig& rig, const Vector3& position, float radius, const Vector3& diffuse) {
    Light* light = rig.AddLight(Light::Kind::Point);
    light->m_position = Vector4(position, 0.0f);
    light->m_radius = radius;
    light->m_diffuse = diffuse;
    light->m_specular = Vector3(0.4f, 0.4f, 0.4f);
    return light;
}

Light* AddSpot(RenderRig& rig, const Vector3& position, const Vector3& direction, float radius, float outer,
               float inner, const Vector3& diffuse) {
    Light* spot = rig.AddLight(Light::Kind::Spot);
    spot->m_position = Vector4(position, 0.0f);
    spot->m_lightDirection = direction;
    spot->m_radius = radius;
    spot->m_diffuse = diffuse;
    spot->SetOuterAngle(outer);
    spot->m_innerAngle = inner;
    return spot;
}

TEST(FrameReference, LitSceneMatchesItsPicture) {
    RenderRig rig(kWidth, kHeight);
    Graphics& graphics = rig.Gfx();
    // A wall, a slanted floor that runs towards the camera and past the near
    // plane, and a far wall in grey fog.
    rig.AddWall(-400.0f, 160.0f);
    const Vector3 floor[4] = {Vector3(-600, -120, 50), Vector3(600, -120, 50), Vector3(600, -60, -900),
                              Vector3(-600, -60, -900)};
    rig.AddSurface(floor, Vector3(0.0f, 0.998f, 0.064f).Normalized());
    const Vector3 far[4] = {Vector3(-3000, -3000, -1500), Vector3(3000, -3000, -1500), Vector3(3000, 3000, -1500),
                            Vector3(-3000, 3000, -1500)};
    rig.AddSurface(far, Vector3(0.0f, 0.0f, 1.0f));

    Light* sun = rig.AddLight(Light::Kind::Directional);
    sun->m_lightDirection = Vector3(0.3f, -0.4f, -1.0f);
    sun->m_diffuse = Vector3(0.05f, 0.08f, 0.2f);
    sun->m_ambient = Vector3(0.03f, 0.03f, 0.05f);
    // Points: three on the wall, a bright small one that blooms, one whose
    // sphere holds the camera, one across the screen's left edge, one behind
    // the wall that reaches through to it, and one beyond the wall's reach.
    AddPoint(rig, Vector3(-110.0f, -40.0f, -360.0f), 120.0f, Vector3(0.9f, 0.6f, 0.2f));
    AddPoint(rig, Vector3(0.0f, -40.0f, -360.0f), 120.0f, Vector3(0.2f, 0.9f, 0.3f));
    AddPoint(rig, Vector3(110.0f, -40.0f, -360.0f), 120.0f, Vector3(0.3f, 0.4f, 1.0f));
    AddPoint(rig, Vector3(60.0f, 70.0f, -385.0f), 35.0f, Vector3(30.0f, 2.0f, 1.0f));
    AddPoint(rig, Vector3(10.0f, -20.0f, -40.0f), 260.0f, Vector3(0.25f, 0.2f, 0.15f));
    AddPoint(rig, Vector3(-300.0f, 30.0f, -380.0f), 150.0f, Vector3(0.6f, 0.3f, 0.6f));
    AddPoint(rig, Vector3(80.0f, -90.0f, -480.0f), 140.0f, Vector3(0.8f, 0.8f, 0.2f));
    AddPoint(rig, Vector3(0.0f, 0.0f, -800.0f), 150.0f, Vector3(5.0f, 5.0f, 5.0f));
    // Spots: one onto the wall from in front, one whose cone holds the
    // camera, and one raking the floor from the side.
    AddSpot(rig, Vector3(-70.0f, 60.0f, -300.0f), Vector3(0.0f, 0.0f, -1.0f), 400.0f, 0.3f, 0.2f,
            Vector3(1.2f, 1.2f, 1.1f));
    AddSpot(rig, Vector3(0.0f, 10.0f, 60.0f), Vector3(0.05f, -0.1f, -1.0f), 700.0f, 0.45f, 0.3f,
            Vector3(0.3f, 0.25f, 0.2f));
    AddSpot(rig, Vector3(250.0f, -20.0f, -250.0f), Vector3(-1.0f, -0.6f, -0.3f), 500.0f, 0.5f, 0.35f,
            Vector3(0.9f, 0.4f, 0.3f));

    auto color = MakeMessage<MsgSetFogColor>();
    color.r = color.g = color.b = 0.35f;
    graphics.HandleMessage(color);
    auto volume = MakeMessage<MsgSetFogVolume>();
    volume.value = 2500.0f;
    graphics.HandleMessage(volume);

    rig.FinishLoading();
    rig.Frame();
    rig.Frame();
    ExpectMatchesReference("lit_scene_reference.png", ReadBackBuffer(kWidth, kHeight), kWidth, kHeight);
}

// Meadow as the game shows it after a few frames, through the whole engine on
// the shipped files. A deliberate change to Meadow or to what its first
// frames show is taken in by writing the picture again
// (ZEPALUNE_WRITE_FRAME_REFERENCES=1); a renderer change must not need that.
TEST(FrameReference, FirstLevelMatchesItsPicture) {
    ScopedFatalHandler fatal;
    GameEngine engine;
    engine.Init();
    engine.SetFixedFrameDt(0.016f);
    // The game opens on its title; the picture is of the first level, loaded
    // from the first frame on.
    auto go = MakeMessage<MsgGoToLevelNamed>();
    go.name = "Meadow";
    engine.Bus().Broadcast(go);
    engine.RunFrame();
    engine.Bus().Broadcast(go);
    for (int frame = 0; frame < 4; ++frame) engine.RunFrame();
    ASSERT_NE(engine.GetGameStateManager().CurrentState(), nullptr);
    ASSERT_EQ(engine.GetGameStateManager().CurrentState()->GetName(), "Meadow");
    Graphics& graphics = engine.GetGraphics();
    graphics.Update(0.016f);
    ExpectMatchesReference("meadow_reference.png", ReadBackBuffer(graphics.Width(), graphics.Height()),
                           graphics.Width(), graphics.Height());
    engine.Shutdown();
}

}  // namespace
