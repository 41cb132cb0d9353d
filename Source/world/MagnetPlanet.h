#pragma once

#include <cstdint>
#include <vector>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

class RigidBody;
class ForceGenerator;

// A body a magnet planet holds, with the generator that pulls it.
struct MagnetHold {
    RigidBody* body = nullptr;
    ForceGenerator* generator = nullptr;
};

// A planet that pulls captured bodies toward itself.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class MagnetPlanet : public BodyBase {
public:
    explicit MagnetPlanet(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::MagnetPlanet;
        m_flags = ObjectFlags::kInteractableDefault;
    }

    std::vector<MagnetHold> m_held{};
};
