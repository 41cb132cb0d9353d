#pragma once

#include "editor/tools/BarrageTool.h"
#include "objects/ObjectType.h"

// Places and edits gates, the barriers that open for the player; the base of
// the battle and switch gate tools.
class GateTool : public BarrageTool {
public:
    GateTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : BarrageTool(engine, cursor, input) {
        m_toolPath = "Gate/NormalGate";
        m_objectType = ObjectType::Gate;
    }
};
