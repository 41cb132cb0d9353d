/*
 * Declares a trigger with its own firing, shapes and editor drawing. Its type, tongue flag and
 * colour are assigned after Trigger's constructor has run, so they replace any defaults set there.
 */
#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

// Moves its targets when reached.
class MoveTrigger : public Trigger {
public:
    explicit MoveTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::MoveTrigger;
        m_ignoresTongue = 1;
        m_color = Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    }

    void Start() override;
    void EditorDraw(Graphics& graphics) override;
    void OnDestroy() override;
    void BuildShapes() override;
    void Fire() override;
};
