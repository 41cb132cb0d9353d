/*
 * Gives a switch its own object type at construction and overrides start, reset, destruction and
 * both directions of switching, Fire and SwitchOff.
 */
#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Switch.h"

// A switch that destroys its targets.
class DestroySwitch : public Switch {
public:
    explicit DestroySwitch(GameEngine& engine) : Switch(engine) {
        m_type = ObjectType::DestroySwitch;
    }

    void Start() override;
    void Reset() override;
    void OnDestroy() override;
    void Fire() override;
    void SwitchOff() override;
};
