// Bodies of a kind registered as moving plainly are stepped in place (the
// integration, the depth juggle of the narrow phase and the pair test without
// the virtual calls); a twin kind that differs only in not being registered
// takes the virtual calls. Both worlds must end in the same bits.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/GameEngine.h"
#include "physics/BoxShape.h"
#include "physics/CircleShape.h"
#include "physics/LineShape.h"
#include "physics/Physics.h"
#include "physics/PolygonShape.h"
#include "physics/RigidBody.h"
#include "physics/StepHash.h"

namespace {

class InPlaceBody : public RigidBody {
public:
    InPlaceBody(GameEngine& engine, uint32_t flags) : RigidBody(engine) { m_flags |= flags; }
};
[[maybe_unused]] const bool kInPlaceRegistered = (RigidBody::RegisterPlainMotion<InPlaceBody>(), true);

// The same body, not registered: every move goes through the virtual calls.
class VirtualBody : public RigidBody {
public:
    VirtualBody(GameEngine& engine, uint32_t flags) : RigidBody(engine) { m_flags |= flags; }
};

// A kind built on a registered one, with a move of its own.
class CountingBody : public InPlaceBody {
public:
    using InPlaceBody::InPlaceBody;
    void Translate(float dx, float dy, float dz) override {
        ++m_moves;
        InPlaceBody::Translate(dx, dy, dz);
    }
    int m_moves = 0;
};

// A base that asks the question while it is being built, under a registered
// kind: the answer then is the base's, and must not stick to the finished body.
class AskingBase : public RigidBody {
public:
    AskingBase(GameEngine& engine, uint32_t flags) : RigidBody(engine) {
        m_flags |= flags;
        m_askedWhileBuilding = HasPlainMotion();
    }
    bool m_askedWhileBuilding = true;
};
class AskedBody : public AskingBase {
public:
    using AskingBase::AskingBase;
};
[[maybe_unused]] const bool kAskedRegistered = (RigidBody::RegisterPlainMotion<AskedBody>(), true);

template <class Body>
class FallWorld {
public:
    // bothZeros: the bodies at depth zero alternate between +0 and -0.
    // tiltedAxes: bodies that do not turn hold up and facing vectors of mixed
    // signs, -0 among them, which a turn by +0 degrees gives back only where
    // no element is -0.
    explicit FallWorld(bool bothZeros = false, bool tiltedAxes = false) {
        const Vector4 axes[][2] = {
            {Vector4(0.6f, 0.8f, 0.0f, 0.0f), Vector4(-0.8f, 0.6f, 0.0f, 0.0f)},
            {Vector4(-0.0f, 1.0f, 0.0f, 0.0f), Vector4(0.0f, 0.0f, -1.0f, 0.0f)},
            {Vector4(0.6f, -0.8f, -0.0f, 0.0f), Vector4(0.8f, 0.6f, 0.0f, -0.0f)},
            {Vector4(-0.28f, 0.96f, 0.0f, 1.0f), Vector4(0.0f, -0.0f, 1.0f, 0.0f)},
        };
        m_engine.GetPhysics().Init();
        // Walls and floor, and a slanted line the pile slides down.
        AddLine(Vector3(-130, 0, 0), Vector3(130, 0, 0));
        AddLine(Vector3(-130, 400, 0), Vector3(-130, 0, 0));
        AddLine(Vector3(130, 0, 0), Vector3(130, 400, 0));
        AddLine(Vector3(-60, 90, 0), Vector3(40, 60, 0));
        for (int i = 0; i < 150; ++i) {
            int column = i % 15;
            int row = i / 15;
            // Column 7 sits at x = -0 exactly; rows overlap a little so that
            // contacts come at once; three depths, one of them shared by none.
            float x = column == 7 ? -0.0f : -112.0f + column * 16.0f + (row % 2 == 1 ? 3.0f : 0.0f);
            float y = 20.0f + row * 9.5f;
            const float zero = bothZeros && i % 2 == 1 ? -0.0f : 0.0f;
            float z = i % 5 == 1 ? -1.0f : (i % 9 == 4 ? -2.5f : zero);
            uint32_t flags = i % 13 == 6 ? ObjectFlags::Sensor : ObjectFlags::Solid;
            Body& body = AddCircle(x, y, z, 5.0f, flags);
            if (i % 4 == 2) body.m_angularVelocity = 45.0f + i;
            if (tiltedAxes && i % 4 != 2 && i % 6 != 3) {
                body.m_up = axes[i % 4][0];
                body.m_direction = axes[i % 4][1];
            }
            if (i % 6 == 3) {
                body.m_torque = 2.0f;
                body.m_inverseInertia = 0.25f;
            }
            if (i % 7 == 5) body.m_inverseMass = 0.5f;
            // Two circles, one off the centre: the swing of a turn moves it.
            if (i % 11 == 8) {
                auto* second = static_cast<CircleShape*>(body.AddShape(ShapeKind::Circle));
                second->SetPosition(body.m_position + Vector4(2.0f, 1.0f, 0.0f, 0.0f));
                second->m_radius = 2.0f;
            }
            // A box shape keeps a body off the in-place path.
            if (i % 17 == 9) {
                auto* box = static_cast<BoxShape*>(body.AddShape(ShapeKind::Box));
                box->SetPosition(body.m_position);
                box->m_halfWidth = 3.0f;
                box->m_halfHeight = 3.0f;
            }
        }
    }

