#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "objects/ObjectType.h"
#include "world/Gate.h"

// A gate that opens when its battle is won.
class BattleGate : public Gate {
public:
    explicit BattleGate(GameEngine& engine) : Gate(engine) {
        m_type = ObjectType::BattleGate;
    }

    int32_t m_battleId = 0;
    ObjectPtr<Object> m_battle;
};
