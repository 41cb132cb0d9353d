#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "objects/ObjectType.h"
#include "rendering/Graphics.h"
#include "rendering/UIQuad.h"
#include "world/RotatorPole.h"
#include "world/SwingerPole.h"

namespace {

// One drawn frame of the editor, read back from the window.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool White(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
    bool Differs(const Picture& other, int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return std::abs(pixels[i] - other.pixels[i]) + std::abs(pixels[i + 1] - other.pixels[i + 1]) +
                   std::abs(pixels[i + 2] - other.pixels[i + 2]) > 60;
    }
};

Picture DrawAndRead(GameEngine& engine) {
    // The screens' pictures (the level's loading cover among them) would
    // lie over the editor drawing.
    for (UIQuad* quad = engine.GetGraphics().UiQuadHead(); quad != nullptr; quad = quad->m_next) quad->m_visible = false;
    engine.GetGraphics().Update(0.016f);
    Picture picture;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &picture.width, &picture.height);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    if (picture.pixels.empty()) return picture;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    return picture;
}

// The pixels that one picture has white and the other not, in read-back
// rows (row 0 at the bottom of the window).
struct Marks {
    int count = 0;
    int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
    double sumX = 0.0;
    std::vector<std::pair<int, int>> points;
};

Marks WhiteOnlyIn(const Picture& with, const Picture& without) {
    Marks marks;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            if (!with.White(x, y) || !with.Differs(without, x, y)) continue;
            ++marks.count;
            marks.left = std::min(marks.left, x);
            marks.right = std::max(marks.right, x);
            marks.bottom = std::min(marks.bottom, y);
            marks.top = std::max(marks.top, y);
            marks.sumX += x;
            marks.points.emplace_back(x, y);
        }
    }
    return marks;
}

// A pole placed under the editor cursor at a window pixel, and the size of
// a world unit in pixels there.
class PoleDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        session.OpenEditor();
        const Vector4 below = session.CursorAt(kX, kY + 100);
        at = session.CursorAt(kX, kY);
        ASSERT_GT(at.y - below.y, 0.0f);
        pixelsPerUnit = 100.0f / (at.y - below.y);
    }
    template <class T>
    T* Make(int32_t type) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = type;
        session.engine.Bus().Broadcast(create);
        auto* pole = dynamic_cast<T*>(create.object);
        EXPECT_NE(pole, nullptr);
        if (pole == nullptr) return nullptr;
        pole->SetPosition(at.x, at.y, at.z, 0.0f);
        pole->SetVisible(true);
        return pole;
    }
    // The read-back row of the window pixel row kY.
    int PoleRow(const Picture& picture) const { return picture.height - 1 - kY; }

    static constexpr int kX = 480;
    static constexpr int kY = 300;
    EditorSession session;
    Vector4 at;
    float pixelsPerUnit = 0.0f;
};

// A swinger pole shows how far down its longest tongue reaches: a white line
// straight down from the pole, as long as MaxTongueLength.
TEST_F(PoleDrawing, TheSwingerPoleDrawsItsTongueLengthStraightDown) {
    auto* pole = Make<SwingerPole>(ObjectType::SwingerPole);
    ASSERT_NE(pole, nullptr);
    pole->m_maxTongueLength = 0.0f;
    const Picture none = DrawAndRead(session.engine);
    ASSERT_FALSE(none.pixels.empty());
    for (float length : {60.0f, 150.0f}) {
        SCOPED_TRACE(length);
        pole->m_maxTongueLength = length;
        const Picture withLine = DrawAndRead(session.engine);
        const Marks line = WhiteOnlyIn(withLine, none);
        ASSERT_GT(line.count, 0) << "a line is drawn";
        EXPECT_LE(line.right - line.left, 6) << "straight down: a narrow column";
        EXPECT_NEAR(0.5f * (line.left + line.right), static_cast<float>(kX), 3.0f);
        EXPECT_LE(line.top, PoleRow(none) + 2) << "it starts at the pole";
        EXPECT_NEAR(static_cast<float>(PoleRow(none) - line.bottom), length * pixelsPerUnit,
                    0.05f * length * pixelsPerUnit + 2.0f)
            << "it ends MaxTongueLength below the pole";
    }
}

// A rotator pole shows its riding circle of Radius about the pole and an
// arrow above it that points the way of RotationDirection.
TEST_F(PoleDrawing, TheRotatorPoleDrawsItsOrbitAndAnArrowForItsDirection) {
    auto* pole = Make<RotatorPole>(ObjectType::RotatorPole);
    ASSERT_NE(pole, nullptr);
    // A gear of the shipped size, so that its top stands clear of its middle.
    pole->SetSize(30.0f, 30.0f, 9.0f);
    ASSERT_GT(pole->GetHeight() * pixelsPerUnit, 20.0f);
    pole->m_radius = 0.0f;
    pole->m_rotationDirection = false;
    const Picture forward = DrawAndRead(session.engine);
    ASSERT_FALSE(forward.pixels.empty());
    pole->m_radius = 120.0f;
    const Picture orbit = DrawAndRead(session.engine);
    const Marks circle = WhiteOnlyIn(orbit, forward);
    ASSERT_GT(circle.count, 50) << "a circle is drawn";
    const float radius = 120.0f * pixelsPerUnit;
    int onCircle = 0;
    for (const auto& [x, y] : circle.points) {
        const float d = std::hypot(static_cast<float>(x - kX), static_cast<float>(y - PoleRow(orbit)));
        if (std::fabs(d - radius) <= 3.0f) ++onCircle;
    }
    EXPECT_GT(onCircle, circle.count * 9 / 10) << "every mark lies on the circle of Radius";
    EXPECT_GT(circle.right - circle.left, static_cast<int>(1.8f * radius)) << "the whole circle, not an arc";

    // The arrow's head is at its right end for direction 0 and at its left
    // end for direction 1, above the pole.
    pole->m_radius = 0.0f;
    pole->m_rotationDirection = true;
    const Picture backward = DrawAndRead(session.engine);
    const Marks headRight = WhiteOnlyIn(forward, backward);
    const Marks headLeft = WhiteOnlyIn(backward, forward);
    ASSERT_GT(headRight.count, 0);
    ASSERT_GT(headLeft.count, 0);
    EXPECT_GT(headRight.sumX / headRight.count, kX + 5.0);
    EXPECT_LT(headLeft.sumX / headLeft.count, kX - 5.0);
    const float arrowRow = static_cast<float>(PoleRow(forward)) + pole->GetHeight() * pixelsPerUnit;
    for (const Marks* head : {&headRight, &headLeft}) {
        EXPECT_GT(head->bottom, PoleRow(forward)) << "above the pole";
        EXPECT_NEAR(0.5f * (head->bottom + head->top), arrowRow, 30.0f * pixelsPerUnit + 4.0f);
        EXPECT_LE(std::max(head->right - kX, kX - head->left), static_cast<int>(30.0f * pixelsPerUnit) + 4)
            << "the arrow spans 30 units each way";
    }
}

}  // namespace
