#pragma once

#include "editor/tools/GateTool.h"

// Places switch gates; "AddSwitch" gives the gate one more switch of its
// own, which the switch tool then places.
class GateSwitchTool : public GateTool {
public:
    GateSwitchTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void BuildBars() override;

    static void AddSwitch(void* clientData);
};
