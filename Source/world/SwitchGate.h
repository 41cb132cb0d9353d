#pragma once

#include <cstdint>
#include <vector>

#include "engine/CheckedPtr.h"
#include "objects/ObjectType.h"
#include "world/Gate.h"

// A gate that opens when its switches are hit.
class SwitchGate : public Gate {
public:
    explicit SwitchGate(GameEngine& engine) : Gate(engine) {
        m_type = ObjectType::SwitchGate;
    }

    int32_t m_switchCount = 0;
    std::vector<ObjectPtr<Object>> m_switches{};
};
