/*
 * Tests the whole physics step through the world it keeps: bodies, collision list, step objects,
 * constraints and force generators. Bodies enter by announcement and leave on death, and most
 * other requests travel over the engine's bus. A step gathers forces, moves bodies, updates step
 * objects and then collides, and several tests interfere in the middle of that order. The rest
 * check resting contact, depth, pausing and recovery from broken numbers, often with gravity set
 * to zero so that only the effect under test can move a body.
 */
#include "physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>

#include "PhysicsTestSupport.h"
#include "physics/BoxShape.h"
#include "physics/Collision.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"
#include "physics/Rod.h"
#include "physics/RodConstraint.h"
#include "objects/ObjectType.h"

namespace {

class PhysicsTest : public PhysicsFixture {
protected:
    // A static ground line from x = -half to +half at height y.
    PlainBody& AddGround(float half, float y = 0.0f) {
        // The body is marked static and its line given end points before Init, so that Init finds
        // the finished shape.
        PlainBody& ground = AddBody();
        ground.m_static = true;
        ground.SetSize(half, 1, 1);
        auto& line = static_cast<LineShape&>(*ground.AddShape(ShapeKind::Line));
        line.SetEndPoints(Vector3(-half, y, 0), Vector3(half, y, 0));
        ground.Init();
        return ground;
    }

    // Pausing goes over the bus, the way Physics is told of it, and not by a direct call.
    void SetPaused(bool paused) {
        auto message = MakeMessage<MsgSetPaused>();
        message.on = paused ? 1 : 0;
        engine.Bus().Broadcast(message);
    }
};

// A doll-like step object that kills a body from its update, in the middle of
// the step.
class KillerStepObject : public Object {
public:
    // The Doll type is what gets a plain Object onto the list of step objects when it is
    // announced.
    explicit KillerStepObject(GameEngine& engine) : Object(engine) { m_type = ObjectType::Doll; }
    void Update(float) override {
        ++updates;
        if (victim != nullptr) victim->Kill();
        // Cleared after the first kill, so later updates only count and do not touch a body that
        // may be gone.
        victim = nullptr;
    }
    Object* victim = nullptr;
    int updates = 0;
};

// A body that kills another body whenever it is moved.
class KillingBody : public RigidBody {
public:
    explicit KillingBody(GameEngine& engine) : RigidBody(engine) { m_flags |= ObjectFlags::Solid; }
    // The body moves first and kills afterwards, so the kill lands while Physics is still walking
    // its list of bodies. The victim pointer stays set and is read on each later move, so it has
    // to be cleared before the victim goes away.
    void Translate(float dx, float dy, float dz) override {
        RigidBody::Translate(dx, dy, dz);
        if (victim != nullptr && !victim->IsDead()) victim->Kill();
    }
    RigidBody* victim = nullptr;
};

}  // namespace

TEST_F(PhysicsTest, EveryUpdateAdvancesExactlyOneFixedStep) {
    PlainBody& reference = AddCircleBody(0, 100, 5, 1);
    // Placed 1000 away from the other body so that the two cannot touch.
    PlainBody& probe = AddCircleBody(1000, 100, 5, 1);
    for (float dt : {0.5f, 0.0f, -1.0f, 0.016f}) {
        physics.Update(dt);
        reference.Integrate(0.0f);  // keeps nothing but the comparison honest
    }
    // Four steps of 0.016 s under gravity -100.8 from rest.
    float v = 0.0f, y = 100.0f;
    for (int i = 0; i < 4; ++i) {
        // Position moves with the old velocity before gravity changes it, and swapping these lines
        // would give another result. After four steps v = -6.4512, and y has dropped by 9.6768 *
        // 0.016, to about 99.845.
        y += v * 0.016f;
        v += 0.016f * -100.8f;
    }
    EXPECT_NEAR(probe.m_position.y, y, 1e-4f);
    EXPECT_NEAR(probe.m_velocity.y, v, 1e-4f);
}

