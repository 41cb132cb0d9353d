#pragma once

#include "editor/InteractableTool.h"

// The base of the trigger tools: a trigger is placed, sized and, with
// TriggerLinks, linked to its targets by Ctrl + click; its own selection box
// gathers objects. Only its subclasses are built.
class TriggerTool : public InteractableTool {
public:
    TriggerTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : InteractableTool(engine, cursor, input) {
        m_flags |= ToolFlags::BoxSelect;
    }
};
