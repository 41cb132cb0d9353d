#pragma once

#include "editor/tools/GateTool.h"

// Places battle gates: each new gate comes with its own battle, linked both
// ways, whose enemies "AddEnemy" goes on to make in the battle tool.
class GateBattleTool : public GateTool {
public:
    GateBattleTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void InitNewObject() override;
    void BuildBars() override;

    static void AddEnemy(void* clientData);
};