TEST_F(PhysicsTest, PauseFreezesTheWorldAndResumesFromTheSameState) {
    PlainBody& ball = AddCircleBody(0, 100, 5, 1);
    Step(3);
    // Added between steps, so the force is still waiting when the pause begins. Ten paused updates
    // must neither use it nor clear it.
    ball.AddForce(5, 0, 0);
    Vector4 position = ball.m_position;
    Vector3 velocity = ball.m_velocity;
    SetPaused(true);
    EXPECT_TRUE(physics.IsPaused());
    Step(10);
    EXPECT_TRUE(ball.m_position == position);
    EXPECT_TRUE(ball.m_velocity == velocity);
    EXPECT_FLOAT_EQ(ball.m_force.x, 5.0f);
    SetPaused(false);
    Step();
    EXPECT_LT(ball.m_position.y, position.y);
    // The first step after the pause uses up the force that waited, which shows it was kept and
    // not dropped.
    EXPECT_GT(ball.m_velocity.x, 0.0f);
}

// A body without the solid or sensor flag is not registered. One that is solid but marked not to
// collide is moved by Physics yet stays out of the collision list.
TEST_F(PhysicsTest, RegistrationFollowsTheFlags) {
    PlainBody& plain = AddBody(0);
    EXPECT_FALSE(Lists(physics.Bodies(), static_cast<RigidBody*>(&plain)));

    auto loner = std::make_unique<PlainBody>(engine, ObjectFlags::Solid);
    // Has to be set before the announcement, because that is when the lists are chosen.
    loner->m_noCollide = 1;
    Announce(*loner);
    EXPECT_TRUE(Lists(physics.Bodies(), static_cast<RigidBody*>(loner.get())));
    EXPECT_FALSE(Lists(physics.CollisionList(), static_cast<RigidBody*>(loner.get())));
    // Sent twice on purpose: the second request must not list the body again, or it would be
    // paired twice.
    for (int i = 0; i < 2; ++i) {
        auto collidable = MakeMessage<MsgSetCollidable>();
        collidable.body = loner.get();
        collidable.on = 1;
        engine.Bus().Broadcast(collidable);
    }
    EXPECT_EQ(physics.CollisionList().Size(), 1u);
    loner->Kill();
    EXPECT_EQ(physics.CollisionList().Size(), 0u);

    KillerStepObject doll(engine);
    Announce(doll);
    EXPECT_TRUE(Lists(physics.StepObjects(), static_cast<Object*>(&doll)));
    Step();
    EXPECT_EQ(doll.updates, 1);
    doll.Kill();
    EXPECT_TRUE(physics.StepObjects().Empty());
}

TEST_F(PhysicsTest, ShapeAndGeneratorMessages) {
    PlainBody& body = AddBody();
    // An unknown kind gives null and leaves the body's shapes as they were.
    EXPECT_EQ(body.AddShape(5), nullptr);
    EXPECT_TRUE(body.m_shapes.empty());
    Shape* first = body.AddShape(ShapeKind::Circle);
    Shape* second = body.AddShape(ShapeKind::Box);
    Shape* third = body.AddShape(ShapeKind::Line);
    EXPECT_FLOAT_EQ(static_cast<BoxShape*>(second)->m_halfWidth, 1.0f);
    body.RemoveShapeAt(0);
    // Removal closes the gap and keeps the order of the remaining shapes.
    EXPECT_EQ(body.m_shapes, (std::vector<Shape*>{second, third}));
    // An index past the end is ignored.
    body.RemoveShapeAt(7);
    EXPECT_EQ(body.m_shapes.size(), 2u);
    // The freed element is handed out again.
    EXPECT_EQ(body.AddShape(ShapeKind::Curve), first);

    auto create = MakeMessage<MsgCreateGravityGenerator>();
    create.kind = 2;
    // Only a recognisable address to compare with. It points to a body, not a generator, and must
    // not be used as one.
    auto* marker = reinterpret_cast<ForceGenerator*>(&body);
    create.generator = marker;
    engine.Bus().Broadcast(create);
    // A kind the handler does not make leaves the message as it was sent, so the caller's pointer
    // survives.
    EXPECT_EQ(create.generator, marker);
    create.kind = 1;
    engine.Bus().Broadcast(create);
    ASSERT_NE(create.generator, marker);
    // The world's own gravity is kept apart and not counted here. The new generator starts with
    // zero gravity, so it pushes nothing until it is given a value.
    EXPECT_EQ(physics.Generators().Size(), 1u);
    EXPECT_TRUE(static_cast<GravityGenerator*>(create.generator)->m_gravity == Vector3());

    auto destroy = MakeMessage<MsgDestroyGravityGenerator>();
    destroy.generator = create.generator;
    engine.Bus().Broadcast(destroy);
    EXPECT_TRUE(physics.Generators().Empty());

    for (int expected : {1, 2}) {
        // Each call takes a new group number, even for the same pair, so the counter goes to 1 and
        // then 2.
        body.IgnoreCollisionWith(&body);
        EXPECT_EQ(physics.GroupCounter(), expected);
    }

    auto setGravity = MakeMessage<MsgSetGravity>();
    setGravity.x = 3;
    setGravity.y = -7;
    engine.Bus().Broadcast(setGravity);
    auto getGravity = MakeMessage<MsgGetGravity>();
    engine.Bus().Broadcast(getGravity);
    EXPECT_FLOAT_EQ(getGravity.x, 3.0f);
    EXPECT_FLOAT_EQ(getGravity.y, -7.0f);
}

