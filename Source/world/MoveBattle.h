#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Battle.h"

// A battle whose win moves its targets.
class MoveBattle : public Battle {
public:
    explicit MoveBattle(GameEngine& engine) : Battle(engine) {
        m_type = ObjectType::MoveBattle;
    }

    void Start() override;
    void OnDestroy() override;
    void Fire() override;
};
