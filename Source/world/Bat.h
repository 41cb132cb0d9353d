#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Boss.h"

// The bat boss.
class Bat : public Boss {
public:
    explicit Bat(GameEngine& engine) : Boss(engine) {
        m_type = ObjectType::Bat;
    }
};
