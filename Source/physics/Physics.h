#pragma once

#include "engine/System.h"

// The rigid-body and rope world, stepped once per frame.
class Physics : public System {
public:
    explicit Physics(GameEngine& engine);
};
