#include "data/ParticleRegister.h"

ParticleRegister::ParticleRegister(GameEngine& engine) : System(engine) {}
