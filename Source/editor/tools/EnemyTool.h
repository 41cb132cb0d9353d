#pragma once

#include "editor/InteractableTool.h"
#include "logic/LogicItem.h"

// The base of the enemy tools, whose values are kind-wide: applying them
// writes them into every enemy of the tool's type. Only its subclasses are
// built.
class EnemyTool : public InteractableTool {
public:
    EnemyTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : InteractableTool(engine, cursor, input) {
        m_shapeCommand = "Void";
        m_renderKind = 1;
        m_flags = ToolFlags::Priority;
        m_extraItemKinds.push_back(LogicItemType::SplashEffect);
    }
};
