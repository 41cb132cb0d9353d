#pragma once

#include <cstdint>
#include <vector>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

class RigidBody;
class ForceGenerator;

// A body a magnet planet holds, with the generator that pulls it.
struct MagnetHold {
    ObjectPtr<RigidBody> body;
    ForceGenerator* generator = nullptr;
};

// A planet that pulls captured bodies toward itself.
class MagnetPlanet : public Interactable {
public:
    explicit MagnetPlanet(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::MagnetPlanet;
    }

    std::vector<MagnetHold> m_held{};
};
