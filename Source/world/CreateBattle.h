/*
 * Declares a battle with its own type id that overrides the start, reset, destroy and fire steps
 * of Battle.
 */
#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Battle.h"

// A battle whose win creates its targets.
class CreateBattle : public Battle {
public:
    explicit CreateBattle(GameEngine& engine) : Battle(engine) {
        m_type = ObjectType::CreateBattle;
    }

    void Start() override;
    void Reset() override;
    void OnDestroy() override;
    void Fire() override;
};
