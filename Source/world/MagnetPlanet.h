#pragma once

#include <cstdint>
#include <vector>

#include "objects/ObjectType.h"
#include "world/Planet.h"

class RigidBody;
class ForceGenerator;

// A body a magnet planet holds, with the generator that pulls it.
struct MagnetHold {
    ObjectPtr<RigidBody> body;
    ForceGenerator* generator = nullptr;
};

// A planet that catches the snake by its head or tail and then pulls every
// touching segment toward its centre, so the snake crawls around it.
class MagnetPlanet : public Planet {
public:
    // The pull of the planet on every held mass.
    static constexpr float kPull = 500.0f;

    explicit MagnetPlanet(GameEngine& engine) : Planet(engine) {
        m_type = ObjectType::MagnetPlanet;
    }
    ~MagnetPlanet() override;

    void OnDestroy() override;
    // Gives every held mass its gravity back and frees the generators; the
    // planet may catch the snake again on its next touch.
    void Release() override;
    void Attract() override;

    bool Holds(const RigidBody* body) const;
    // The held masses, head and tail among them.
    std::size_t HeldCount() const { return m_held.size(); }

    std::vector<MagnetHold> m_held{};

private:
    void FreeHolds();
};
