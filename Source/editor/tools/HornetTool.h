#pragma once

#include "editor/tools/EnemyTool.h"

// Places hornets, which fly their path at its speed and bob with a
// levitation every hornet of the level shares.
class HornetTool : public EnemyTool {
public:
    HornetTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    void InitNewObject() override;
};
