#include "editor/ToolBox.h"

ToolBox::ToolBox(GameEngine& engine) : System(engine) {}