    ~FallWorld() {
        for (auto& body : m_bodies) {
            auto killed = MakeMessage<MsgObjectKilled>();
            killed.object = body.get();
            m_engine.Bus().Broadcast(killed);
        }
    }

    void Step(int steps) {
        for (int i = 0; i < steps; ++i) {
            m_bodies[20]->AddForce(300.0f, 900.0f, 0.0f);
            m_engine.GetPhysics().Update(Physics::kStep);
            m_contacts += m_engine.GetPhysics().LastContactCount();
        }
    }

    // Every float of every body's step state and of its shapes, as bits,
    // with the contact flags and list lengths.
    std::vector<uint32_t> State() const {
        StateBits bits;
        for (const auto& body : m_bodies) {
            bits.AddMotion(*body).Add(body->m_contactNormal);
            bits.AddWord(body->m_touched | body->m_inSolidContact << 8 | body->m_inSensorContact << 16);
            bits.AddWord(static_cast<uint32_t>(body->m_solidContacts.size()));
            bits.AddWord(static_cast<uint32_t>(body->m_sensorContacts.size()));
            bits.AddWord(static_cast<uint32_t>(body->m_candidateShapes.size()));
            for (const Shape* shape : body->m_shapes) {
                bits.AddPose(*shape).Add(shape->m_contactNormal).AddWord(shape->m_hit);
            }
        }
        bits.AddWord(static_cast<uint32_t>(m_contacts));
        return bits.Bits();
    }

private:
    Body& Announce(uint32_t flags) {
        m_bodies.push_back(std::make_unique<Body>(m_engine, flags));
        Body& body = *m_bodies.back();
        auto created = MakeMessage<MsgObjectCreated>();
        created.object = &body;
        m_engine.Bus().Broadcast(created);
        return body;
    }

    void AddLine(const Vector3& begin, const Vector3& end) {
        SetUpStaticLine(Announce(ObjectFlags::Solid), begin, end);
    }

    Body& AddCircle(float x, float y, float z, float radius, uint32_t flags) {
        Body& body = Announce(flags);
        body.SetPosition(x, y, z, 0.0f);
        body.SetSize(radius, radius, radius);
        auto* circle = static_cast<CircleShape*>(body.AddShape(ShapeKind::Circle));
        circle->SetPosition(body.m_position);
        circle->m_radius = radius;
        body.m_inverseMass = 1.0f;
        body.Init();
        return body;
    }

