#pragma once

#include "engine/System.h"

// The word images, found by name.
class WordRegister : public System {
public:
    explicit WordRegister(GameEngine& engine);
};
