/*
 * Declares a trigger that sets its type id, tongue flag and blue colour when built and overrides
 * its start, reset, firing, shapes, editor drawing and destruction.
 */
#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Creates its targets when reached.
class CreateTrigger : public Trigger {
public:
    explicit CreateTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::CreateTrigger;
        m_ignoresTongue = 1;
        m_color = Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    }

    void Start() override;
    void Reset() override;
    void EditorDraw(Graphics& graphics) override;
    void OnDestroy() override;
    void BuildShapes() override;
    void Fire() override;
};
