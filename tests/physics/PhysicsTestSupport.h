#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/GameEngine.h"
#include "physics/CircleShape.h"
#include "physics/LineShape.h"
#include "physics/Physics.h"
#include "physics/RigidBody.h"

// A plain body with the flags a test asks for, announced to Physics the way
// the object manager announces every object.
class PlainBody : public RigidBody {
public:
    PlainBody(GameEngine& engine, uint32_t extraFlags) : RigidBody(engine) { m_flags |= extraFlags; }
};

// Plain bodies are stepped in place, as every kind registered so is. The
// stored hashes were taken through the virtual calls, so they hold the steps
// in place to the same bits.
[[maybe_unused]] inline const bool kPlainBodyMovesPlainly = (RigidBody::RegisterPlainMotion<PlainBody>(), true);

// A body the caller made and announced, set up as a static line from begin
// to end at the depth, sized to the line and out of gravity's reach.
inline void SetUpStaticLine(RigidBody& body, const Vector3& begin, const Vector3& end, float z = 0.0f) {
    body.m_static = true;
    Vector3 middle = (begin + end) * 0.5f;
    body.SetPosition(middle.x, middle.y, z, 0.0f);
    body.SetSize(std::fabs(end.x - begin.x) * 0.5f + 1.0f, std::fabs(end.y - begin.y) * 0.5f + 1.0f, 1.0f);
    static_cast<LineShape*>(body.AddShape(ShapeKind::Line))->SetEndPoints(begin, end);
    body.Init();
    body.RemoveGravity();
}

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() { physics.Init(); }

    void Announce(Object& object) {
        auto created = MakeMessage<MsgObjectCreated>();
        created.object = &object;
        engine.Bus().Broadcast(created);
    }

    // A body of one circle shape of the given radius, sized to the circle.
    PlainBody& AddCircleBody(float x, float y, float radius, float inverseMass,
                            uint32_t flags = ObjectFlags::Solid, float z = 0.0f) {
        auto body = std::make_unique<PlainBody>(engine, flags);
        body->SetPosition(x, y, z, 0.0f);
        body->SetSize(radius, radius, radius);
        Announce(*body);
        auto* circle = static_cast<CircleShape*>(body->AddShape(ShapeKind::Circle));
        circle->SetPosition(body->m_position);
        circle->m_radius = radius;
        body->m_inverseMass = inverseMass;
        body->Init();
        bodies.push_back(std::move(body));
        return *bodies.back();
    }

    // A body announced with the flags and no shape yet.
    PlainBody& AddBody(uint32_t flags = ObjectFlags::Solid) {
        auto body = std::make_unique<PlainBody>(engine, flags);
        Announce(*body);
        bodies.push_back(std::move(body));
        return *bodies.back();
    }

    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) physics.Update(Physics::kStep);
    }

    template <class List, class T>
    static bool Lists(const List& list, const T* entry) {
        for (auto* item : list) {
            if (item == entry) return true;
        }
        return false;
    }

    GameEngine engine;
    Physics& physics = engine.GetPhysics();
    std::vector<std::unique_ptr<PlainBody>> bodies;
};
