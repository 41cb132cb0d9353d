/*
 * Builds on Trigger with its own type, colour and collision shapes. The constructor also sets
 * m_ignoresTongue, and the start, reset, destruction and firing steps are overridden.
 */
#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Destroys its targets when reached.
class DestroyTrigger : public Trigger {
public:
    explicit DestroyTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::DestroyTrigger;
        m_color = Vector4(0.0f, 0.0f, 1.0f, 1.0f);
        m_ignoresTongue = 1;
    }

    void Start() override;
    void Reset() override;
    void EditorDraw(Graphics& graphics) override;
    void OnDestroy() override;
    void BuildShapes() override;
    void Fire() override;
};
