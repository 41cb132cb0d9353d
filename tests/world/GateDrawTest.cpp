#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "objects/ObjectType.h"
#include "world/Gate.h"
#include "world/Portal.h"
#include "world/PortalTunnel.h"

namespace {

// The pixels one picture has in a pure colour and the other not, in rows
// counted from the bottom of the window.
std::vector<std::pair<int, int>> ColourOnlyIn(const EditorPicture& with, const EditorPicture& without, int channel) {
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const uint8_t* p = with.FromBottom(x, y);
            bool pure = p[channel] > 200;
            for (int other = 0; other < 3; ++other) {
                if (other != channel && p[other] > 90) pure = false;
            }
            if (pure && with.Differs(without, x, y)) points.emplace_back(x, y);
        }
    }
    return points;
}

double MeanX(const std::vector<std::pair<int, int>>& points) {
    double sum = 0.0;
    for (const auto& point : points) sum += point.first;
    return points.empty() ? 0.0 : sum / static_cast<double>(points.size());
}

constexpr int kBlue = 2;
constexpr int kGreen = 1;

class GateDrawing : public CursorPlacement<480, 300> {
protected:
    float Distance(const std::pair<int, int>& point, const EditorPicture& picture) const {
        return std::hypot(static_cast<float>(point.first - kX), static_cast<float>(point.second - Row(picture)));
    }
    // Drawn with a side of 1 and of -1, the object shows a blue arrow of the
    // given length from its place, on one side of it for each.
    template <class SetSide>
    void ExpectArrowTurns(SetSide setSide, float length) {
        setSide(1.0f);
        const EditorPicture one = DrawEditorPicture(session.engine);
        ASSERT_FALSE(one.pixels.empty());
        setSide(-1.0f);
        const EditorPicture other = DrawEditorPicture(session.engine);
        const auto oneWay = ColourOnlyIn(one, other, kBlue);
        const auto otherWay = ColourOnlyIn(other, one, kBlue);
        ASSERT_GT(oneWay.size(), 3u) << "an arrow is drawn";
        ASSERT_GT(otherWay.size(), 3u);
        EXPECT_NE(MeanX(oneWay) > kX, MeanX(otherWay) > kX) << "the arrow turns with the side";
        for (const auto* points : {&oneWay, &otherWay}) {
            for (const auto& point : *points) EXPECT_LE(Distance(point, one), length + 4.0f);
        }
    }
};

// With debug drawing on, a gate shows its area as a blue circle of
// AreaOfEffect and a blue arrow to the side it opens for.
TEST_F(GateDrawing, AGateDrawsItsAreaAndAnArrowToItsOpeningSide) {
    auto* gate = Make<Gate>(ObjectType::Gate);
    ASSERT_NE(gate, nullptr);
    gate->SetSize(20.0f, 120.0f, 20.0f);
    auto debug = MakeMessage<MsgSetDebugDraw>();
    debug.on = 1;
    session.engine.Bus().Broadcast(debug);

    gate->m_areaOfEffect = 0.0f;
    const float arrow = gate->GetHeight() / 3.0f * pixelsPerUnit;
    EXPECT_NO_FATAL_FAILURE(ExpectArrowTurns([&](float side) { gate->m_direction.z = side; }, arrow));
    const EditorPicture noArea = DrawEditorPicture(session.engine);

    gate->m_areaOfEffect = 150.0f;
    const EditorPicture area = DrawEditorPicture(session.engine);
    const auto circle = ColourOnlyIn(area, noArea, kBlue);
    ASSERT_GT(circle.size(), 50u) << "a circle is drawn";
    int onCircle = 0;
    for (const auto& point : circle) {
        if (std::fabs(Distance(point, area) - 150.0f * pixelsPerUnit) <= 3.0f) ++onCircle;
    }
    EXPECT_GT(onCircle, static_cast<int>(circle.size()) * 9 / 10) << "every mark lies on the circle of AreaOfEffect";
}

// In the editor a portal shows a blue arrow the way it lets the player out,
// and a tunnel a green square of 150 each way with its diagonals.
TEST_F(GateDrawing, APortalShowsItsExitAndATunnelItsSquare) {
    auto* portal = Make<Portal>(ObjectType::Portal);
    ASSERT_NE(portal, nullptr);
    portal->SetSize(20.0f, 120.0f, 20.0f);
    const float arrow = portal->GetHeight() / 3.0f * pixelsPerUnit;
    EXPECT_NO_FATAL_FAILURE(ExpectArrowTurns([&](float side) { portal->m_portalDirection = side; }, arrow));
    portal->Kill();

    const EditorPicture before = DrawEditorPicture(session.engine);
    auto* tunnel = Make<PortalTunnel>(ObjectType::PortalTunnel);
    ASSERT_NE(tunnel, nullptr);
    const EditorPicture square = DrawEditorPicture(session.engine);
    const auto lines = ColourOnlyIn(square, before, kGreen);
    ASSERT_GT(lines.size(), 100u) << "a square is drawn";
    const float half = 150.0f * pixelsPerUnit;
    int onSquare = 0;
    int onDiagonal = 0;
    for (const auto& [x, y] : lines) {
        const float dx = std::fabs(static_cast<float>(x - kX));
        const float dy = std::fabs(static_cast<float>(y - Row(square)));
        if (std::fabs(std::max(dx, dy) - half) <= 3.0f) ++onSquare;
        else if (std::fabs(dx - dy) <= 3.0f && dx <= half + 3.0f) ++onDiagonal;
    }
    EXPECT_GT(onSquare, 0);
    EXPECT_GT(onDiagonal, 0);
    EXPECT_EQ(onSquare + onDiagonal, static_cast<int>(lines.size())) << "only the square and its diagonals";
}

}  // namespace
