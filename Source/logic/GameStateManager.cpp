#include "logic/GameStateManager.h"

GameStateManager::GameStateManager(GameEngine& engine) : System(engine) {}
