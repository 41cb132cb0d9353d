#include "data/CollectionRegister.h"

CollectionRegister::CollectionRegister(GameEngine& engine) : System(engine) {}