// The same drop is made twice, with and without restitution, and only the first ball may bounce.
// Four hundred steps of 0.016 s give each 6.4 s to settle.
TEST_F(PhysicsTest, BallFallsBouncesAndComesToRestOnTheGround) {
    AddGround(100);
    for (float restitution : {0.5f, 0.0f}) {
        PlainBody& ball = AddCircleBody(0, 50, 5, 1);
        ball.SetRestitution(restitution);
        float lowest = 1e9f;
        bool bounced = false;
        int touches = 0;
        for (int i = 0; i < 400; ++i) {
            Step();
            lowest = std::min(lowest, ball.m_position.y);
            // The ball starts from rest and gravity only pulls it down, so an upward speed above 5
            // can come only from a bounce.
            if (ball.m_velocity.y > 5.0f) bounced = true;
            // Only the last ten steps are looked at, when the ball should have settled. A single
            // touch among them is enough, because a resting ball does not touch at every step.
            if (i >= 390 && ball.m_touched) ++touches;
        }
        EXPECT_EQ(bounced, restitution > 0.0f);
        // The radius is 5, so a centre above 4 means the ball never sank more than 1 into the
        // line.
        EXPECT_GT(lowest, 4.0f);
        // The line test looks one step ahead, so a resting ball hovers a
        // little above the line and touches it every few steps.
        EXPECT_GE(ball.m_position.y, 5.0f);
        EXPECT_LT(ball.m_position.y, 5.2f);
        EXPECT_GT(touches, 0);
        EXPECT_EQ(ball.m_solidContacts.size(), 1u);
        EXPECT_TRUE(ball.m_inSolidContact);
        // The ground has to be clear before the next ball is dropped at the same place.
        ball.Kill();
    }
}

// The circles overlap in x and y, so depth alone decides. The rule depends on order: a first body
// at -100 does not meet one at -300, but a first body at -300 does meet one at -100.
TEST_F(PhysicsTest, DepthRuleSkipsShapesInFrontOfTheOtherBody) {
    PlainBody& near = AddCircleBody(0, 0, 5, 1, ObjectFlags::Solid, -100.0f);
    PlainBody& far = AddCircleBody(2, 0, 5, 1, ObjectFlags::Solid, -300.0f);
    physics.Gravity().m_gravity = Vector3();
    Step();
    // The earlier body is the first party; its circle lies in front (larger z).
    EXPECT_FALSE(near.m_touched);
    EXPECT_FALSE(far.m_touched);
    EXPECT_FLOAT_EQ(near.m_position.z, -100.0f);

    // The depths are swapped and the pair placed 100 away, out of reach of the first two.
    PlainBody& a = AddCircleBody(100, 0, 5, 1, ObjectFlags::Solid, -300.0f);
    PlainBody& b = AddCircleBody(102, 0, 5, 1, ObjectFlags::Solid, -100.0f);
    Step();
    EXPECT_TRUE(a.m_touched && b.m_touched);
    // A contact pushes in the plane only; depth stays as it was set.
    EXPECT_FLOAT_EQ(a.m_position.z, -300.0f);
}

