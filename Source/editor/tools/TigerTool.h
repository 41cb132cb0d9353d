#pragma once

#include "editor/tools/EnemyTool.h"

// Places tigers on a land's outline, with the hiss every tiger of the level
// makes at each end of its run.
class TigerTool : public EnemyTool {
public:
    TigerTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;

    int m_hissTime = 0;
};
