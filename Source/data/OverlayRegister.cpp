#include "data/OverlayRegister.h"

OverlayRegister::OverlayRegister(GameEngine& engine) : System(engine) {}
