#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "characters/Frog.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/PlayTestSupport.h"
#include "logic/GameLogic.h"
#include "logic/CameraType.h"
#include "logic/TargetCamera.h"
#include "objects/ObjectType.h"
#include "physics/CircleShape.h"
#include "rendering/Camera.h"
#include "rendering/WindowReadBack.h"
#include "world/CameraTrigger.h"

namespace {

// The frame the engine draws now, read back from the back buffer, and kept
// as a picture beside the build.
std::vector<uint8_t> DrawAndKeepFrame(GameEngine& engine, const std::string& name) {
    const WindowFrame frame = DrawAndReadFrame(engine);
    if (!frame.pixels.empty()) {
        WritePng(std::string(ZEPALUNE_BINARY_DIR) + "/" + name, frame.pixels, frame.width, frame.height);
    }
    return frame.pixels;
}

Camera* ActiveCamera(GameEngine& engine) {
    auto query = MakeMessage<MsgGetCamera>();
    engine.Bus().Broadcast(query);
    return query.camera;
}

bool ViewIsFinite(const Camera& camera) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (!std::isfinite(camera.m_viewMatrix(row, column))) return false;
        }
    }
    return true;
}

// The real engine on the shipped files; the test holds the frog by hand, so
// the player slot is emptied before the engine shuts down.
class CameraTriggerLevel : public PlayFixture {
protected:
    void TearDown() override {
        *Logic().GetPlayerSlot() = nullptr;
        PlayFixture::TearDown();
    }
};

// The frog walks right through Meadow: over the hill a camera trigger cuts
// to a wide static view; past the hill the next trigger hands the view back
// to the frog's camera. The view is finite in every frame and the picture
// changes with the cut.
TEST_F(CameraTriggerLevel, TheFrogCutsToTheHillViewAndBack) {
    ASSERT_NO_FATAL_FAILURE(StartInShippedLevel(engine, "Meadow"));

    // Both level triggers were read with their poses and got their areas.
    // The pods' own cameras are disabled: they fire them themselves.
    std::vector<CameraTrigger*> triggers;
    for (CameraTrigger* trigger : LiveObjectsOf<CameraTrigger>(engine)) {
        if (!trigger->m_disabled) triggers.push_back(trigger);
    }
    ASSERT_EQ(triggers.size(), 2u);
    for (CameraTrigger* trigger : triggers) EXPECT_EQ(trigger->m_shapes.size(), 1u);

    // The current character: the level's own frog, once its pod has let it
    // out, held on the gameplay plane (no mass: the test moves it) with a body
    // that takes part in the area tests.
    Frog* frog = nullptr;
    for (int frame = 0; frame < 600 && frog == nullptr; ++frame) {
        engine.RunFrame();
        Character* current = Player();
        if (current != nullptr && current->HasFlag(ObjectFlags::Active)) frog = dynamic_cast<Frog*>(current);
    }
    ASSERT_NE(frog, nullptr);
    frog->m_inverseMass = 0.0f;
    frog->m_velocity = Vector3();
    frog->SetPosition(150.0f, 150.0f, -200.0f, 1.0f);
    ASSERT_FALSE(frog->m_shapes.empty());
    frog->ComputeBoundingRadius();
    frog->m_cameraOffset = Vector3(0.0f, 60.0f, 1000.0f);
    frog->m_keptCameraOffset = frog->m_cameraOffset;
    frog->m_cameraSlowDown = 0.08f;

    // The start pod hands the view to the frog's camera.
    auto follow = MakeMessage<MsgSwitchCamera>();
    follow.cameraType = CameraType::Frog;
    follow.target = frog;
    engine.Bus().Broadcast(follow);
    ASSERT_NE(ActiveCamera(engine), nullptr);
    ASSERT_EQ(ActiveCamera(engine)->GetType(), CameraType::Frog);
    Frames(20);
    const std::vector<uint8_t> following = DrawAndKeepFrame(engine, "CameraTrigger-Following.png");

    std::vector<int32_t> types;
    std::vector<uint8_t> hillView;
    bool finite = true;
    for (int frame = 0; frame < 60; ++frame) {
        frog->Translate(30.0f, 0.0f, 0.0f);
        engine.RunFrame();
        Camera* camera = ActiveCamera(engine);
        ASSERT_NE(camera, nullptr);
        finite = finite && ViewIsFinite(*camera);
        if (types.empty() || types.back() != camera->GetType()) types.push_back(camera->GetType());
        if (hillView.empty() && camera->GetType() == CameraType::Cut) {
            EXPECT_EQ(camera->m_position, Vector4(650.0f + 500.0f, 150.0f + 200.0f, -200.0f + 2200.0f, 1.0f));
            EXPECT_EQ(camera->m_forward, Vector4(0.0f, 0.0f, -1.0f, 0.0f));
            hillView = DrawAndKeepFrame(engine, "CameraTrigger-HillView.png");
            EXPECT_GE(frog->m_position.x, 650.0f - 150.0f - 40.0f);
        }
    }
    EXPECT_TRUE(finite) << "a view matrix held a NaN";
    EXPECT_EQ(types, (std::vector<int32_t>{CameraType::Frog, CameraType::Cut, CameraType::Frog}));
    auto* back = dynamic_cast<TargetCamera*>(ActiveCamera(engine));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTarget(), frog);

    ASSERT_FALSE(following.empty());
    ASSERT_EQ(following.size(), hillView.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < following.size(); i += 4) {
        if (std::abs(following[i] - hillView[i]) + std::abs(following[i + 1] - hillView[i + 1]) +
                std::abs(following[i + 2] - hillView[i + 2]) > 24) {
            ++differing;
        }
    }
    EXPECT_GT(differing, following.size() / 4 / 20) << "the cut shows another picture";
}

}  // namespace
