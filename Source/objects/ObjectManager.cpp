#include "objects/ObjectManager.h"

ObjectManager::ObjectManager(GameEngine& engine) : System(engine) {}
