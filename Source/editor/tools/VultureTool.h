#pragma once

#include "editor/tools/EnemyTool.h"
#include "objects/ObjectType.h"

// The base of the vulture spawner tools, one per spawn path kind. Only its
// subclasses are built.
class VultureTool : public EnemyTool {
public:
    VultureTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : EnemyTool(engine, cursor, input) {
        m_objectType = ObjectType::VultureSpawner;
        m_flags |= ToolFlags::Sound | ToolFlags::Collision | ToolFlags::TurnDrag;
        m_extraItemKinds.push_back(LogicItemType::ShootEffect);
    }
};
