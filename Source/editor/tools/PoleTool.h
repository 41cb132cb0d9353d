#pragma once

#include "editor/InteractableTool.h"

// The base of the pole tools: two-click placing (position, then aim) and a
// size shared by every pole of a kind. Only its subclasses are built.
class PoleTool : public InteractableTool {
public:
    PoleTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : InteractableTool(engine, cursor, input) {
        m_toolPath = "Pole";
        m_renderKind = 1;
        m_flags = ToolFlags::Path | ToolFlags::Priority | ToolFlags::PathEffects | ToolFlags::Collision;
    }
};
