#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Directive.h"

// A hint about a trigger press.
class TriggerDirective : public Directive {
public:
    explicit TriggerDirective(GameEngine& engine) : Directive(engine) {
        m_type = ObjectType::TriggerDirective;
    }

    void Init() override;
};
