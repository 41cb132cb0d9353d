#pragma once

#include "editor/tools/EnemyTool.h"

// Places snails on a land's outline; while its range is picked the snail
// turns to face the way it will creep, its shapes with it.
class SnailTool : public EnemyTool {
public:
    SnailTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void OnPolygonRangeFrame(GizmoStatus& status) override;
};
