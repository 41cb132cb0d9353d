#include "physics/Collision.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "PhysicsTestSupport.h"
#include "physics/BoxShape.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"

namespace {

CircleShape Circle(float x, float y, float radius) {
    CircleShape circle;
    circle.m_position = Vector4(x, y, 0, 0);
    circle.m_radius = radius;
    return circle;
}

bool Near(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

}  // namespace

// The pure tests need no bodies and no engine: shapes alone answer.
TEST(NarrowPhase, CircleCircleTable) {
    struct Row {
        float distance;
        bool contact;
        float penetration;
    };
    const Row rows[] = {{10.0f, false, 0.0f}, {9.9f, true, 0.1f}, {6.0f, true, 4.0f}, {0.0f, true, 5.0f}};
    for (const Row& row : rows) {
        CircleShape a = Circle(row.distance, 0, 5);
        CircleShape b = Circle(0, 0, 5);
        a.m_restitution = 0.25f;
        b.m_friction = 0.5f;
        auto contact = CircleCircleContact(a, b);
        ASSERT_EQ(contact.has_value(), row.contact) << row.distance;
        if (!row.contact) continue;
        EXPECT_NEAR(contact->penetration, row.penetration, 1e-4f);
        // Coincident centres push along +x.
        EXPECT_TRUE(contact->normal == Vector3(1, 0, 0));
        EXPECT_EQ(contact->restitution, 0.25f);
        EXPECT_EQ(contact->friction, 0.5f);
        EXPECT_EQ(contact->bodyA, nullptr);
        EXPECT_EQ(contact->bodyB, nullptr);
        // Nothing is marked: recording is the collision pass's part.
        EXPECT_FALSE(a.m_hit || b.m_hit);
    }
}

TEST(NarrowPhase, CircleLineTable) {
    LineShape line(Vector3(-50, 0, 0), Vector3(50, 0, 0));
    struct Row {
        Vector3 centre;
        bool contact;
        float penetration;
    };
    const Row rows[] = {
        {{0, 6, 0}, false, 0.0f},   // 1 above the line
        {{0, 4, 0}, true, 1.0f},    // 1 into it
        {{0, -4, 0}, true, 9.0f},   // past the middle: still pushed up
        {{60, 4, 0}, false, 0.0f},  // beyond the end
        {{-60, 4, 0}, false, 0.0f}, // before the beginning
    };
    for (const Row& row : rows) {
        CircleShape ball = Circle(row.centre.x, row.centre.y, 5);
        auto contact = CircleLineContact(ball, line);
        ASSERT_EQ(contact.has_value(), row.contact) << row.centre.x << "," << row.centre.y;
        if (!row.contact) continue;
        EXPECT_NEAR(contact->penetration, row.penetration, 1e-4f);
        EXPECT_TRUE(contact->normal == Vector3(0, 1, 0));
        EXPECT_EQ(contact->bodyB, nullptr);
        EXPECT_FALSE(ball.m_hit || line.m_hit);
    }
}

TEST(NarrowPhase, CircleBoxTable) {
    BoxShape box;
    box.m_halfWidth = 10;
    box.m_halfHeight = 10;
    struct Row {
        float angle;
        Vector3 centre;
        bool contact;
        float penetration;
        Vector3 normal;
    };
    const Row rows[] = {
        {0, {0, 0, 0}, false, 0, {}},  // centre inside: no outside point to push toward
        {0, {0, 14.5f, 0}, true, 0.5f, {0, 1, 0}},
        {0, {-14.5f, 0, 0}, true, 0.5f, {-1, 0, 0}},
        {0, {0, 16, 0}, false, 0, {}},
        // Turned by 45 degrees: the circle meets its corner.
        {45, {0, 18, 0}, true, 5.0f - (18.0f - 14.142136f), {0, 1, 0}},
    };
    for (const Row& row : rows) {
        box.m_angle = row.angle;
        CircleShape ball = Circle(row.centre.x, row.centre.y, 5);
        auto contact = CircleBoxContact(ball, box);
        ASSERT_EQ(contact.has_value(), row.contact) << row.centre.x << "," << row.centre.y;
        if (!row.contact) continue;
        EXPECT_NEAR(contact->penetration, row.penetration, 1e-3f);
        EXPECT_TRUE(Near(contact->normal, row.normal));
        EXPECT_FALSE(box.m_hit);
    }
}

TEST(NarrowPhase, CirclePolygonTakesTheFirstFacingEdge) {
    PolygonShape polygon;
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(0, 100, 0), Vector3(100, 100, 0), Vector3(100, 0, 0)}) {
        polygon.AddPoint(p);
    }
    polygon.Close(true);
    struct Row {
        Vector3 centre;
        bool contact;
        float penetration;
        Vector3 normal;
    };
    const Row rows[] = {
        {{50, 103, 0}, true, 2.0f, {0, 1, 0}},
        {{-3, 50, 0}, true, 2.0f, {-1, 0, 0}},
        {{50, 120, 0}, false, 0, {}},
    };
    for (const Row& row : rows) {
        CircleShape ball = Circle(row.centre.x, row.centre.y, 5);
        auto found = CirclePolygonContact(polygon, ball);
        ASSERT_EQ(found.has_value(), row.contact) << row.centre.x << "," << row.centre.y;
        if (!row.contact) continue;
        EXPECT_NEAR(found->contact.penetration, row.penetration, 1e-4f);
        EXPECT_TRUE(Near(found->contact.normal, row.normal));
        ASSERT_NE(found->edge, nullptr);
        EXPECT_TRUE(found->edge->m_normal == found->contact.normal);
    }

    // A slab thinner than the circle, its bottom edge first: that edge's back
    // faces a circle above, which overlaps it, and must not pull the circle
    // down through the slab.
    PolygonShape slab;
    for (Vector3 p : {Vector3(100, 0, 0), Vector3(0, 0, 0), Vector3(0, 2, 0), Vector3(100, 2, 0)}) slab.AddPoint(p);
    slab.Close(true);
    auto onTop = CirclePolygonContact(slab, Circle(50, 4, 5));
    ASSERT_TRUE(onTop.has_value());
    EXPECT_TRUE(Near(onTop->contact.normal, Vector3(0, 1, 0)));
    EXPECT_NEAR(onTop->contact.penetration, 3.0f, 1e-4f);
}

