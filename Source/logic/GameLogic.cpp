#include "logic/GameLogic.h"

GameLogic::GameLogic(GameEngine& engine) : System(engine), m_cameraSwitch(engine) {}
