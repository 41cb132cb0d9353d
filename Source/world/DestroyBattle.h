/*
 * Gives a battle its own object type at construction and overrides the start, reset, destruction
 * and firing steps of Battle.
 */
#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Battle.h"

// A battle whose win destroys its targets.
class DestroyBattle : public Battle {
public:
    explicit DestroyBattle(GameEngine& engine) : Battle(engine) {
        m_type = ObjectType::DestroyBattle;
    }

    void Start() override;
    void Reset() override;
    void OnDestroy() override;
    void Fire() override;
};
