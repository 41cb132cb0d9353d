#pragma once

#include <cstdint>

#include "characters/Character.h"
#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Makes a checkpoint when reached; fires on the touch of the character in
// play only, so that no other body sets it off.
class CheckPointTrigger : public Trigger {
public:
    explicit CheckPointTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::CheckPointTrigger;
        m_color = Vector4(0.0f, 0.0f, 1.0f, 1.0f);
        m_scale = Vector3(300.0f, 300.0f, 0.0f);
        m_mode = TriggerMode::Condition;
    }

    bool TestCondition() override {
        const Character* player = GetPlayer();
        if (player == nullptr) return false;
        for (const Shape* shape : m_sensorContacts) {
            if (Character::IsPlayerContact(player, shape)) return true;
        }
        return false;
    }

    void EditorDraw(Graphics& graphics) override;
    void BuildShapes() override;
};
