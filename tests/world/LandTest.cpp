/*
 * Checks that a land's outline, depth and blend zones stay in step when it is resized, moved,
 * turned, copied or has zones removed, and that death triggers placed on the outline get a random
 * turn. The fixture supplies a closed square with one zone; the tests change it through the land's
 * methods and then read the polygon's points, the zones and the transform directly. Several steps
 * build on the state the one before them left, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "physics/PolygonShape.h"
#include "world/DeathTrigger.h"
#include "world/Land.h"

namespace {

constexpr float kTolerance = 1e-3f;

bool Near(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance && std::fabs(a.z - b.z) < kTolerance;
}

// A square land 200 on a side centred on (100, 0), with one blend zone along
// its right side.
class LandTest : public ObjectFixture {
protected:
    Land* NewSquare() {
        Land* land = CreateAs<Land>(ObjectType::Land);
        EXPECT_NE(land, nullptr);
        if (land == nullptr) return nullptr;
        land->BuildShapes();
        for (const Vector3& p : {Vector3(0.0f, 100.0f, 0.0f), Vector3(200.0f, 100.0f, 0.0f),
                                 Vector3(200.0f, -100.0f, 0.0f), Vector3(0.0f, -100.0f, 0.0f)}) {
            land->AddVertex(p.x, p.y, p.z);
        }
        // The zone lies on edge 1, the right side, and runs down it in the order of the points.
        land->m_blendZones.push_back({Vector3(200.0f, 0.0f, 0.0f), Vector3(200.0f, -50.0f, 0.0f), true});
        land->ClosePolygon(false);
        return land;
    }
};

}  // namespace

TEST_F(LandTest, DepthKeepsItsFloorAndTheDepthChangeMovesTheLand) {
    Land* land = NewSquare();
    ASSERT_NE(land, nullptr);
    // The scale holds half the depth and does not go below 50: a depth of 40 would give 20 and is
    // raised to 50, while 600 gives 300.
    const struct {
        float depth;
        float halfDepth;
    } rows[] = {{40.0f, 50.0f}, {100.0f, 50.0f}, {30.0f, 50.0f}, {600.0f, 300.0f}};
    for (const auto& row : rows) {
        land->SetDepth(row.depth);
        EXPECT_FLOAT_EQ(land->m_scale.z, row.halfDepth) << row.depth;
    }
    const float z = land->m_position.z;
    // The depth of 600 less 1000 falls to the floor, yet position and points still move by the
    // full -1000.
    land->ChangeDepth(-1000.0f);
    EXPECT_FLOAT_EQ(land->m_scale.z, 50.0f);
    EXPECT_FLOAT_EQ(land->m_position.z, z - 1000.0f);
    EXPECT_FLOAT_EQ(land->GetPolygon()->m_points[0].z, -1000.0f);
    // The change starts from the floored depth of 100, not from -400, so 300 gives a half depth of
    // 150.
    land->ChangeDepth(200.0f);
    EXPECT_FLOAT_EQ(land->m_scale.z, 150.0f);
}

// Moves and turns carry the blend zones' world points with the outline.
TEST_F(LandTest, BlendZonesMoveAndTurnWithTheLand) {
    Land* land = NewSquare();
    ASSERT_NE(land, nullptr);
    ASSERT_TRUE(Near(land->m_position.Xyz(), Vector3(100.0f, 0.0f, 0.0f)));
    // A quarter turn anticlockwise about the centre (100, 0): the zone's begin, 100 to the right
    // of it, ends up 100 above it at (100, 100). The turn goes into the points themselves, so
    // m_angle stays at 0.
    land->Rotate(90.0f);
    EXPECT_FLOAT_EQ(land->m_angle, 0.0f);
    EXPECT_TRUE(Near(land->m_blendZones[0].begin, Vector3(100.0f, 100.0f, 0.0f)));
    EXPECT_TRUE(Near(land->m_blendZones[0].end, Vector3(150.0f, 100.0f, 0.0f)));
    EXPECT_TRUE(Near(land->GetPolygon()->m_points[1], Vector3(0.0f, 100.0f, 0.0f)));
    // The centre moves by (300, 50, -20), and so must each point and zone end.
    land->SetPosition(400.0f, 50.0f, -20.0f, 0.0f);
    EXPECT_TRUE(Near(land->m_blendZones[0].begin, Vector3(400.0f, 150.0f, -20.0f)));
    EXPECT_TRUE(Near(land->GetPolygon()->m_points[1], Vector3(300.0f, 150.0f, -20.0f)));
    // The zone still lies on the outline.
    EXPECT_NEAR(land->GetPolygon()->SignedDistance(land->m_blendZones[0].end), 0.0f, kTolerance);
}

TEST_F(LandTest, ZonesAreRemovedByPlaceAndCopiesTakeTheOutlineWithoutZones) {
    Land* land = NewSquare();
    ASSERT_NE(land, nullptr);
    land->m_blendZones.push_back({Vector3(0.0f, 100.0f, 0.0f), Vector3(50.0f, 100.0f, 0.0f), false});
    // With two zones, 2 is one past the last index and -1 lies before the first; both must be
    // ignored.
    land->RemoveBlendZone(2);
    land->RemoveBlendZone(-1);
    ASSERT_EQ(land->m_blendZones.size(), 2u);
    land->RemoveBlendZone(0);
    ASSERT_EQ(land->m_blendZones.size(), 1u);
    // The second zone was added with clockWise false, which tells that it is the one left.
    EXPECT_FALSE(land->m_blendZones[0].clockWise);

    auto* copy = dynamic_cast<Land*>(land->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->m_blendZones.empty());
    ASSERT_NE(copy->GetPolygon(), nullptr);
    EXPECT_EQ(copy->GetPolygon()->m_points.size(), 4u);

    land->SetDisabled(true);
    EXPECT_TRUE(land->m_static);
}

// Spikes laid along an outline sit on it, each turned about its up vector by
// at most 74 degrees either way.
TEST_F(LandTest, DeathTriggersOnTheOutlineTurnAtRandomWithinReach) {
    Land* land = NewSquare();
    ASSERT_NE(land, nullptr);
    const LineShape& top = land->GetPolygon()->m_edges[0];
    std::set<int> turns;
    for (int i = 0; i < 40; ++i) {
        auto* spike = CreateAs<DeathTrigger>(ObjectType::DeathTrigger);
        ASSERT_NE(spike, nullptr);
        land->PlaceOnOutline(top, 50.0f, 100.0f, 0.0f, spike);
        EXPECT_TRUE(Near(spike->m_position.Xyz(), Vector3(50.0f, 100.0f, 0.0f)));
        // Rounding can carry the value slightly past 1, for which acos would return NaN.
        const float cosine = std::clamp(spike->m_direction.z, -1.0f, 1.0f);
        const float degrees = std::acos(cosine) * 57.29578f;
        EXPECT_LE(degrees, 74.01f);
        // Turns are told apart by the direction's x in thousandsths, as a set of whole numbers
        // drops repeats. Forty spikes must give at least four different values, which a fixed turn
        // would not.
        turns.insert(static_cast<int>(std::lround(spike->m_direction.x * 1000.0f)));
    }
    EXPECT_GT(turns.size(), 3u);
}
