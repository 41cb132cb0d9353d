#pragma once

#include "objects/ObjectFixture.h"
#include "physics/Physics.h"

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
