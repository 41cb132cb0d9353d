#pragma once

#include <vector>

class ForceGenerator;
class RigidBody;

struct ForceRegistration {
    RigidBody* body;
    ForceGenerator* generator;
};

// The {body, generator} pairs applied at the start of every step, in the
// order they were added, each pair at most once.
class ForceRegistry {
public:
    void AddForceRegistration(RigidBody* body, ForceGenerator* generator);
    // Erases the first equal pair; nothing when there is none.
    void RemoveForceRegistration(RigidBody* body, ForceGenerator* generator);
    // Drops every pair that names the body, resp. the generator.
    void RemoveBody(const RigidBody* body);
    void RemoveGenerator(const ForceGenerator* generator);
    // Each pair whose body is active and not culled gets its generator's force.
    void UpdateForces(float dt);

    const std::vector<ForceRegistration>& Registrations() const { return m_registrations; }

private:
    std::vector<ForceRegistration> m_registrations;
};
