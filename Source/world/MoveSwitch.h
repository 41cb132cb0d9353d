/*
 * Tags the object as a MoveSwitch and replaces the Switch behaviour for starting, firing,
 * switching off and being destroyed.
 */
#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Switch.h"

// A switch that moves its targets.
class MoveSwitch : public Switch {
public:
    explicit MoveSwitch(GameEngine& engine) : Switch(engine) {
        m_type = ObjectType::MoveSwitch;
    }

    void Start() override;
    void OnDestroy() override;
    void Fire() override;
    void SwitchOff() override;
};
