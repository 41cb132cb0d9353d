#pragma once

#include <cstdint>
#include <vector>

#include "engine/CheckedPtr.h"
#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// A fight: fires once its members are gone.
class Battle : public Trigger {
public:
    explicit Battle(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::Battle;
        m_mode = TriggerMode::Condition;
    }

    void Init() override;
    void EditorUpdate() override;
    void EditorDraw(Graphics& graphics) override;
    void OnDestroy() override;
    // No member is active any more (or there is none).
    bool TestCondition() override;

    std::vector<ObjectPtr<Object>> m_members{};
    int32_t m_battleId = 0;
};
