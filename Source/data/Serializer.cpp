#include "data/Serializer.h"

Serializer::Serializer(GameEngine& engine) : System(engine) {}
