#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "objects/ObjectType.h"
#include "world/Gate.h"

// A gate that stays locked until its battle fires on it.
class BattleGate : public Gate {
public:
    explicit BattleGate(GameEngine& engine) : Gate(engine) { m_type = ObjectType::BattleGate; }

    void Init() override;
    void Reset() override;
    void OnDestroy() override;
    void OnTriggered(Trigger* trigger) override;

    int32_t m_battleId = -1;
    ObjectPtr<Object> m_battle;
};
