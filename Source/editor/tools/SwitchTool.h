#pragma once

#include "editor/tools/TriggerTool.h"
#include "objects/ObjectType.h"

// Places and edits switches, on the ground (slid along a land) or in the
// air; the base of the three switch kind tools.
class SwitchTool : public TriggerTool {
public:
    SwitchTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : TriggerTool(engine, cursor, input) {
        m_toolPath = "GenericSwitch";
        m_objectType = ObjectType::Switch;
        m_hiddenFromToolsBar = true;
        m_renderKind = 1;
        m_meshName = "DefaultSwitch";
        m_flags = ToolFlags::BoxSelect | ToolFlags::GroundSnapping;
        m_offerTileOnGround = false;
    }
};
