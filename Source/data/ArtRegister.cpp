#include "data/ArtRegister.h"

ArtRegister::ArtRegister(GameEngine& engine) : System(engine) {}
