#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "objects/ObjectType.h"
#include "world/RotatorPole.h"
#include "world/SwingerPole.h"

namespace {

// The white pixels that one picture has and the other not.
Marks WhiteOnlyIn(const EditorPicture& with, const EditorPicture& without) {
    return MarksOnlyIn(with, without, [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; });
}

// A pole placed under the editor cursor at a window pixel.
class PoleDrawing : public CursorPlacement<480, 300> {};

// A swinger pole shows how far down its longest tongue reaches: a white line
// straight down from the pole, as long as MaxTongueLength.
TEST_F(PoleDrawing, TheSwingerPoleDrawsItsTongueLengthStraightDown) {
    auto* pole = Make<SwingerPole>(ObjectType::SwingerPole);
    ASSERT_NE(pole, nullptr);
    pole->m_maxTongueLength = 0.0f;
    const EditorPicture none = DrawEditorPicture(session.engine);
    ASSERT_FALSE(none.pixels.empty());
    for (float length : {60.0f, 150.0f}) {
        SCOPED_TRACE(length);
        pole->m_maxTongueLength = length;
        const EditorPicture withLine = DrawEditorPicture(session.engine);
        const Marks line = WhiteOnlyIn(withLine, none);
        ASSERT_GT(line.count, 0) << "a line is drawn";
        EXPECT_LE(line.right - line.left, 6) << "straight down: a narrow column";
        EXPECT_NEAR(0.5f * (line.left + line.right), static_cast<float>(kX), 3.0f);
        EXPECT_LE(line.top, Row(none) + 2) << "it starts at the pole";
        EXPECT_NEAR(static_cast<float>(Row(none) - line.bottom), length * pixelsPerUnit,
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
    const EditorPicture forward = DrawEditorPicture(session.engine);
    ASSERT_FALSE(forward.pixels.empty());
    pole->m_radius = 120.0f;
    const EditorPicture orbit = DrawEditorPicture(session.engine);
    const Marks circle = WhiteOnlyIn(orbit, forward);
    ASSERT_GT(circle.count, 50) << "a circle is drawn";
    const float radius = 120.0f * pixelsPerUnit;
    int onCircle = 0;
    for (const auto& [x, y] : circle.points) {
        const float d = std::hypot(static_cast<float>(x - kX), static_cast<float>(y - Row(orbit)));
        if (std::fabs(d - radius) <= 3.0f) ++onCircle;
    }
    EXPECT_GT(onCircle, circle.count * 9 / 10) << "every mark lies on the circle of Radius";
    EXPECT_GT(circle.right - circle.left, static_cast<int>(1.8f * radius)) << "the whole circle, not an arc";

    // The arrow's head is at its right end for direction 0 and at its left
    // end for direction 1, above the pole.
    pole->m_radius = 0.0f;
    pole->m_rotationDirection = true;
    const EditorPicture backward = DrawEditorPicture(session.engine);
    const Marks headRight = WhiteOnlyIn(forward, backward);
    const Marks headLeft = WhiteOnlyIn(backward, forward);
    ASSERT_GT(headRight.count, 0);
    ASSERT_GT(headLeft.count, 0);
    EXPECT_GT(headRight.sumX / headRight.count, kX + 5.0);
    EXPECT_LT(headLeft.sumX / headLeft.count, kX - 5.0);
    const float arrowRow = static_cast<float>(Row(forward)) + pole->GetHeight() * pixelsPerUnit;
    for (const Marks* head : {&headRight, &headLeft}) {
        EXPECT_GT(head->bottom, Row(forward)) << "above the pole";
        EXPECT_NEAR(0.5f * (head->bottom + head->top), arrowRow, 30.0f * pixelsPerUnit + 4.0f);
        EXPECT_LE(std::max(head->right - kX, kX - head->left), static_cast<int>(30.0f * pixelsPerUnit) + 4)
            << "the arrow spans 30 units each way";
    }
}

}  // namespace
