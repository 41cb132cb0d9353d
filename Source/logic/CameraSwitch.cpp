#include "logic/CameraSwitch.h"

CameraSwitch::CameraSwitch(GameEngine& engine) : System(engine) {}
