// The contact passes give the same states however they keep track of the
// bodies' motion: a rope and a tumbling doll falling onto a pile of circles
// (contacts between bodies that rod partners share velocity changes with)
// hash after a number of steps to the value the resolver gave when it read
// every body through its contacts (a stored literal, computed before the
// passes kept their own copies).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "PhysicsTestSupport.h"
#include "objects/ObjectType.h"
#include "physics/CircleShape.h"
#include "physics/LineShape.h"
#include "physics/Mass.h"
#include "physics/PhysicsObjectFixture.h"
#include "physics/RigidRectangle.h"
#include "physics/Rope.h"
#include "physics/StepHash.h"

namespace {

class SolidBody : public RigidBody {
public:
    explicit SolidBody(GameEngine& engine) : RigidBody(engine) { m_flags |= ObjectFlags::Solid; }
};

constexpr float kDepth = -200.0f;

class ContactPassEquivalence : public OwnedBodiesFixture {
protected:
    void AddLine(const Vector3& begin, const Vector3& end) {
        SetUpStaticLine(Own<SolidBody>(), begin, end, kDepth);
    }

    void AddCircle(float x, float y, float radius, float inverseMass) {
        auto& body = Own<SolidBody>();
        body.SetPosition(x, y, kDepth, 0.0f);
        body.SetSize(radius, radius, radius);
        auto* circle = static_cast<CircleShape*>(body.AddShape(ShapeKind::Circle));
        circle->SetPosition(body.m_position);
        circle->m_radius = radius;
        body.m_inverseMass = inverseMass;
        body.Init();
        m_hashed.push_back(&body);
    }

    std::vector<const RigidBody*> m_hashed;
};

// Taken again when two bodies came to keep a hair of their overlap and a
// body resting on another to pass a resting push on (masses held by rods do
// neither), and when a free body came to touch a line it rests on (or stands
// at) without depth, and when that touch came to reach more than a step's
// fall, and when a body resting on two others came to meet both at once, and
// when two free circles came to touch a hair apart.
constexpr uint64_t kRopeAndDollOnAPileHash = 4529434108720254478ull;

TEST_F(ContactPassEquivalence, RopeAndDollFallingOnAPileMatchTheStoredHash) {
    // A box of three lines holding rows of circles, some heavier and some
    // with friction.
    AddLine({-80.0f, -80.0f, kDepth}, {80.0f, -80.0f, kDepth});
    AddLine({-80.0f, 100.0f, kDepth}, {-80.0f, -80.0f, kDepth});
    AddLine({80.0f, -80.0f, kDepth}, {80.0f, 100.0f, kDepth});
    for (int i = 0; i < 60; ++i) {
        float x = -72.0f + static_cast<float>(i % 15) * 10.2f + (i / 15 % 2 == 1 ? 3.0f : 0.0f);
        float y = -75.0f + static_cast<float>(i / 15) * 9.8f;
        AddCircle(x, y, 5.0f, i % 6 == 1 ? 0.5f : 1.0f);
    }

    auto* rope = CreateAs<Rope>(ObjectType::Rope);
    rope->m_segmentLength = 5.0f;
    rope->Build(-60.0f, 20.0f, kDepth, 5.0f * 20.0f + 0.5f, 0.0f, 0.0f);
    ASSERT_EQ(rope->LinkCount(), 20u);
    rope->GetMass(0)->m_inverseMass = 0.0f;
    for (uint32_t i = 0; i <= rope->LinkCount(); ++i) m_hashed.push_back(rope->GetMass(i));

    auto* doll = CreateAs<RigidRectangle>(ObjectType::RigidRectangle);
    doll->Assemble(30.0f, 10.0f, kDepth, 1.0f, 20.0f, 10.0f);
    for (uint32_t i = 0; i < doll->PointCount(); ++i) m_hashed.push_back(doll->PointMass(static_cast<int>(i)));

    std::size_t contacts = 0;
    for (int i = 0; i < 150; ++i) {
        Step();
        contacts += GetPhysics().LastContactCount();
    }
    // The scene stays in its box: a hash of bodies flung away would hold
    // nothing worth keeping.
    for (const RigidBody* body : m_hashed) {
        EXPECT_LT(std::fabs(body->m_position.x), 200.0f);
        EXPECT_LT(std::fabs(body->m_position.y), 200.0f);
    }
    EXPECT_EQ(StepHash().AddAll(m_hashed).AddContacts(contacts).Value(), kRopeAndDollOnAPileHash);
}

}  // namespace
