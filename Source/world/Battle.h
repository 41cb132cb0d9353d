#pragma once

#include <cstdint>
#include <vector>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// A fight: fires once its members are gone.
// Its base moves up to Trigger when Trigger lands; the kind keeps its place.
class Battle : public BodyBase {
public:
    explicit Battle(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::Battle;
        m_flags = ObjectFlags::kTriggerDefault;
    }

    std::vector<Object*> m_members{};
    int32_t m_battleId = 0;
};
