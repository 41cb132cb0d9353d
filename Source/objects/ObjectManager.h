#pragma once

#include "engine/System.h"

// Creates game objects by type id, lists them and reaps the dead.
class ObjectManager : public System {
public:
    explicit ObjectManager(GameEngine& engine);
};
