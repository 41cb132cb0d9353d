#include "physics/Collision.h"

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "physics/BoxShape.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"

namespace {

class CollisionTest : public PhysicsFixture {
protected:
    ~CollisionTest() override { StepContacts().clear(); }

    CircleShape& CircleOf(PlainBody& body) { return static_cast<CircleShape&>(*body.m_shapes.front()); }
};

}  // namespace

TEST_F(CollisionTest, CircleCircleContactsTable) {
    struct Row {
        float distance;
        bool contact;
        float penetration;
    };
    const Row rows[] = {{10.0f, false, 0.0f}, {9.9f, true, 0.1f}, {6.0f, true, 4.0f}, {0.0f, true, 5.0f}};
    for (const Row& row : rows) {
        StepContacts().clear();
        PlainBody& a = AddCircleBody(row.distance, 0, 5, 1);
        PlainBody& b = AddCircleBody(0, 0, 5, 1);
        EXPECT_EQ(CollideCircles(CircleOf(a), CircleOf(b)), row.contact) << row.distance;
        if (!row.contact) {
            EXPECT_TRUE(StepContacts().empty());
            continue;
        }
        ASSERT_EQ(StepContacts().size(), 1u);
        const Contact& contact = StepContacts().front();
        EXPECT_NEAR(contact.penetration, row.penetration, 1e-4f);
        // Coincident centres push along +x.
        EXPECT_TRUE(contact.normal == Vector3(1, 0, 0));
        EXPECT_EQ(contact.bodyA, &a);
        EXPECT_EQ(contact.bodyB, &b);
        EXPECT_TRUE(b.m_contactNormal == Vector3(-1, 0, 0));
        EXPECT_TRUE(a.m_touched && b.m_touched && CircleOf(a).m_hit && CircleOf(b).m_hit);
        EXPECT_EQ(a.m_solidContacts, std::vector<Shape*>{&CircleOf(b)});
        EXPECT_EQ(b.m_solidContacts, std::vector<Shape*>{&CircleOf(a)});
    }
}

TEST_F(CollisionTest, CircleCircleSkipsStaticAsBodyBAndSharedGroupsAndInactiveBodies) {
    PlainBody& a = AddCircleBody(5, 0, 5, 1);
    PlainBody& b = AddCircleBody(0, 0, 5, 1);
    b.m_static = true;
    ASSERT_TRUE(CollideCircles(CircleOf(a), CircleOf(b)));
    EXPECT_EQ(StepContacts().back().bodyB, nullptr);

    a.IgnoreCollisionWith(&b);
    EXPECT_FALSE(CollideCircles(CircleOf(a), CircleOf(b)));
    a.ClearNoCollideGroups();
    a.SetActive(false);
    EXPECT_FALSE(CollideCircles(CircleOf(a), CircleOf(b)));
}

TEST_F(CollisionTest, CircleLineLooksOneStepAhead) {
    PlainBody& ground = AddBody();
    auto& line = static_cast<LineShape&>(*ground.AddShape(ShapeKind::Line));
    line.SetEndPoints(Vector3(-50, 0, 0), Vector3(50, 0, 0));
    PlainBody& ball = AddCircleBody(0, 6, 5, 1);

    // At rest, 1 unit above the line: no contact.
    EXPECT_FALSE(CollideCircleLine(CircleOf(ball), line));
    // Falling at 100: the predicted centre is 4.4 above, one step early.
    ball.m_velocity = Vector3(0, -100, 0);
    ASSERT_TRUE(CollideCircleLine(CircleOf(ball), line));
    const Contact& contact = StepContacts().back();
    EXPECT_NEAR(contact.penetration, 0.6f, 1e-4f);
    EXPECT_TRUE(contact.normal == Vector3(0, 1, 0));
    EXPECT_EQ(contact.bodyB, nullptr);
    EXPECT_EQ(ball.m_solidContacts, std::vector<Shape*>{&line});
    EXPECT_TRUE(ground.m_solidContacts.empty());
    EXPECT_FALSE(line.m_hit);

    // Beyond either end of the segment.
    PlainBody& beside = AddCircleBody(60, 6, 5, 1);
    beside.m_velocity = Vector3(0, -100, 0);
    EXPECT_FALSE(CollideCircleLine(CircleOf(beside), line));
    PlainBody& before = AddCircleBody(-60, 6, 5, 1);
    before.m_velocity = Vector3(0, -100, 0);
    EXPECT_FALSE(CollideCircleLine(CircleOf(before), line));
}

TEST_F(CollisionTest, CircleBoxTable) {
    PlainBody& block = AddBody();
    auto& box = static_cast<BoxShape&>(*block.AddShape(ShapeKind::Box));
    box.m_halfWidth = 10;
    box.m_halfHeight = 10;
    struct Row {
        Vector3 centre;
        bool contact;
        Vector3 normal;
    };
    const Row rows[] = {
        {{0, 0, 0}, false, {}},          // centre inside: no contact
        {{0, 14.5f, 0}, true, {0, 1, 0}},  // touching the top edge by 0.5
        {{-14.5f, 0, 0}, true, {-1, 0, 0}},
        {{0, 16, 0}, false, {}},
    };
    for (const Row& row : rows) {
        StepContacts().clear();
        PlainBody& ball = AddCircleBody(row.centre.x, row.centre.y, 5, 1);
        EXPECT_EQ(CollideCircleBox(CircleOf(ball), box), row.contact) << row.centre.x << "," << row.centre.y;
        if (!row.contact) continue;
        const Contact& contact = StepContacts().back();
        EXPECT_NEAR(contact.penetration, 0.5f, 1e-4f);
        EXPECT_NEAR(contact.normal.x, row.normal.x, 1e-6f);
        EXPECT_NEAR(contact.normal.y, row.normal.y, 1e-6f);
        EXPECT_TRUE(box.m_hit);
        EXPECT_TRUE(Lists(block.m_solidContacts, static_cast<Shape*>(&CircleOf(ball))));
    }
    // A box turned by 45 degrees: the circle meets its corner.
    box.m_angle = 45.0f;
    StepContacts().clear();
    PlainBody& ball = AddCircleBody(0, 18, 5, 1);
    ASSERT_TRUE(CollideCircleBox(CircleOf(ball), box));
    EXPECT_NEAR(StepContacts().back().penetration, 5.0f - (18.0f - 14.142136f), 1e-3f);
}

