#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/ConsoleCapture.h"
#include "engine/GameEngine.h"
#include "objects/Model.h"
#include "objects/ObjectType.h"
#include "rendering/Graphics.h"
#include "rendering/MeshRenderable.h"
#include "rendering/Texture.h"
#include "world/Light.h"

using rendertest::RenderRig;
using rendertest::Rgba;

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 160;
constexpr int kHeight = 100;

// The box drawn in the middle of an empty scene, lit from the camera, in a
// scratch copy of the shipped trees (the art register reads the working
// folder); answers the centre pixel.
Rgba DrawBoxCentre(const std::function<void(const fs::path& root)>& damage, std::string& lines) {
    const fs::path source = ZEPALUNE_SOURCE_DIR;
    std::string pattern = std::string(ZEPALUNE_BINARY_DIR) + "/standin-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return Rgba{};
    const fs::path root = pattern;
    fs::copy(source / "Assets", root / "Assets", fs::copy_options::recursive);
    damage(root);
    const fs::path previous = fs::current_path();
    fs::current_path(root);
    Rgba centre{};
    {
        ScopedConsoleCapture capture;
        RenderRig rig(kWidth, kHeight);
        rig.Engine().GetArtRegister().Init();
        auto volume = MakeMessage<MsgSetFogVolume>();
        rig.Gfx().HandleMessage(volume);
        Light* light = rig.AddLight(Light::Kind::Directional);
        light->m_lightDirection = Vector3(0.0f, 0.0f, -1.0f);
        light->m_diffuse = Vector3(0.9f, 0.9f, 0.9f);
        light->m_ambient = Vector3(0.3f, 0.3f, 0.3f);
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::Model;
        rig.Engine().Bus().Broadcast(create);
        auto* box = static_cast<Model*>(create.object);
        box->m_position = Vector4(0.0f, 0.0f, -500.0f, 0.0f);
        box->SetMesh("Box");
        rig.FinishLoading();
        rig.Frame();
        centre = rig.Window().Pixel(kWidth / 2, kHeight / 2);
        box->Kill();
        rig.RemoveLights();
        lines = capture.Text();
    }
    fs::current_path(previous);
    fs::remove_all(root);
    return centre;
}

// A damaged diffuse map of a level's art is no reason to end the game: the
// box draws with the white stand-in, lit grey where it was orange, and the
// console names the file once.
TEST(ArtStandIn, DamagedDiffuseMapDrawsAsTheWhiteTexture) {
    std::string lines;
    const Rgba whole = DrawBoxCentre([](const fs::path&) {}, lines);
    EXPECT_GT(whole.r, whole.g + 20) << "the shipped diffuse map is orange";
    const Rgba standIn = DrawBoxCentre(
        [](const fs::path& root) {
            std::ofstream(root / "Assets/GameObjects/Box/Diffuse/box.png", std::ios::binary) << "\x89PNG\r\n\x1a\n cut";
        },
        lines);
    EXPECT_NE(lines.find("Assets/GameObjects/Box/Diffuse/box.png refused: the image cannot be decoded"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("the default texture stands in"), std::string::npos) << lines;
    EXPECT_GT(standIn.r + standIn.g + standIn.b, 60) << "the box still draws";
    EXPECT_LT(standIn.r - standIn.g, whole.r - whole.g - 20) << "white, not orange, under the same light";
}

}  // namespace
