#include "data/RecordRegister.h"

RecordRegister::RecordRegister(GameEngine& engine) : System(engine) {}