TEST_F(CollisionTest, CirclePolygonSkipsBackFacingEdges) {
    PlainBody& land = AddBody();
    auto& polygon = static_cast<PolygonShape&>(*land.AddShape(ShapeKind::Polygon));
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(0, 100, 0), Vector3(100, 100, 0), Vector3(100, 0, 0)}) {
        polygon.AddPoint(p);
    }
    polygon.Close(true);
    land.ComputeBoundingRadius();

    PlainBody& above = AddCircleBody(50, 103, 5, 1);
    ASSERT_TRUE(CollideCirclePolygon(polygon, CircleOf(above)));
    EXPECT_NEAR(StepContacts().back().penetration, 2.0f, 1e-4f);
    EXPECT_TRUE(StepContacts().back().normal == Vector3(0, 1, 0));
    EXPECT_TRUE(Lists(land.m_solidContacts, static_cast<Shape*>(&CircleOf(above))));
    EXPECT_EQ(polygon.m_edges[1].m_owner, &land);

    // Just inside the top edge, the edge's back faces the circle.
    StepContacts().clear();
    PlainBody& inside = AddCircleBody(50, 97, 5, 1);
    EXPECT_FALSE(CollideCirclePolygon(polygon, CircleOf(inside)));
    EXPECT_TRUE(StepContacts().empty());
}

TEST_F(CollisionTest, SensorOverlapsAndKeepingTests) {
    CircleShape s, t;
    s.m_radius = 5;
    t.m_radius = 5;
    t.m_position = Vector4(9.9f, 0, 0, 0);
    EXPECT_TRUE(OverlapCircles(s, t));
    t.m_position.x = 10.0f;
    EXPECT_FALSE(OverlapCircles(s, t));

    LineShape line(Vector3(-50, 0, 0), Vector3(50, 0, 0));
    s.m_position = Vector4(0, 4, 0, 0);
    EXPECT_TRUE(OverlapCircleLine(line, s));
    s.m_position.y = 6;
    EXPECT_FALSE(OverlapCircleLine(line, s));
    EXPECT_TRUE(CircleNearLine(line, Vector4(0, 6, 0, 0), 7.0f));

    BoxShape box;
    box.m_halfWidth = 10;
    box.m_halfHeight = 2;
    s.m_position = Vector4(14, 0, 0, 0);
    EXPECT_TRUE(OverlapCircleBox(s, box));
    s.m_position = Vector4(16, 0, 0, 0);
    EXPECT_FALSE(OverlapCircleBox(s, box));
    EXPECT_TRUE(PointNearBox(box, 7.0f, Vector3(16, 0, 0)));
    EXPECT_TRUE(CircleNearCircle(t, 1.0f, Vector3(15.9f, 0, 0)));
    EXPECT_FALSE(CircleNearCircle(t, 1.0f, Vector3(16.1f, 0, 0)));
}

TEST(GeometryTest, SmallTestsTable) {
    EXPECT_TRUE(PointInOrientedBox(Vector4(11, 0, 0, 0), 1.0f, Vector4(), 10, 2, 0));
    EXPECT_FALSE(PointInOrientedBox(Vector4(11.5f, 0, 0, 0), 1.0f, Vector4(), 10, 2, 0));
    EXPECT_TRUE(PointInOrientedBoxXZ(Vector4(0, 99, 9, 0), 0.0f, Vector4(), 1, 10, 0));
    EXPECT_TRUE(PointInOrientedBoxYZ(Vector4(99, 0, 9, 0), 0.0f, Vector4(), 1, 10, 0));
    EXPECT_TRUE(CircleOverlapsOrientedBox(5, 10, 2, 0, Vector4(14, 0, 0, 0), 0, 0));
    EXPECT_TRUE(CirclesOverlap(5, 5, Vector4(9.9f, 0, 0, 0), Vector3()));
    EXPECT_FALSE(CirclesOverlap(5, 5, Vector4(10, 0, 0, 0), Vector3()));
    EXPECT_TRUE(RectsOverlap(5, 5, 5, 5, 0, 0, 10, 10));
    EXPECT_FALSE(RectsOverlap(5, 5, 5, 5, 0, 0, 10.5f, 0));

    float t = -7.0f;
    Vector3 point;
    ASSERT_TRUE(IntersectSegmentPlane(t, point, Vector3(0, 0, 10), Vector3(0, 0, -10), Vector3(), Vector3(0, 0, 1)));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_TRUE(point == Vector3(0, 0, 0));
    // Parallel to the plane: no point, no division by zero.
    t = -7.0f;
    EXPECT_FALSE(IntersectSegmentPlane(t, point, Vector3(0, 0, 10), Vector3(5, 0, 10), Vector3(), Vector3(0, 0, 1)));
    EXPECT_FLOAT_EQ(t, -7.0f);
}
