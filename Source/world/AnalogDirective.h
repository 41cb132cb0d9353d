/*
 * Tags the object with its own type on construction and leaves the set-up to Init.
 */
#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Directive.h"

// A hint about the stick.
class AnalogDirective : public Directive {
public:
    explicit AnalogDirective(GameEngine& engine) : Directive(engine) {
        m_type = ObjectType::AnalogDirective;
    }

    void Init() override;
};