// A centre that something pushed through an edge lies behind every edge near
// it; it is pushed back out through the edge nearest to it, as far as a circle
// resting on that edge would be. A centre outside is never taken for one
// inside, even where an edge's line passes over it (beside a step).
TEST(NarrowPhase, ACentreInsideAPolygonIsPushedOutThroughTheNearestEdge) {
    auto outline = [](std::initializer_list<Vector3> points) {
        PolygonShape polygon;
        for (Vector3 p : points) polygon.AddPoint(p);
        polygon.Close(true);
        return polygon;
    };
    PolygonShape square = outline({{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}});
    // An upper level (top y = 0) with a step down at x = 100 to a lower one
    // (top y = -50).
    PolygonShape step = outline({{0, -200, 0}, {0, 0, 0}, {100, 0, 0}, {100, -50, 0}, {300, -50, 0}, {300, -200, 0}});
    struct Row {
        PolygonShape* polygon;
        Vector3 centre;
        bool contact;
        float penetration;
        Vector3 normal;
    };
    const Row rows[] = {
        {&square, {50, 97, 0}, true, 8.0f, {0, 1, 0}},
        {&square, {4, 50, 0}, true, 9.0f, {-1, 0, 0}},
        {&square, {50, 40, 0}, true, 45.0f, {0, -1, 0}},
        {&step, {98, -10, 0}, true, 7.0f, {1, 0, 0}},
        {&step, {150, -52, 0}, true, 7.0f, {0, 1, 0}},
        // Outside, over the lower level: 10 under the upper top's line.
        {&step, {120, -10, 0}, false, 0, {}},
        {&square, {50, 200, 0}, false, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.centre.x << "," << row.centre.y);
        auto found = CirclePolygonContact(*row.polygon, Circle(row.centre.x, row.centre.y, 5));
        ASSERT_EQ(found.has_value(), row.contact);
        if (!row.contact) continue;
        EXPECT_NEAR(found->contact.penetration, row.penetration, 1e-4f);
        EXPECT_TRUE(Near(found->contact.normal, row.normal));
        ASSERT_NE(found->edge, nullptr);
        EXPECT_TRUE(found->edge->m_normal == found->contact.normal);
    }
    // An open outline has no inside.
    PolygonShape open;
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(0, 100, 0), Vector3(100, 100, 0), Vector3(100, 0, 0)}) {
        open.AddPoint(p);
    }
    EXPECT_FALSE(CirclePolygonContact(open, Circle(50, 50, 5)).has_value());
}

// What needs bodies: their groups, activity and motion, and what the
// collision pass records of a contact.
namespace {

class CollisionTest : public PhysicsFixture {
protected:
    CircleShape& CircleOf(PlainBody& body) { return static_cast<CircleShape&>(*body.m_shapes.front()); }
};

}  // namespace

