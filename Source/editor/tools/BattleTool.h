#pragma once

#include "editor/tools/TriggerTool.h"
#include "objects/ObjectType.h"

// Places and edits battles, the triggers that spawn enemies and wait for
// them; the base of the three battle event tools.
class BattleTool : public TriggerTool {
public:
    BattleTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : TriggerTool(engine, cursor, input) {
        m_toolPath = "Battle";
        m_objectType = ObjectType::Battle;
        m_hiddenFromToolsBar = true;
    }
};
