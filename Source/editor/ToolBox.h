#pragma once

#include "engine/System.h"

// The editor's tools, the current tool and the group selection.
class ToolBox : public System {
public:
    explicit ToolBox(GameEngine& engine);
};
