#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Shows the directive of its kind when the player enters its circle, once
// until the level is reset.
class DirectiveTrigger : public Trigger {
public:
    explicit DirectiveTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::DirectiveTrigger;
        m_color = Vector4(0.0f, 0.0f, 1.0f, 1.0f);
        m_mode = TriggerMode::Contact;
    }

    void Update(float dt) override;
    void EditorDraw(Graphics& graphics) override;
    void CopyTo(Object* clone) override;
    void BuildShapes() override;
    // Shows the directive; the targets are not called.
    void Fire() override;

    int32_t m_directiveType = -1;
};