// The centres are 3 apart with radii of 5 each, a deep overlap. Sensors note it on both sides but
// make no contact for the resolver, so neither is pushed.
TEST_F(PhysicsTest, SensorsRecordEachOtherWithoutContacts) {
    physics.Gravity().m_gravity = Vector3();
    PlainBody& a = AddCircleBody(0, 0, 5, 1, ObjectFlags::Sensor);
    PlainBody& b = AddCircleBody(3, 0, 5, 1, ObjectFlags::Sensor);
    Step();
    EXPECT_EQ(physics.LastContactCount(), 0u);
    EXPECT_EQ(a.m_sensorContacts, std::vector<Shape*>{b.m_shapes.front()});
    EXPECT_EQ(b.m_sensorContacts, std::vector<Shape*>{a.m_shapes.front()});
    EXPECT_TRUE(a.m_inSensorContact && b.m_inSensorContact);
    EXPECT_FLOAT_EQ(a.m_position.x, 0.0f);

    // At 50 the circles are far apart, and the next step must drop the old entries instead of
    // adding to them.
    b.SetPosition(50, 0, 0, 0);
    Step();
    EXPECT_TRUE(a.m_sensorContacts.empty() && b.m_sensorContacts.empty());
    EXPECT_FALSE(a.m_inSensorContact);
}

TEST_F(PhysicsTest, HiddenBodiesKeepTheirListsAndCurvesNeverCollide) {
    physics.Gravity().m_gravity = Vector3();
    PlainBody& a = AddCircleBody(0, 0, 5, 1);
    PlainBody& b = AddCircleBody(8, 0, 5, 1);
    Step();
    ASSERT_EQ(a.m_solidContacts.size(), 1u);
    // A hidden body is left out of the collision pass, which is also where its contacts would be
    // refreshed. Its list and touched mark therefore keep their last state, although b is now 500
    // away.
    a.SetVisible(false);
    b.SetPosition(500, 0, 0, 0);
    Step();
    EXPECT_EQ(a.m_solidContacts.size(), 1u);
    EXPECT_TRUE(a.m_touched);

    PlainBody& tube = AddBody();
    auto& curve = static_cast<CurveShape&>(*tube.AddShape(ShapeKind::Curve));
    curve.AddSegment(BezierSegment(Vector3(-50, 0, 0), Vector3(-20, 0, 0), Vector3(20, 0, 0), Vector3(50, 0, 0)));
    curve.ComputeBounds(true);
    tube.SetSize(50, 50, 1);
    tube.Init();
    // Lies right on the middle of the curve and also over the hidden body a. Neither may touch it.
    PlainBody& ball = AddCircleBody(0, 0, 5, 1);
    tube.m_static = true;
    Step();
    EXPECT_FALSE(ball.m_touched);
}

TEST_F(PhysicsTest, KilledBodyNoLongerGetsAnyForce) {
    PlainBody& body = AddCircleBody(0, 0, 5, 1);
    auto create = MakeMessage<MsgCreateGravityGenerator>();
    create.kind = 1;
    engine.Bus().Broadcast(create);
    auto add = MakeMessage<MsgAddForceGenerator>();
    add.body = &body;
    add.generator = create.generator;
    engine.Bus().Broadcast(add);
    // Two pairs: the world's gravity, which the body already had, and the generator added here.
    // Death has to remove both.
    EXPECT_EQ(physics.Registry().Registrations().size(), 2u);
    body.Kill();
    EXPECT_TRUE(physics.Registry().Registrations().empty());
    Step();
    EXPECT_TRUE(body.m_velocity == Vector3());
}

// Death must clear the body out of lists held by others as well as its own, since anything left
// would point to a shape that has been given back.
TEST_F(PhysicsTest, KilledBodyLeavesEveryListWhateverItsFlags) {
    physics.Gravity().m_gravity = Vector3();
    PlainBody& a = AddCircleBody(0, 0, 5, 1, ObjectFlags::Solid | ObjectFlags::Sensor);
    PlainBody& b = AddCircleBody(8, 0, 5, 1, ObjectFlags::Solid | ObjectFlags::Sensor);
    Step();
    ASSERT_FALSE(b.m_solidContacts.empty());
    Shape* shapeOfA = a.m_shapes.front();
    // Put in by hand so that these two lists surely hold the dying body's shape.
    b.AddSensorContact(shapeOfA);
    b.m_candidateShapes.push_back(shapeOfA);

    Rod rod(engine);
    // The constraint is built by hand in the rod's own pool, because the rod is filled in here
    // without going through Attach. The fields below must be set before the rod is announced.
    RodConstraint& constraint = *new (rod.m_constraintPool.Allocate()) RodConstraint();
    constraint.Init(&a, &b, &a.m_rodAnchor, &b.m_rodAnchor, 0.0f);
    rod.m_constraint = &constraint;
    rod.m_bodyA = &a;
    rod.m_bodyB = &b;
    auto addRod = MakeMessage<MsgAddRod>();
    addRod.rod = &rod;
    engine.Bus().Broadcast(addRod);
    ASSERT_EQ(physics.Constraints().size(), 1u);

    // The flags change before the death; the body must still go everywhere.
    a.SetFlag(ObjectFlags::Solid | ObjectFlags::Sensor, false);
    std::size_t liveShapes = physics.LiveShapeCount();
    a.Kill();
    EXPECT_FALSE(Lists(physics.Bodies(), static_cast<RigidBody*>(&a)));
    EXPECT_FALSE(Lists(physics.CollisionList(), static_cast<RigidBody*>(&a)));
    EXPECT_TRUE(physics.Constraints().empty());
    EXPECT_TRUE(b.m_rodPartners.empty());
    EXPECT_TRUE(b.m_solidContacts.empty());
    EXPECT_TRUE(b.m_sensorContacts.empty());
    EXPECT_TRUE(b.m_candidateShapes.empty());
    EXPECT_TRUE(a.m_shapes.empty());
    // Exactly one shape goes back: the dead body's circle.
    EXPECT_EQ(physics.LiveShapeCount(), liveShapes - 1);
    // More steps show that no stale entry brings the dead body's shape back into the contacts.
    Step(3);
    EXPECT_TRUE(b.m_solidContacts.empty());
}

