/*
 * Declares a switch with its own type id that overrides both Fire and SwitchOff, besides its
 * start, reset and destroy steps.
 */
#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Switch.h"

// A switch that creates its targets.
class CreateSwitch : public Switch {
public:
    explicit CreateSwitch(GameEngine& engine) : Switch(engine) {
        m_type = ObjectType::CreateSwitch;
    }

    void Start() override;
    void Reset() override;
    void OnDestroy() override;
    void Fire() override;
    void SwitchOff() override;
};
