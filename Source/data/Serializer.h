#pragma once

#include "engine/System.h"

// Reads and writes every data file of the program.
class Serializer : public System {
public:
    explicit Serializer(GameEngine& engine);
};
