#pragma once

#include <cstdint>

#include "objects/Model.h"
#include "objects/ObjectType.h"

// An on-screen hint shown from a directive file.
class Directive : public Model {
public:
    explicit Directive(GameEngine& engine) : Model(engine) {
        m_type = ObjectType::Directive;
    }

    float m_frameTime = 0.0f;
    float m_totalTime = 0.0f;
};
