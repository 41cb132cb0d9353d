#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Boss.h"

// The gorilla boss.
class Gorilla : public Boss {
public:
    explicit Gorilla(GameEngine& engine) : Boss(engine) {
        m_type = ObjectType::Gorilla;
    }
};
