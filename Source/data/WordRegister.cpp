#include "data/WordRegister.h"

WordRegister::WordRegister(GameEngine& engine) : System(engine) {}
