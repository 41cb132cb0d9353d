/*
 * Checks how a rigid body moves, turns, collides, resizes, resets and copies itself, mostly
 * against numbers worked out by hand. Each test takes its bodies from the fixture, sets their
 * public fields directly, makes the call and reads the fields back. AddCircleBody takes x, y,
 * radius and inverse mass, then optional flags and a z. The motion tests call Integrate on the
 * body itself rather than run a whole physics step, so the result depends on that body's own
 * fields and the time given.
 */
#include "physics/RigidBody.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "physics/BoxShape.h"
#include "physics/LineShape.h"

namespace {

class RigidBodyTest : public PhysicsFixture {};

}  // namespace

// The order inside Integrate is what counts here: the position moves by the velocity from before
// the step, and only then does the force change the velocity.
TEST_F(RigidBodyTest, FreeBodyOverTwoSteps) {
    PlainBody& body = AddBody(0);
    body.m_inverseMass = 2.0f;
    body.AddForce(0, -100, 0);
    body.Integrate(0.016f);
    EXPECT_FLOAT_EQ(body.m_position.y, 0.0f);
    // Force × inverse mass × time: -100 × 2 × 0.016 = -3.2. The position is still 0 because the
    // old velocity was 0.
    EXPECT_FLOAT_EQ(body.m_velocity.y, -3.2f);
    EXPECT_TRUE(body.m_force == Vector3());
    body.Integrate(0.016f);
    // The second step moves by the -3.2 of the first: -3.2 × 0.016 = -0.0512. With the force
    // cleared, nothing more is added to the velocity.
    EXPECT_FLOAT_EQ(body.m_position.y, -0.0512f);
    EXPECT_FLOAT_EQ(body.m_previousPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(body.m_previousVelocity.y, -3.2f);
}

TEST_F(RigidBodyTest, DampingAndImmovableBodies) {
    PlainBody& damped = AddBody(0);
    damped.m_damping = 0.5f;
    damped.m_velocity = Vector3(8, 0, 0);
    // Damping is a factor applied once per step, whatever the step's length: 8 halves to 4, 2 and
    // 1.
    for (float expected : {4.0f, 2.0f, 1.0f}) {
        damped.Integrate(0.016f);
        EXPECT_FLOAT_EQ(damped.m_velocity.x, expected);
    }

    // A force cannot speed up this body, but velocity and acceleration set directly still count: x
    // moves 10 × 0.016 = 0.16 and y gains 100 × 0.016 = 1.6, with no inverse mass in the product.
    PlainBody& fixed = AddBody(0);
    fixed.AddForce(0, -1000, 0);
    fixed.Integrate(0.016f);
    EXPECT_TRUE(fixed.m_velocity == Vector3());
    fixed.m_velocity = Vector3(10, 0, 0);
    fixed.m_acceleration = Vector3(0, 100, 0);
    fixed.Integrate(0.016f);
    EXPECT_FLOAT_EQ(fixed.m_position.x, 0.16f);
    EXPECT_FLOAT_EQ(fixed.m_velocity.y, 1.6f);
}

// A skipped step must leave force and torque waiting, not clear them, so a push given while the
// body is held acts once it is released.
TEST_F(RigidBodyTest, FrozenOrDisabledBodiesKeepTheirAccumulators) {
    PlainBody& body = AddBody(0);
    body.m_inverseMass = 1.0f;
    body.SetFrozen(true);
    body.AddForce(0, 10, 0);
    body.m_torque = 2.0f;
    body.Integrate(0.016f);
    EXPECT_FLOAT_EQ(body.m_force.y, 10.0f);
    EXPECT_FLOAT_EQ(body.m_torque, 2.0f);
    body.SetFrozen(false);
    body.m_disabled = true;
    body.Integrate(0.016f);
    EXPECT_FLOAT_EQ(body.m_force.y, 10.0f);
    body.m_disabled = false;
    body.Integrate(0.016f);
    // The kept force acts for one step only, 10 × 1 × 0.016 = 0.16; the two skipped steps are not
    // made up for.
    EXPECT_FLOAT_EQ(body.m_velocity.y, 0.16f);
    EXPECT_TRUE(body.m_force == Vector3());
}

TEST_F(RigidBodyTest, TurningCarriesShapesAboutTheBody) {
    PlainBody& body = AddCircleBody(0, 0, 5, 1);
    auto* box = static_cast<BoxShape*>(body.AddShape(ShapeKind::Box));
    box->SetPosition(Vector4(10, 0, 0, 0));
    // Angles are in degrees: 90 per second over 0.016 s is 1.44. The box both turns by that angle
    // and circles the body at distance 10, while the circle at the centre stays put.
    body.m_angularVelocity = 90.0f;
    body.Integrate(0.016f);
    EXPECT_NEAR(body.m_angle, 1.44f, 1e-3f);
    EXPECT_NEAR(box->m_angle, 1.44f, 1e-4f);
    float radians = 1.44f * 3.14159265f / 180.0f;
    EXPECT_NEAR(box->m_position.x, 10.0f * std::cos(radians), 1e-4f);
    EXPECT_NEAR(box->m_position.y, 10.0f * std::sin(radians), 1e-4f);
    EXPECT_NEAR(body.m_shapes.front()->m_position.x, 0.0f, 1e-6f);
}

TEST_F(RigidBodyTest, PredictDirectionTurnsTheUpVector) {
    PlainBody& body = AddBody(0);
    // Chosen so that one step turns exactly 90 degrees, which takes up (0, 1) to (-1, 0),
    // counter-clockwise.
    body.m_angularVelocity = 90.0f / 0.016f;
    Vector4 predicted = body.PredictDirection(0.016f);
    EXPECT_NEAR(predicted.x, -1.0f, 1e-4f);
    EXPECT_NEAR(predicted.y, 0.0f, 1e-4f);
}

TEST_F(RigidBodyTest, SwitchBasisPlacesShapesOnlyForValidNewIndexes) {
    PlainBody& body = AddCircleBody(100, 0, 5, 1);
    for (int i = 0; i < 2; ++i) body.AddShape(ShapeKind::Circle)->SetPosition(body.m_position);
    body.AddBasis();
    body.AddBasis();
    // One entry per shape, in shape order. The second and third numbers are the x and y offsets
    // from the body at (100, 0), giving x = 90, y = 10 and x = 110.
    body.m_bases[1] = {{0, -10, 0, 0}, {0, 0, 10, 0}, {0, 10, 0, 0}};
    body.SwitchBasis(1);
    EXPECT_EQ(body.m_currentBasis, 1);
    EXPECT_NEAR(body.m_shapes[0]->m_position.x, 90.0f, 1e-4f);
    EXPECT_NEAR(body.m_shapes[1]->m_position.y, 10.0f, 1e-4f);
    EXPECT_NEAR(body.m_shapes[2]->m_position.x, 110.0f, 1e-4f);

    // The nudge to 91 shows whether shapes are placed again. Switching to the current basis must
    // not undo it, and index 2, past the two bases added, must change neither the shapes nor the
    // current index.
    body.m_shapes[0]->Move(1, 0, 0);
    body.SwitchBasis(1);
    body.SwitchBasis(2);
    EXPECT_NEAR(body.m_shapes[0]->m_position.x, 91.0f, 1e-4f);
    EXPECT_EQ(body.m_currentBasis, 1);

    // Removing a shape drops its entry from the current basis only.
    body.RemoveShapeAt(0);
    EXPECT_EQ(body.m_bases[1].size(), 2u);
    EXPECT_TRUE(body.m_bases[0].empty());
}

TEST_F(RigidBodyTest, RemoveAllShapesGivesEveryShapeBack) {
    int removals = 0;
    struct Counter {
        int* count;
        static void OnMessage(void* self, Message& message) {
            if (message.id == MsgRemoveShape) ++*static_cast<Counter*>(self)->count;
        }
    } counter{&removals};
    // The bus is given the address of a local, so the counter must be unsubscribed before the test
    // ends.
    engine.Bus().Subscribe(&counter, &Counter::OnMessage);
    PlainBody& body = AddBody();
    for (int kind : {ShapeKind::Circle, ShapeKind::Polygon, ShapeKind::Curve}) body.AddShape(kind);
    // Taken after the three shapes are added, so the pool must grow by exactly three when they are
    // returned.
    std::size_t freeBefore = physics.ShapePool().FreeCount();
    body.RemoveAllShapes();
    engine.Bus().Unsubscribe(&counter);
    EXPECT_EQ(removals, 3);
    EXPECT_TRUE(body.m_shapes.empty());
    EXPECT_EQ(physics.ShapePool().FreeCount(), freeBefore + 3);
}

// In x and y all these circles overlap: centres are at most 3 apart and the radii add up to 10.
// Only flags and depth can decide the outcome.
TEST_F(RigidBodyTest, CollidesPairsSolidsOrSensorsAtOneDepth) {
    PlainBody& solid = AddCircleBody(0, 0, 5, 1, ObjectFlags::Solid, 0.0f);
    PlainBody& sensor = AddCircleBody(3, 0, 5, 1, ObjectFlags::Sensor, -500.0f);
    PlainBody& other = AddCircleBody(3, 0, 5, 1, ObjectFlags::Solid, -500.0f);
    EXPECT_FALSE(solid.Collides(sensor));
    EXPECT_FLOAT_EQ(sensor.m_position.z, -500.0f);
    // Far apart in z, but the test is made at the caller's depth.
    EXPECT_TRUE(solid.Collides(other));
    EXPECT_FLOAT_EQ(other.m_position.z, -500.0f);
    // A hit between solids records the caller's shape in the other body's candidate list; the
    // sensor pair below hits too but records nothing.
    EXPECT_EQ(other.m_candidateShapes, std::vector<Shape*>{solid.m_shapes.front()});
    PlainBody& sensor2 = AddCircleBody(1, 0, 5, 1, ObjectFlags::Sensor);
    EXPECT_TRUE(sensor2.Collides(sensor));
    EXPECT_TRUE(sensor.m_candidateShapes.empty());
}

TEST_F(RigidBodyTest, GrowMovesAndResizesShapesByTheirShare) {
    PlainBody& body = AddCircleBody(0, 0, 5, 1);
    body.Grow(2, 0, 0);
    // Grow adds its amount on both sides: 10 + 2 × 2 = 14. The radius follows the same ratio, 5 ×
    // 14 / 10 = 7.
    EXPECT_FLOAT_EQ(body.GetWidth(), 14.0f);
    auto& circle = static_cast<CircleShape&>(*body.m_shapes.front());
    EXPECT_FLOAT_EQ(circle.m_radius, 7.0f);
    EXPECT_TRUE(circle.m_position == Vector4());
    EXPECT_NEAR(body.m_boundingCircle.radius, 7.0f + 14.0f / 3.0f, 1e-4f);

    // A shape at the edge stays at the edge.
    auto* box = static_cast<BoxShape*>(body.AddShape(ShapeKind::Box));
    box->SetPosition(Vector4(7, 0, 0, 0));
    // Offsets scale with the width as well: 7 × 20 / 14 = 10, again half the width.
    body.SetWidth(20.0f);
    EXPECT_NEAR(box->m_position.x, 10.0f, 1e-4f);

    // A body of zero size resizes nothing by an infinite share.
    PlainBody& flat = AddCircleBody(0, 0, 5, 1);
    flat.SetSize(0, 0, 0);
    flat.Grow(1, 1, 1);
    EXPECT_TRUE(std::isfinite(static_cast<CircleShape&>(*flat.m_shapes.front()).m_radius));
}

TEST_F(RigidBodyTest, ResetEmptiesContactListsAndKeepsMotion) {
    PlainBody& body = AddCircleBody(0, 0, 5, 1);
    PlainBody& other = AddCircleBody(0, 0, 5, 1);
    body.m_velocity = Vector3(1, 2, 3);
    body.AddSolidContact(other.m_shapes.front());
    body.AddSensorContact(other.m_shapes.front());
    body.m_candidateShapes.push_back(other.m_shapes.front());
    body.m_contactNormal = Vector3(0, 1, 0);
    body.Reset();
    EXPECT_TRUE(body.m_solidContacts.empty() && body.m_sensorContacts.empty() && body.m_candidateShapes.empty());
    EXPECT_TRUE(body.m_velocity == Vector3(1, 2, 3));
    EXPECT_TRUE(body.m_contactNormal == Vector3());
    EXPECT_FALSE(body.m_inSensorContact);
    EXPECT_FLOAT_EQ(body.GetSpeed(), std::sqrt(14.0f));
}

TEST_F(RigidBodyTest, CopyToCopiesShapesInverseMassAndRestitution) {
    PlainBody& body = AddCircleBody(10, 20, 5, 3);
    body.SetRestitution(0.7f);
    body.SetFriction(0.4f);
    PlainBody& clone = AddBody();
    body.CopyTo(&clone);
    EXPECT_FLOAT_EQ(clone.m_inverseMass, 3.0f);
    ASSERT_EQ(clone.m_shapes.size(), 1u);
    auto& circle = static_cast<CircleShape&>(*clone.m_shapes.front());
    EXPECT_FLOAT_EQ(circle.m_radius, 5.0f);
    EXPECT_FLOAT_EQ(circle.m_position.y, 20.0f);
    EXPECT_FLOAT_EQ(circle.m_restitution, 0.7f);
    // Friction is not carried over: the source was given 0.4, yet the copied circle has 0.
    EXPECT_FLOAT_EQ(circle.m_friction, 0.0f);
}

// A bad component rejects the whole call, so the valid zeros beside it are not stored either.
TEST_F(RigidBodyTest, SetVelocityRefusesNumbersThatAreNotFinite) {
    PlainBody& body = AddBody();
    body.SetVelocity(1, 2, 3);
    body.SetVelocity(NAN, 0, 0);
    body.SetVelocity(0, INFINITY, 0);
    EXPECT_TRUE(body.m_velocity == Vector3(1, 2, 3));
}

// A shape that is not a number anywhere makes the body's state not finite,
// whichever kind the shape is; a finite body of finite shapes is finite.
TEST_F(RigidBodyTest, ABodyIsFiniteOnlyWhileEveryShapeIs) {
    struct Case {
        int32_t kind;
        int coordinate;  // -1: none spoiled
        float value;
    };
    const Case cases[] = {
        {ShapeKind::Circle, -1, 0.0f}, {ShapeKind::Circle, 0, NAN},     {ShapeKind::Circle, 2, -INFINITY},
        {ShapeKind::Line, -1, 0.0f},   {ShapeKind::Line, 1, INFINITY}, {ShapeKind::Box, 1, NAN},
    };
    for (const Case& c : cases) {
        PlainBody& body = AddCircleBody(3.0f, 4.0f, 2.0f, 1.0f);
        // Circle rows spoil the circle the body already has; the other kinds are added as a second
        // shape beside a finite one.
        Shape* shape = c.kind == ShapeKind::Circle ? body.m_shapes.front() : body.AddShape(c.kind);
        if (c.kind == ShapeKind::Line) {
            Vector3 end(5.0f, 4.0f, 0.0f);
            if (c.coordinate >= 0) (&end.x)[c.coordinate] = c.value;
            static_cast<LineShape*>(shape)->SetEndPoints(Vector3(1.0f, 4.0f, 0.0f), end);
        } else if (c.coordinate >= 0) {
            (&shape->m_position.x)[c.coordinate] = c.value;
        }
        EXPECT_EQ(body.HasFiniteState(), c.coordinate < 0) << "kind " << c.kind << ", coordinate " << c.coordinate;
    }
}
