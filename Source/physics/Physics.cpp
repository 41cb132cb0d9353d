#include "physics/Physics.h"

Physics::Physics(GameEngine& engine) : System(engine) {}
