#pragma once

#include "engine/System.h"

// The collection files, found by name.
class CollectionRegister : public System {
public:
    explicit CollectionRegister(GameEngine& engine);
};