TEST_F(CollisionTest, CircleCircleSkipsStaticAsBodyBAndSharedGroupsAndInactiveBodies) {
    PlainBody& a = AddCircleBody(5, 0, 5, 1);
    PlainBody& b = AddCircleBody(0, 0, 5, 1);
    auto moving = CircleCircleContact(CircleOf(a), CircleOf(b));
    ASSERT_TRUE(moving.has_value());
    EXPECT_EQ(moving->bodyA, &a);
    EXPECT_EQ(moving->bodyB, &b);
    b.m_static = true;
    auto fixed = CircleCircleContact(CircleOf(a), CircleOf(b));
    ASSERT_TRUE(fixed.has_value());
    EXPECT_EQ(fixed->bodyB, nullptr);

    a.IgnoreCollisionWith(&b);
    EXPECT_FALSE(CircleCircleContact(CircleOf(a), CircleOf(b)).has_value());
    a.ClearNoCollideGroups();
    a.SetActive(false);
    EXPECT_FALSE(CircleCircleContact(CircleOf(a), CircleOf(b)).has_value());
}

// Two free circles a hair apart still touch, without depth; the touch shows
// in their contact lists only while they close on each other, and masses
// held by rods keep the strict test.
TEST_F(CollisionTest, FreeCirclesAHairApartTouchWithoutDepth) {
    struct Row {
        const char* what;
        float gap;
        float closing;
        bool held;
        bool contact;
        bool felt;
    };
    const Row rows[] = {
        {"a hair apart, still", 0.02f, 0.0f, false, true, false},
        {"a hair apart, closing", 0.02f, 1.0f, false, true, true},
        {"a hair apart, held by a rod", 0.02f, 1.0f, true, false, false},
        {"out of touch", 0.06f, 1.0f, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PlainBody& a = AddCircleBody(10.0f + row.gap, 0, 5, 1);
        PlainBody& b = AddCircleBody(0, 0, 5, 1);
        a.m_velocity = Vector3(-row.closing, 0, 0);
        if (row.held) a.m_rodPartners = {&b};
        auto contact = CircleCircleContact(CircleOf(a), CircleOf(b));
        a.m_rodPartners.clear();
        ASSERT_EQ(contact.has_value(), row.contact);
        if (!row.contact) continue;
        EXPECT_EQ(contact->penetration, 0.0f);
        EXPECT_TRUE(Near(contact->normal, Vector3(1, 0, 0)));
        EXPECT_EQ(contact->felt, row.felt);
    }
}

TEST_F(CollisionTest, CircleLineLooksOneStepAhead) {
    PlainBody& ground = AddBody();
    auto& line = static_cast<LineShape&>(*ground.AddShape(ShapeKind::Line));
    line.SetEndPoints(Vector3(-50, 0, 0), Vector3(50, 0, 0));
    PlainBody& ball = AddCircleBody(0, 6, 5, 1);

    // At rest, 1 unit above the line: no contact.
    EXPECT_FALSE(CircleLineContact(CircleOf(ball), line).has_value());
    // Falling at 100: the predicted centre is 4.4 above, one step early.
    ball.m_velocity = Vector3(0, -100, 0);
    auto contact = CircleLineContact(CircleOf(ball), line);
    ASSERT_TRUE(contact.has_value());
    EXPECT_NEAR(contact->penetration, 0.6f, 1e-4f);
    EXPECT_EQ(contact->bodyA, &ball);
    EXPECT_EQ(contact->bodyB, nullptr);

    ball.IgnoreCollisionWith(&ground);
    EXPECT_FALSE(CircleLineContact(CircleOf(ball), line).has_value());
}

// The collision pass records each contact once and marks the parties as the
// kind of contact asks: both circles, only the mover for a line, and the box
// without its contact normal.
TEST_F(CollisionTest, TheCollisionPassRecordsContactsAndMarksTheParties) {
    PlainBody& a = AddCircleBody(5, 200, 5, 1);
    PlainBody& b = AddCircleBody(0, 200, 5, 1);
    PlainBody& ground = AddBody();
    ground.m_static = true;
    ground.SetSize(60, 2, 1);
    auto& line = static_cast<LineShape&>(*ground.AddShape(ShapeKind::Line));
    line.SetEndPoints(Vector3(-50, 0, 0), Vector3(50, 0, 0));
    ground.Init();
    PlainBody& ball = AddCircleBody(0, 4, 5, 1);
    PlainBody& block = AddBody();
    block.m_static = true;
    block.SetPosition(300, 0, 0, 0);
    block.SetSize(10, 10, 1);
    auto& box = static_cast<BoxShape&>(*block.AddShape(ShapeKind::Box));
    box.m_halfWidth = 10;
    box.m_halfHeight = 10;
    box.SetPosition(block.m_position);
    block.Init();
    PlainBody& onBox = AddCircleBody(300, 14.5f, 5, 1);

    physics.Collide(0.0f);
    EXPECT_EQ(physics.LastContactCount(), 3u);
    EXPECT_TRUE(physics.StepContacts().empty()) << "the resolver empties the list";

    EXPECT_TRUE(a.m_touched && b.m_touched && CircleOf(a).m_hit && CircleOf(b).m_hit);
    EXPECT_EQ(a.m_solidContacts, std::vector<Shape*>{&CircleOf(b)});
    EXPECT_EQ(b.m_solidContacts, std::vector<Shape*>{&CircleOf(a)});
    EXPECT_TRUE(a.m_contactNormal == Vector3(1, 0, 0));
    EXPECT_TRUE(b.m_contactNormal == Vector3(-1, 0, 0));

    EXPECT_TRUE(ball.m_touched && CircleOf(ball).m_hit);
    EXPECT_TRUE(CircleOf(ball).m_contactNormal == Vector3(0, 1, 0));
    EXPECT_EQ(ball.m_solidContacts, std::vector<Shape*>{&line});
    EXPECT_TRUE(ground.m_solidContacts.empty());
    EXPECT_FALSE(line.m_hit);

    EXPECT_TRUE(onBox.m_touched && box.m_hit && block.m_touched);
    EXPECT_EQ(onBox.m_solidContacts, std::vector<Shape*>{&box});
    EXPECT_TRUE(Lists(block.m_solidContacts, static_cast<Shape*>(&CircleOf(onBox))));
    EXPECT_TRUE(block.m_contactNormal == Vector3());
}

TEST_F(CollisionTest, APolygonContactListsTheEdgeAndItsBody) {
    PlainBody& land = AddBody();
    land.m_static = true;
    auto& polygon = static_cast<PolygonShape&>(*land.AddShape(ShapeKind::Polygon));
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(0, 100, 0), Vector3(100, 100, 0), Vector3(100, 0, 0)}) {
        polygon.AddPoint(p);
    }
    polygon.Close(true);
    land.ComputeBoundingRadius();
    land.Init();
    PlainBody& above = AddCircleBody(50, 103, 5, 1);

    physics.Collide(0.0f);
    EXPECT_EQ(physics.LastContactCount(), 1u);
    EXPECT_TRUE(Lists(land.m_solidContacts, static_cast<Shape*>(&CircleOf(above))));
    ASSERT_EQ(above.m_solidContacts.size(), 1u);
    EXPECT_EQ(above.m_solidContacts.front(), &polygon.m_edges[1]);
    EXPECT_EQ(polygon.m_edges[1].m_owner, &land);
}

