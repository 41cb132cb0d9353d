#pragma once

#include <cstdint>

#include "objects/Model.h"
#include "objects/ObjectType.h"

// One drawn piece of the snake's body: the head, a joint, a segment or the tail.
class SnakePart : public Model {
public:
    explicit SnakePart(GameEngine& engine) : Model(engine) {
        m_type = ObjectType::SnakePart;
    }

    static constexpr int32_t kHead = 0;
    static constexpr int32_t kTail = 1;
    static constexpr int32_t kJoint = 2;
    static constexpr int32_t kBody = 3;
    // Which piece of the body this is; the snake sets it.
    int32_t m_kind = kBody;
};
