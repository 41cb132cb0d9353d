#pragma once

#include <cstdint>
#include <vector>

#include "engine/CheckedPtr.h"
#include "objects/ObjectType.h"
#include "world/Gate.h"

// A gate that stays locked until every switch that targets it is down, and
// locks again as soon as one of them pops back up.
class SwitchGate : public Gate {
public:
    explicit SwitchGate(GameEngine& engine) : Gate(engine) { m_type = ObjectType::SwitchGate; }

    void Init() override;
    void Update(float dt) override;
    void Reset() override;
    void OnDestroy() override;
    void OnTriggered(Trigger* trigger) override;
    // Drops the switches of its own that died, one from the count for each.
    void ForgetDeadSwitches();

    std::vector<ObjectPtr<Trigger>> m_pressed;
    int32_t m_switchCount = 0;
    // The switches the level reader built for the gate.
    std::vector<ObjectPtr<Object>> m_switches{};
};
