#pragma once

#include "editor/InteractableTool.h"
#include "objects/ObjectType.h"

// Lays model death triggers in a row along a stretch of a land's outline: a
// new trigger waits at once for the stretch, and a cancelled pick starts
// again.
class TilableDeathTriggerTool : public InteractableTool {
public:
    TilableDeathTriggerTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : InteractableTool(engine, cursor, input) {
        m_toolPath = "DeathTrigger/Tile";
        m_objectType = ObjectType::DeathTrigger;
        m_renderKind = 1;
        m_artCategory = 4;
        m_flags = ToolFlags::Model | ToolFlags::GroundSnapping;
        m_attachMode = 3;
        m_offerTileOnGround = false;
        m_offerScotchOnGround = false;
        m_tilesWhenNew = true;
    }
};
