#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class ForceGenerator;
class RigidBody;

struct ForceRegistration {
    RigidBody* body;
    ForceGenerator* generator;
};

// The {body, generator} pairs applied at the start of every step, in the
// order they were added, each pair at most once. Adding and removing a pair
// or a body's pairs take constant time: a removed pair is blanked in place
// and the blanks are squeezed out, keeping the order, once they are many.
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

    const std::vector<ForceRegistration>& Registrations() const {
        Squeeze();
        return m_registrations;
    }

private:
    struct PairKey {
        const RigidBody* body;
        const ForceGenerator* generator;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        std::size_t operator()(const PairKey& key) const {
            auto a = reinterpret_cast<std::uintptr_t>(key.body);
            auto b = reinterpret_cast<std::uintptr_t>(key.generator);
            return std::hash<std::uintptr_t>()(a ^ (b * 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2)));
        }
    };
    void Blank(std::size_t place);
    // Removes the blanks, keeping the order of the rest.
    void Squeeze() const;

    mutable std::vector<ForceRegistration> m_registrations;
    // Where each pair sits in m_registrations, and each body's generators.
    mutable std::unordered_map<PairKey, std::size_t, PairHash> m_places;
    std::unordered_map<const RigidBody*, std::vector<ForceGenerator*>> m_generatorsOf;
    mutable std::size_t m_blanks = 0;
    bool m_updating = false;
};
