#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Boss.h"

// The gorilla boss: travels its stages; it has no engagement of its own.
class Gorilla : public Boss {
public:
    explicit Gorilla(GameEngine& engine) : Boss(engine) {
        m_type = ObjectType::Gorilla;
    }

    void Init() override;
};