TEST_F(PhysicsTest, KillDuringTheStepIsSafe) {
    physics.Gravity().m_gravity = Vector3(0, -100.8f, 0);
    AddGround(200);
    std::vector<PlainBody*> pile;
    // Centres 10 apart with radii of 5 make a row of circles that just touch while standing on the
    // ground. Five steps then let contacts build up, so the kill has something to clean.
    for (int i = 0; i < 6; ++i) pile.push_back(&AddCircleBody(-30.0f + 10.0f * i, 5, 5, 1));
    Step(5);

    // A step object kills a body after integration, before collision.
    KillerStepObject doll(engine);
    Announce(doll);
    // Taken from the middle of the row, so the victim has neighbours on both sides that may still
    // refer to it.
    doll.victim = pile[2];
    Step();
    EXPECT_TRUE(pile[2]->IsDead());
    EXPECT_FALSE(Lists(physics.Bodies(), static_cast<RigidBody*>(pile[2])));
    EXPECT_TRUE(pile[2]->m_shapes.empty());

    // A body that kills the next one in the list while it is being moved.
    auto killer = std::make_unique<KillingBody>(engine);
    killer->SetPosition(0, 40, 0, 0);
    killer->SetSize(5, 5, 5);
    Announce(*killer);
    killer->AddShape(ShapeKind::Circle)->SetPosition(killer->m_position);
    static_cast<CircleShape*>(killer->m_shapes.front())->m_radius = 5;
    killer->m_inverseMass = 1;
    killer->Init();
    // Added after the killer, so it comes later in the list of bodies that is being walked when it
    // dies.
    PlainBody& next = AddCircleBody(0, 60, 5, 1);
    killer->victim = &next;
    Step();
    EXPECT_TRUE(next.IsDead());
    EXPECT_FALSE(Lists(physics.Bodies(), static_cast<RigidBody*>(&next)));
    for (PlainBody* body : pile) {
        if (body->IsDead()) continue;
        // No survivor may still hold a contact whose shape belongs to the body killed during the
        // walk.
        for (Shape* shape : body->m_solidContacts) EXPECT_NE(shape->m_owner, &next);
    }
    Step(20);
    // Cleared first, so that nothing in the killer refers to the dead body any more.
    killer->victim = nullptr;
    killer->Kill();
}

