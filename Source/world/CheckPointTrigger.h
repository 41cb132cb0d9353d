#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Makes a checkpoint when reached.
class CheckPointTrigger : public Trigger {
public:
    explicit CheckPointTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::CheckPointTrigger;
        m_color = Vector4(0.0f, 0.0f, 1.0f, 1.0f);
        m_scale = Vector3(300.0f, 300.0f, 0.0f);
    }

    void EditorDraw(Graphics& graphics) override;
    void BuildShapes() override;
};
