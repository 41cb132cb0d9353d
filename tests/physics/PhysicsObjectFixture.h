#pragma once

#include <memory>
#include <vector>

#include "objects/ObjectFixture.h"
#include "physics/Physics.h"
#include "physics/RigidBody.h"

// An object fixture whose Physics steps: masses, rods and dolls live in the
// engine's real pools and lists.
class PhysicsObjectFixture : public ObjectFixture {
protected:
    void SetUp() override {
        ObjectFixture::SetUp();
        GetPhysics().Init();
    }

    Physics& GetPhysics() { return Engine().GetPhysics(); }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) GetPhysics().Update(Physics::kStep);
    }

    bool HasConstraint(const Constraint* constraint) {
        for (Constraint* listed : GetPhysics().Constraints()) {
            if (listed == constraint) return true;
        }
        return false;
    }
};

// A physics fixture whose extra bodies are the test's own, not the manager's:
// they are announced as made, and Physics lets go of them once the manager is
// done.
class OwnedBodiesFixture : public PhysicsObjectFixture {
protected:
    void TearDown() override {
        Manager().Shutdown();
        for (auto& body : m_own) {
            auto killed = MakeMessage<MsgObjectKilled>();
            killed.object = body.get();
            Engine().Bus().Broadcast(killed);
        }
        PhysicsObjectFixture::TearDown();
    }

    template <class Kind>
    Kind& Own() {
        m_own.push_back(std::make_unique<Kind>(Engine()));
        auto& body = static_cast<Kind&>(*m_own.back());
        auto created = MakeMessage<MsgObjectCreated>();
        created.object = &body;
        Engine().Bus().Broadcast(created);
        return body;
    }

    std::vector<std::unique_ptr<RigidBody>> m_own;
};