    GameEngine m_engine;
    std::vector<std::unique_ptr<Body>> m_bodies;
    std::size_t m_contacts = 0;
};

TEST(PlainMotionStep, RegisteredBodiesEndAsTheVirtualPathLeavesThem) {
    FallWorld<InPlaceBody> inPlace;
    FallWorld<VirtualBody> general;
    ASSERT_EQ(inPlace.State(), general.State()) << "before the first step";
    for (int stretch = 1; stretch <= 6; ++stretch) {
        inPlace.Step(25);
        general.Step(25);
        ASSERT_EQ(inPlace.State(), general.State()) << "after " << 25 * stretch << " steps";
    }
}

// A pair at equal depths skips the move back, which holds only where the
// move there added +0 everywhere: +0 against -0 takes the full juggle.
TEST(PlainMotionStep, BodiesAtBothSignedZeroDepthsEndAsTheVirtualPathLeavesThem) {
    FallWorld<InPlaceBody> inPlace(true);
    FallWorld<VirtualBody> general(true);
    for (int stretch = 1; stretch <= 3; ++stretch) {
        inPlace.Step(25);
        general.Step(25);
        ASSERT_EQ(inPlace.State(), general.State()) << "after " << 25 * stretch << " steps";
    }
}

// Bodies that do not turn skip the turn where it gives their vectors and
// circles back unchanged, and take it where a -0 would become +0.
TEST(PlainMotionStep, BodiesThatDoNotTurnEndAsTheVirtualPathLeavesThem) {
    FallWorld<InPlaceBody> inPlace(true, true);
    FallWorld<VirtualBody> general(true, true);
    ASSERT_EQ(inPlace.State(), general.State()) << "before the first step";
    for (int stretch = 1; stretch <= 3; ++stretch) {
        inPlace.Step(25);
        general.Step(25);
        ASSERT_EQ(inPlace.State(), general.State()) << "after " << 25 * stretch << " steps";
    }
}

TEST(PlainMotionStep, OnlyTheRegisteredTypeItselfMovesPlainly) {
    GameEngine engine;
    InPlaceBody registered(engine, ObjectFlags::Solid);
    VirtualBody twin(engine, ObjectFlags::Solid);
    CountingBody derived(engine, ObjectFlags::Solid);
    EXPECT_TRUE(registered.HasPlainMotion());
    EXPECT_FALSE(twin.HasPlainMotion());
    EXPECT_FALSE(derived.HasPlainMotion());
}

TEST(PlainMotionStep, AnAnswerAskedWhileTheBodyIsBuiltDoesNotStick) {
    GameEngine engine;
    Physics& physics = engine.GetPhysics();
    physics.Init();
    AskedBody body(engine, ObjectFlags::Solid);
    EXPECT_FALSE(body.m_askedWhileBuilding);
    EXPECT_TRUE(body.HasPlainMotion());
    auto created = MakeMessage<MsgObjectCreated>();
    created.object = &body;
    engine.Bus().Broadcast(created);
    physics.Update(Physics::kStep);
    EXPECT_TRUE(body.HasPlainMotion()) << "once a step has kept the answer";
    auto killed = MakeMessage<MsgObjectKilled>();
    killed.object = &body;
    engine.Bus().Broadcast(killed);
}

// A body's Translate moves circles and boxes itself; every shape must end
// where its own Move would have put it.
TEST(PlainMotionStep, TranslationMovesEachShapeAsItsOwnMoveDoes) {
    GameEngine engine;
    engine.GetPhysics().Init();
    VirtualBody body(engine, ObjectFlags::Solid);
    VirtualBody reference(engine, ObjectFlags::Solid);
    auto build = [](RigidBody& into) {
        into.SetPosition(-0.0f, 3.25f, -1.5f, 0.0f);
        static_cast<CircleShape*>(into.AddShape(ShapeKind::Circle))->m_radius = 2.0f;
        into.m_shapes.back()->SetPosition(Vector4(-0.0f, 3.25f, -0.0f, 0.0f));
        auto* box = static_cast<BoxShape*>(into.AddShape(ShapeKind::Box));
        box->SetPosition(Vector4(1.0f, 1e7f, 0.0f, 0.0f));
        static_cast<LineShape*>(into.AddShape(ShapeKind::Line))->SetEndPoints(Vector3(-4, 1, 0), Vector3(6, 2, 0));
        auto* polygon = static_cast<PolygonShape*>(into.AddShape(ShapeKind::Polygon));
        for (const Vector3& p : {Vector3(0, 0, 0), Vector3(5, 0, 0), Vector3(5, 4, 0)}) polygon->AddPoint(p);
        polygon->Close(false);
    };
    build(body);
    build(reference);
    for (const Vector3& move : {Vector3(0.1f, -0.0f, 0.0f), Vector3(-1e-3f, 7.5f, -2.0f), Vector3(3e5f, 1e-8f, 0.25f)}) {
        body.Translate(move.x, move.y, move.z);
        reference.m_position.x += move.x;
        reference.m_position.y += move.y;
        reference.m_position.z += move.z;
        for (Shape* shape : reference.m_shapes) shape->Move(move.x, move.y, move.z);
    }
    StateBits moved, expected;
    moved.Add(body.m_position);
    expected.Add(reference.m_position);
    for (std::size_t i = 0; i < body.m_shapes.size(); ++i) {
        moved.AddPose(*body.m_shapes[i]);
        expected.AddPose(*reference.m_shapes[i]);
    }
    auto& lineA = static_cast<LineShape&>(*body.m_shapes[2]);
    auto& lineB = static_cast<LineShape&>(*reference.m_shapes[2]);
    moved.Add(lineA.m_begin).Add(lineA.m_end);
    expected.Add(lineB.m_begin).Add(lineB.m_end);
    auto& polygonA = static_cast<PolygonShape&>(*body.m_shapes[3]);
    auto& polygonB = static_cast<PolygonShape&>(*reference.m_shapes[3]);
    for (std::size_t i = 0; i < polygonA.m_points.size(); ++i) {
        moved.Add(polygonA.m_points[i]);
        expected.Add(polygonB.m_points[i]);
    }
    EXPECT_EQ(moved.Bits(), expected.Bits());
    body.RemoveAllShapes();
    reference.RemoveAllShapes();
}

}  // namespace
