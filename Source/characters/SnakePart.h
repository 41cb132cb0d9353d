#pragma once

#include <cstdint>

#include "objects/Model.h"
#include "objects/ObjectType.h"

// One drawn piece of the snake's body; adds nothing to Model.
class SnakePart : public Model {
public:
    explicit SnakePart(GameEngine& engine) : Model(engine) {
        m_type = ObjectType::SnakePart;
    }
};
