#pragma once

#include "engine/System.h"

// The input records, found by name.
class RecordRegister : public System {
public:
    explicit RecordRegister(GameEngine& engine);
};
