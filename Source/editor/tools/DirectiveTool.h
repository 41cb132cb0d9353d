#pragma once

#include "editor/ModelTool.h"
#include "objects/ObjectType.h"

// The base of the directive tools, which preview and tune the game's own
// on-screen directives and write their files. Only its subclasses are built.
class DirectiveTool : public ModelTool {
public:
    DirectiveTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : ModelTool(engine, cursor, input) {
        m_objectType = ObjectType::Directive;
        m_hiddenFromToolsBar = true;
        m_renderKind = 2;
        m_flags = ToolFlags::ResizeDrag;
    }
};
