/*
 * Gives the hold hint its own Update besides its own Init, where TriggerDirective overrides Init
 * alone.
 */
#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Directive.h"

// A hint about holding a trigger.
class TriggerHoldDirective : public Directive {
public:
    explicit TriggerHoldDirective(GameEngine& engine) : Directive(engine) {
        m_type = ObjectType::TriggerHoldDirective;
    }

    void Init() override;
    void Update(float dt) override;
};
