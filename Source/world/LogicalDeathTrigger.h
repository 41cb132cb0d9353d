#pragma once

#include <cstdint>

#include "objects/Trigger.h"
#include "objects/ObjectType.h"

class BoxShape;

// A box that reports a fall-out: the character in play entering it is
// killed and respawns. It never acts on targets.
class LogicalDeathTrigger : public Trigger {
public:
    explicit LogicalDeathTrigger(GameEngine& engine);

    void Init() override;
    void EditorDraw(Graphics& graphics) override;
    void SetHeight(float height) override;
    void SetWidth(float width) override;
    void BuildShapes() override;
    void Fire() override;
    // True while a shape of the character in play overlaps the box.
    bool TestCondition() override;

    BoxShape* m_triggerBox = nullptr;
};
