#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "logic/LineMoverItem.h"
#include "logic/RotationItem.h"
#include "objects/ObjectType.h"
#include "world/MagnetPlanet.h"
#include "world/RotatorPlanet.h"

namespace {

// The blue pixels that one picture has and the other not.
Marks BlueOnlyIn(const EditorPicture& with, const EditorPicture& without) {
    return MarksOnlyIn(with, without, [](const uint8_t* p) { return p[2] > 150 && p[0] < 90 && p[1] < 90; });
}

// A planet placed under the editor cursor at a window pixel.
class PlanetDrawing : public CursorPlacement<300, 300> {};

// In the editor a planet shows what its items do: a mover's path in blue from
// the planet along the way it travels; without the item nothing is drawn.
TEST_F(PlanetDrawing, APlanetDrawsItsMoversPathInTheEditor) {
    for (int32_t type : {ObjectType::MagnetPlanet, ObjectType::RotatorPlanet}) {
        SCOPED_TRACE(type);
        auto* planet = Make<Planet>(type);
        ASSERT_NE(planet, nullptr);
        const EditorPicture bare = DrawEditorPicture(session.engine);
        ASSERT_FALSE(bare.pixels.empty());
        auto* mover = static_cast<LineMoverItem*>(planet->GetOrAddItem(LogicItemType::LineMover));
        ASSERT_NE(mover, nullptr);
        const float length = 200.0f;
        mover->m_line.SetEndPoints(at.Xyz(), at.Xyz() + Vector3(length, 0.0f, 0.0f));
        const EditorPicture withPath = DrawEditorPicture(session.engine);
        const Marks marks = BlueOnlyIn(withPath, bare);
        ASSERT_GT(marks.count, 20) << "the path is drawn";
        EXPECT_LE(marks.top - marks.bottom, 6) << "a level line";
        EXPECT_NEAR(0.5f * (marks.top + marks.bottom), static_cast<float>(Row(withPath)), 4.0f) << "through the planet";
        EXPECT_NEAR(static_cast<float>(marks.left), static_cast<float>(kX), 4.0f) << "from the planet";
        EXPECT_NEAR(static_cast<float>(marks.right - marks.left), length * pixelsPerUnit,
                    0.05f * length * pixelsPerUnit + 3.0f)
            << "as long as the path";
        planet->Kill();
        session.Frames(1);
    }
}

// A turning planet's rotation item draws the arc it turns through, in blue on
// a circle about the planet: half round from its start up (straight up here)
// lies on the right of the planet when the first swing turns clockwise, on
// the left when it turns the other way.
TEST_F(PlanetDrawing, ARotatorPlanetDrawsTheArcItTurnsThrough) {
    auto* planet = Make<RotatorPlanet>(ObjectType::RotatorPlanet);
    ASSERT_NE(planet, nullptr);
    auto* rotation = static_cast<RotationItem*>(planet->GetOrAddItem(LogicItemType::Rotation));
    ASSERT_NE(rotation, nullptr);
    // The arc starts at the planet's start up, which play would have saved.
    planet->m_startUp = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    rotation->m_totalAngle = 0.0f;
    const EditorPicture none = DrawEditorPicture(session.engine);
    ASSERT_FALSE(none.pixels.empty());
    const float radius = RotationItem::kArcRadius * pixelsPerUnit;
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise);
        rotation->m_clockWise = clockwise;
        rotation->m_totalAngle = 180.0f;
        const EditorPicture arc = DrawEditorPicture(session.engine);
        const Marks marks = BlueOnlyIn(arc, none);
        ASSERT_GT(marks.count, 50) << "an arc is drawn";
        int onCircle = 0;
        for (const auto& [x, y] : marks.points) {
            const float d = std::hypot(static_cast<float>(x - kX), static_cast<float>(y - Row(arc)));
            if (std::fabs(d - radius) <= 3.0f) ++onCircle;
        }
        EXPECT_GT(onCircle, marks.count * 9 / 10) << "every mark on the arc's circle";
        EXPECT_GT(marks.top - marks.bottom, static_cast<int>(1.8f * radius)) << "half round: from the top to the bottom";
        if (clockwise) {
            EXPECT_GE(marks.left, kX - 3);
            EXPECT_NEAR(static_cast<float>(marks.right), kX + radius, 4.0f);
        } else {
            EXPECT_LE(marks.right, kX + 3);
            EXPECT_NEAR(static_cast<float>(marks.left), kX - radius, 4.0f);
        }
    }
}

}  // namespace