TEST_F(PhysicsTest, RodHoldsItsRestLengthOverManySteps) {
    PlainBody& pin = AddCircleBody(0, 100, 2, 0);
    PlainBody& bob = AddCircleBody(50, 100, 2, 1);
    Rod rod(engine);
    RodConstraint& constraint = *new (rod.m_constraintPool.Allocate()) RodConstraint();
    // A rest length of 0 takes the present distance, which is 50 here.
    constraint.Init(&pin, &bob, &pin.m_rodAnchor, &bob.m_rodAnchor, 0.0f);
    rod.m_constraint = &constraint;
    rod.m_bodyA = &pin;
    rod.m_bodyB = &bob;
    auto add = MakeMessage<MsgAddRod>();
    add.rod = &rod;
    engine.Bus().Broadcast(add);
    // Adding is not checked for repeats: two messages give two entries, and one removal takes away
    // one. The entry left over holds the rod in the steps below.
    engine.Bus().Broadcast(add);
    EXPECT_EQ(physics.Constraints().size(), 2u);
    auto remove = MakeMessage<MsgRemoveRod>();
    remove.rod = &rod;
    engine.Bus().Broadcast(remove);
    EXPECT_EQ(physics.Constraints().size(), 1u);
    ASSERT_EQ(pin.m_rodPartners.size(), 1u);
    EXPECT_EQ(pin.m_rodPartners[0].Get(), &bob);

    float worst = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Step();
        float length = (bob.m_position.Xyz() - pin.m_position.Xyz()).Length();
        // Keeps the worst error of 300 steps, about 4.8 s of swinging, so a brief stretch counts
        // as much as a lasting one. The limit of 0.05 is a thousandth of the length.
        worst = std::max(worst, std::fabs(length - 50.0f));
    }
    EXPECT_LT(worst, 0.05f);
    EXPECT_FLOAT_EQ(pin.m_position.y, 100.0f);
    // Shows that the free end did swing down, since a bob that never moved would also keep its
    // distance.
    EXPECT_LT(bob.m_position.y, 100.0f);
}

TEST_F(PhysicsTest, BodyWithNonFiniteStateIsResetAndNeverSpreadsIt) {
    physics.Gravity().m_gravity = Vector3();
    PlainBody& bad = AddCircleBody(0, 0, 5, 1);
    // The two overlap by 2, so a contact would carry broken numbers from one to the other unless
    // the bad body is reset first.
    PlainBody& neighbour = AddCircleBody(8, 0, 5, 1);
    bad.m_velocity = Vector3(NAN, 0, 0);
    Step();
    // NaN equals nothing, not even itself, so this comparison passes only once the velocity has
    // really been reset.
    EXPECT_TRUE(bad.m_velocity == Vector3());
    EXPECT_TRUE(neighbour.HasFiniteState());

    // The same check for position, which also feeds the bounds used to find pairs.
    bad.SetPosition(INFINITY, 0, 0, 0);
    Step(3);
    EXPECT_TRUE(bad.HasFiniteState());
    EXPECT_TRUE(neighbour.HasFiniteState());
    EXPECT_TRUE(std::isfinite(neighbour.m_position.x));
}

// The ball rests on the top edge at y = 0. Growing the outline can move the edges to new memory,
// so a contact that kept an address from before the edit would read freed storage.
TEST_F(PhysicsTest, EditedPolygonEdgesAreNotReadFromStaleContacts) {
    PlainBody& land = AddBody();
    land.m_static = true;
    land.SetSize(100, 50, 1);
    auto& polygon = static_cast<PolygonShape&>(*land.AddShape(ShapeKind::Polygon));
    for (Vector3 p : {Vector3(-100, -100, 0), Vector3(-100, 0, 0), Vector3(100, 0, 0), Vector3(100, -100, 0)}) {
        polygon.AddPoint(p);
    }
    polygon.Close(true);
    land.Init();
    PlainBody& ball = AddCircleBody(0, 5, 5, 1);
    Step(10);
    ASSERT_FALSE(ball.m_solidContacts.empty());
    // The editor grows the outline; the edge vector moves in memory.
    for (int i = 0; i < 40; ++i) polygon.AddPoint(Vector3(100.0f + i, -100.0f - i, 0));
    // The outline has to be closed again after the edit, before Physics steps over it.
    polygon.Close(false);
    Step(10);
    EXPECT_LT(std::fabs(ball.m_position.y - 5.0f), 1.0f);
}

// Shutdown reaches into bodies that are still alive: their shape lists are emptied as the shapes
// go back, so none of them keeps a pointer to a freed shape.
TEST_F(PhysicsTest, ShutdownGivesEveryShapeAndGeneratorBack) {
    PlainBody& body = AddCircleBody(0, 0, 5, 1);
    body.AddShape(ShapeKind::Polygon);
    auto create = MakeMessage<MsgCreateGravityGenerator>();
    create.kind = 1;
    engine.Bus().Broadcast(create);
    physics.Shutdown();
    EXPECT_TRUE(body.m_shapes.empty());
    EXPECT_EQ(physics.LiveShapeCount(), 0u);
    EXPECT_TRUE(physics.Generators().Empty());
}