// A ball resting on a land is pushed below the land's top by a solid body
// put down beside it; the land must push the ball back out on to its top,
// where it rests beside that body in contact with the top edge.
TEST_F(CollisionTest, ABallPushedIntoALandByABodyBesideItIsPushedBackOnToTheTop) {
    PlainBody& land = AddBody();
    land.m_static = true;
    auto& polygon = static_cast<PolygonShape&>(*land.AddShape(ShapeKind::Polygon));
    for (Vector3 p : {Vector3(-200, -100, 0), Vector3(-200, 0, 0), Vector3(200, 0, 0), Vector3(200, -100, 0)}) {
        polygon.AddPoint(p);
    }
    polygon.Close(true);
    land.ComputeBoundingRadius();
    land.Init();
    const LineShape* top = &polygon.m_edges[1];
    ASSERT_TRUE(top->m_normal == Vector3(0, 1, 0));

    PlainBody& ball = AddCircleBody(0, 5, 5, 1);
    Step(30);
    ASSERT_NEAR(ball.m_position.y, 5.0f, 0.5f) << "rests on the top";

    // A solid body that cannot move is put down beside and over the ball,
    // as a pod standing on the ground is: it pushes the ball aside and below
    // the top, and the ball then lies beside it.
    PlainBody& pusher = AddCircleBody(2, 300, 20, 0);
    pusher.m_static = true;
    pusher.RemoveGravity();
    pusher.SetPosition(2, 17, 0, 0);
    for (int step = 0; step < 5 && ball.m_position.y > -3.0f; ++step) Step(1);
    ASSERT_LT(ball.m_position.y, -3.0f) << "the centre was pushed into the land";
    Step(60);

    EXPECT_NEAR(ball.m_position.y, 5.0f, 0.5f) << "back on the top";
    Vector3 apart = ball.m_position.Xyz() - pusher.m_position.Xyz();
    EXPECT_GT(apart.Length(), 24.5f) << "beside the pusher, not in it";
    // The kept contact list can name the top while the ball sinks through
    // it; the touched byte is set only by a contact found this step.
    EXPECT_TRUE(ball.m_touched);
    EXPECT_TRUE(Lists(ball.m_solidContacts, static_cast<const Shape*>(top)));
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
