#include "data/UIRegister.h"

UIRegister::UIRegister(GameEngine& engine) : System(engine) {}
