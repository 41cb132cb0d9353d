/*
 * Lays out members along line, circle, curve and polygon paths and checks where they land and how
 * they move afterwards. A test builds a collection, shapes its path, and then passes a template
 * member whose width and separation set the step. The placed copies become the collection's
 * children, so results are read from the child list. Growing, turning and changing the travel type
 * must carry over to path and members together. A step that cannot advance has to be refused,
 * because the walk along the path would never end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "logic/LineMoverItem.h"
#include "logic/PolygonMoverItem.h"
#include "objects/CircleCollection.h"
#include "objects/CurveCollection.h"
#include "objects/LineCollection.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "objects/PolygonCollection.h"
#include "physics/CircleShape.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"

namespace {

class ShapeCollectionTest : public ObjectFixture {
protected:
    template <class Kind>
    Kind* NewCollection(int32_t type) {
        auto* collection = CreateAs<Kind>(type);
        // The path has to exist before a test can shape it, so it is built here along with the
        // initialisation.
        collection->BuildShapes();
        collection->Init();
        return collection;
    }

    // A ball of the given width and height.
    Interactable* NewMember(float width, float height = 10.0f) {
        auto* member = CreateAs<Interactable>(ObjectType::ZepaBall);
        // SetSize takes half sizes, so a width of 30 goes in as 15.
        member->SetSize(width / 2.0f, height / 2.0f, 5.0f);
        return member;
    }

    CurveCollection* NewStraightCurve(int segments) {
        auto* collection = NewCollection<CurveCollection>(ObjectType::CurveCollection);
        CurveShape* curve = collection->GetCurve();
        for (int i = 0; i < segments; ++i) {
            float x = 100.0f * i;
            // Control points at the thirds make x linear in the parameter: 0.5 on the first
            // segment is x = 50, and 0.3 on the third is x = 230.
            curve->AddSegment(BezierSegment({x, 0, 0}, {x + 100.0f / 3, 0, 0}, {x + 200.0f / 3, 0, 0}, {x + 100, 0, 0}));
        }
        // The bounds depend on the segments, so they are computed after the last one is added.
        curve->ComputeBounds(false);
        return collection;
    }

    static std::vector<float> MemberXs(Object* collection) {
        std::vector<float> xs;
        for (Object* member : collection->GetChildren()) xs.push_back(member->m_position.x);
        return xs;
    }
};

TEST_F(ShapeCollectionTest, KindsCarryTheirNamesMoverKindsAndPaths) {
    // The polygon collection starts with the same mover kind as the line, although its path is a
    // polygon.
    const struct {
        int32_t type;
        const char* name;
        int32_t moverKind;
        int32_t pathKind;
    } kinds[] = {{ObjectType::LineCollection, "LineCollection", 0, ShapeKind::Line},
                 {ObjectType::CircleCollection, "CircleCollection", 1, ShapeKind::Circle},
                 {ObjectType::CurveCollection, "CurveCollection", 2, ShapeKind::Curve},
                 {ObjectType::PolygonCollection, "PolygonCollection", 0, ShapeKind::Polygon}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto* collection = NewCollection<ShapeCollection>(kind.type);
        EXPECT_EQ(collection->m_name, kind.name);
        EXPECT_EQ(collection->m_moverKind, kind.moverKind);
        ASSERT_NE(collection->m_path, nullptr);
        EXPECT_EQ(collection->m_path->GetType(), kind.pathKind);
        EXPECT_EQ(collection->m_noCollide, 1) << "a collection itself never collides";
        EXPECT_EQ(collection->m_lockMembers, 1);
        EXPECT_EQ(collection->m_travelType, MovementType::Static);
    }
}

TEST_F(ShapeCollectionTest, LineLayoutPlacesMembersAWidthAndASeparationApart) {
    auto* line = NewCollection<LineCollection>(ObjectType::LineCollection);
    line->GetLine()->SetEndPoints({0, 0, -200}, {100, 0, -200});
    // The centres lie a step of 30 + 10 = 40 apart, starting at the line's begin: 0, 40 and 80.
    // The next would be at 120, beyond the end at 100.
    line->LayOutMembers(NewMember(30.0f), 10.0f);
    EXPECT_EQ(MemberXs(line), (std::vector<float>{0.0f, 40.0f, 80.0f})) << "the third reaches 15 past the end";
    for (Object* member : line->GetChildren()) {
        EXPECT_FLOAT_EQ(member->m_position.z, -200.0f);
        EXPECT_TRUE(member->HasFlag(ObjectFlags::CollectionMember));
        EXPECT_TRUE(member->m_locked);
        EXPECT_EQ(member->m_parent, line);
    }
    EXPECT_FLOAT_EQ(line->m_separation, 10.0f);
    // The path's width plus half the widest member.
    EXPECT_FLOAT_EQ(line->GetWidth(), 115.0f);
}

TEST_F(ShapeCollectionTest, ExtendLineGrowsBothEndsAboutTheMidpoint) {
    auto* line = NewCollection<LineCollection>(ObjectType::LineCollection);
    line->GetLine()->SetEndPoints({0, 0, 0}, {100, 0, 0});
    // The amount is the total growth, so each end moves out by 10 and the length becomes 100 + 20
    // = 120.
    line->ExtendLine(20.0f);
    EXPECT_FLOAT_EQ(line->GetLine()->m_begin.x, -10.0f);
    EXPECT_FLOAT_EQ(line->GetLine()->m_end.x, 110.0f);
    EXPECT_FLOAT_EQ(line->GetLine()->m_length, 120.0f);
}

TEST_F(ShapeCollectionTest, CircleLayoutStepsSeparationTimesPointThreeDegrees) {
    auto* ring = NewCollection<CircleCollection>(ObjectType::CircleCollection);
    ring->GetCircle()->m_radius = 100.0f;
    // A separation of 300 times 0.3 degrees gives the step; the member's width of 10 has no part
    // in it.
    ring->LayOutMembers(NewMember(10.0f), 300.0f);
    // 90 degrees a step; the sum reaches 360 exactly, so a fifth member lands
    // on the first.
    const float expected[][2] = {{100, 0}, {0, 100}, {-100, 0}, {0, -100}, {100, 0}};
    const auto& members = ring->GetChildren();
    ASSERT_EQ(members.size(), std::size(expected));
    for (std::size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(members[i]->m_position.x, expected[i][0], 1e-3f);
        EXPECT_NEAR(members[i]->m_position.y, expected[i][1], 1e-3f);
    }
}

TEST_F(ShapeCollectionTest, CircleGrowIgnoresSmallPushesAndWidensTheRing) {
    auto* ring = NewCollection<CircleCollection>(ObjectType::CircleCollection);
    ring->GetCircle()->m_radius = 100.0f;
    ring->LayOutMembers(NewMember(10.0f), 300.0f);

    // A push of 3 is too small to count: neither the radius nor the members change.
    ring->Grow(3.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(ring->GetCircle()->m_radius, 100.0f);
    EXPECT_NEAR(ring->GetChildren()[0]->m_position.x, 100.0f, 1e-3f);

    // The radius grows by the push, and the members keep their angles while they move outward. The
    // one on the far side therefore goes from -100 to -110, against the direction of the push.
    ring->Grow(10.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(ring->GetCircle()->m_radius, 110.0f);
    EXPECT_NEAR(ring->GetChildren()[0]->m_position.x, 110.0f, 1e-3f);
    EXPECT_NEAR(ring->GetChildren()[2]->m_position.x, -110.0f, 1e-3f);
}

TEST_F(ShapeCollectionTest, RotatingTurnsMembersAndPathButLeavesTheAngle) {
    auto* line = NewCollection<LineCollection>(ObjectType::LineCollection);
    line->GetLine()->SetEndPoints({-50, 0, 0}, {50, 0, 0});
    // The step is 20 + 80 = 100, the line's whole length, so one member lands on each end.
    line->LayOutMembers(NewMember(20.0f), 80.0f);
    ASSERT_EQ(line->GetChildren().size(), 2u);
    // The quarter turn carries (-50, 0) to (0, -50) about the line's midpoint. It is applied to
    // the members and the path, while the collection's own angle stays 0.
    line->Rotate(90.0f);
    EXPECT_FLOAT_EQ(line->m_angle, 0.0f);
    EXPECT_NEAR(line->GetChildren()[0]->m_position.y, -50.0f, 1e-3f);
    EXPECT_NEAR(line->GetChildren()[1]->m_position.y, 50.0f, 1e-3f);
    EXPECT_NEAR(line->GetLine()->m_begin.y, -50.0f, 1e-3f);
    EXPECT_NEAR(line->m_position.x, 0.0f, 1e-3f);
}

TEST_F(ShapeCollectionTest, TravelTypesGiveMembersMoversAndOpenOrClosePolygonPaths) {
    auto* line = NewCollection<LineCollection>(ObjectType::LineCollection);
    line->GetLine()->SetEndPoints({0, 0, 0}, {100, 0, 0});
    // Set before the layout, so that the members receive their movers as they are added.
    line->m_travelType = MovementType::ForthBack;
    line->LayOutMembers(NewMember(30.0f), 10.0f);
    for (Object* member : line->GetChildren()) {
        auto* mover = static_cast<MoverItem*>(static_cast<Interactable*>(member)->FindItem(LogicItemType::LineMover));
        ASSERT_NE(mover, nullptr);
        EXPECT_EQ(mover->m_movementType, MovementType::ForthBack);
    }
    // The collection hands the speed on to the movers that its members already have.
    line->SetSpeed(12.0f);
    auto* first = static_cast<MoverItem*>(static_cast<Interactable*>(line->GetChildren()[0])->FindItem(0));
    EXPECT_FLOAT_EQ(first->m_speed, 12.0f);

    // Members travelling polygon paths: back and forth opens them, wrapping
    // around closes them.
    auto* outline = NewCollection<PolygonCollection>(ObjectType::PolygonCollection);
    // Replaces the default mover kind before the member is added, because AddChild makes the mover
    // from the kind and travel type in force at that moment.
    outline->m_moverKind = LogicItemType::PolygonMover;
    outline->m_travelType = MovementType::ForthBack;
    Interactable* member = NewMember(10.0f);
    outline->AddChild(member);
    auto* polygonMover = static_cast<PolygonMoverItem*>(member->FindItem(LogicItemType::PolygonMover));
    ASSERT_NE(polygonMover, nullptr);
    EXPECT_EQ(polygonMover->m_polygon->m_openPath, 1);
    // Changing the type on a filled collection must update the existing mover and its polygon; the
    // same item is read again without a new lookup.
    outline->SetTravelType(MovementType::WrapAround);
    EXPECT_EQ(polygonMover->m_polygon->m_openPath, 0);
    EXPECT_EQ(polygonMover->m_movementType, MovementType::WrapAround);
    outline->SetTravelType(MovementType::ForthStop);
    EXPECT_EQ(polygonMover->m_polygon->m_openPath, 1);
}

TEST_F(ShapeCollectionTest, CurveLayoutSpacesMembersByStraightDistanceAcrossJoins) {
    CurveCollection* tube = NewStraightCurve(2);
    tube->LayOutMembers(NewMember(20.0f), 0.0f);
    std::vector<float> xs = MemberXs(tube);
    // Gaps stay under 11.5 over a length of 200, and 200 / 11.5 is about 17.4, so fewer than 17
    // members would mean that the walk stopped early, for instance at the join.
    ASSERT_GE(xs.size(), 17u);
    EXPECT_NEAR(xs.front(), 0.0f, 1e-3f);
    for (std::size_t i = 1; i < xs.size(); ++i) {
        SCOPED_TRACE(i);
        // Placed once the curve is farther than half a width (10) away, on
        // a grain of 1 unit.
        EXPECT_GT(xs[i] - xs[i - 1], 10.0f);
        EXPECT_LT(xs[i] - xs[i - 1], 11.5f);
    }
    EXPECT_LE(xs.back(), 200.0f);
    EXPECT_EQ(tube->m_inRange, 0);
}

TEST_F(ShapeCollectionTest, CurveRangeGivenBackwardsIsWalkedFromTheLowerSegment) {
    CurveCollection* tube = NewStraightCurve(3);
    // The segments 2 and 0 are swapped, but the parameters keep their places: the start is 0.5 on
    // segment 0, x = 50, and the end is 0.3 on segment 2, x = 230. The limits below leave one unit
    // of slack on either side.
    tube->LayOutMembersInRange(NewMember(0.0f), 10.0f, 2, 0, 0.5f, 0.3f);
    EXPECT_EQ(tube->m_firstSegment, 0u);
    EXPECT_EQ(tube->m_lastSegment, 2u);
    EXPECT_FLOAT_EQ(tube->m_startParameter, 0.5f);
    EXPECT_FLOAT_EQ(tube->m_endParameter, 0.3f);
    std::vector<float> xs = MemberXs(tube);
    ASSERT_FALSE(xs.empty());
    EXPECT_GE(*std::min_element(xs.begin(), xs.end()), 49.0f);
    EXPECT_LE(*std::max_element(xs.begin(), xs.end()), 231.0f);

    // One segment: the parameters are put in order.
    CurveCollection* one = NewStraightCurve(1);
    one->LayOutMembersInRange(NewMember(0.0f), 10.0f, 0, 0, 0.8f, 0.2f);
    EXPECT_FLOAT_EQ(one->m_startParameter, 0.2f);
    EXPECT_FLOAT_EQ(one->m_endParameter, 0.8f);
}

TEST_F(ShapeCollectionTest, LayoutsThatCannotAdvanceAreRefused) {
    auto* line = NewCollection<LineCollection>(ObjectType::LineCollection);
    line->GetLine()->SetEndPoints({0, 0, 0}, {100, 0, 0});
    // The step is 30 - 30 = 0, which would place members on the same spot forever.
    line->LayOutMembers(NewMember(30.0f), -30.0f);
    EXPECT_TRUE(line->GetChildren().empty());

    auto* ring = NewCollection<CircleCollection>(ObjectType::CircleCollection);
    ring->GetCircle()->m_radius = 50.0f;
    // Here the separation alone makes the step, so 0 stands still and -5 would walk backwards,
    // whatever the width.
    ring->LayOutMembers(NewMember(10.0f), 0.0f);
    ring->LayOutMembers(NewMember(10.0f), -5.0f);
    EXPECT_TRUE(ring->GetChildren().empty());

    CurveCollection* tube = NewStraightCurve(1);
    // On a curve half the width counts: 0 + 0 gives no distance, and 5 - 6 = -1 gives a negative
    // one.
    tube->LayOutMembers(NewMember(0.0f), 0.0f);
    tube->LayOutMembers(NewMember(10.0f), -6.0f);
    EXPECT_TRUE(tube->GetChildren().empty());

    auto* outline = NewCollection<PolygonCollection>(ObjectType::PolygonCollection);
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {400.0f, 0.0f}, {400.0f, 400.0f}, {0.0f, 400.0f}}) {
        outline->AddVertex(x, y, 0.0f);
    }
    outline->ClosePolygon(false);
    // A piece without width cannot advance along the outline.
    Object* flat = NewMember(0.0f);
    PolygonLayoutRequest request{{flat}, {0, 0, 0}, {400, 0, 0}, 1};
    outline->LayOutMembersInRange(request);
    EXPECT_TRUE(outline->GetChildren().empty());
    EXPECT_TRUE(flat->IsDead()) << "the templates are the collection's to kill";
}

TEST_F(ShapeCollectionTest, PolygonLayoutIsRepeatableFromASeed) {
    // Each call builds a fresh outline and fresh templates, so the seed is what the two runs have
    // in common besides the shape.
    auto layOut = [this](uint32_t seed) {
        auto* outline = NewCollection<PolygonCollection>(ObjectType::PolygonCollection);
        for (auto [x, y] : {std::pair{0.0f, 0.0f}, {400.0f, 0.0f}, {400.0f, 400.0f}, {0.0f, 400.0f}}) {
            outline->AddVertex(x, y, 0.0f);
        }
        outline->ClosePolygon(false);
        outline->SetLayoutSeed(seed);
        PolygonLayoutRequest request{{NewMember(20.0f), NewMember(50.0f), NewMember(35.0f)}, {10, 0, 0}, {390, 400, 0}, 1};
        // The layout empties the request's list, so the pointers are copied first. The killed
        // templates can still be asked whether they are dead because no update has run yet.
        std::vector<Object*> templates = request.templates;
        outline->LayOutMembersInRange(request);
        EXPECT_TRUE(request.templates.empty());
        for (Object* piece : templates) EXPECT_TRUE(piece->IsDead());
        // The three templates differ in width, so the sequence of widths records which one was
        // picked at each place.
        std::vector<float> widths;
        for (Object* member : outline->GetChildren()) widths.push_back(member->GetWidth());
        return widths;
    };
    std::vector<float> first = layOut(1234);
    // Either way round, the stretch from (10, 0) to (390, 400) is 800 long, enough for 16 pieces
    // of the greatest width, 50, set edge to edge.
    EXPECT_GE(first.size(), 10u);
    EXPECT_EQ(layOut(1234), first);
}

TEST_F(ShapeCollectionTest, PlaceOnOutlineStandsTheObjectOnTheEdge) {
    auto* outline = NewCollection<PolygonCollection>(ObjectType::PolygonCollection);
    LineShape edge({0, 0, 0}, {100, 0, 0});
    Interactable* piece = NewMember(10.0f, 20.0f);
    // The piece stands 30 along the edge, moved out along the normal by half its height, 20 / 2 =
    // 10.
    outline->PlaceOnOutline(edge, 30.0f, 0.0f, -5.0f, piece);
    EXPECT_FLOAT_EQ(piece->m_position.x, 30.0f + 10.0f * edge.m_normal.x);
    EXPECT_FLOAT_EQ(piece->m_position.y, 10.0f * edge.m_normal.y);
    // The sign of y depends on which way the edge's normal points, so the distance is checked by
    // its magnitude.
    EXPECT_FLOAT_EQ(std::fabs(piece->m_position.y), 10.0f);
    EXPECT_FLOAT_EQ(piece->m_position.z, -5.0f);
}

}  // namespace
