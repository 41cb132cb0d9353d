#pragma once

#include "engine/System.h"

// The player's saved progress: skins, medals, last pod and diamonds.
class SaveFile : public System {
public:
    explicit SaveFile(GameEngine& engine);
};
