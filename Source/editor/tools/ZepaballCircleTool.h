#pragma once

#include "editor/tools/CollectionCircleTool.h"
#include "objects/ObjectType.h"

// Lays collectible balls in a ring, the copies following the gizmo as it
// draws; the shape tool gives balls their "AssignNewSounds" button.
class ZepaballCircleTool : public CollectionCircleTool {
public:
    ZepaballCircleTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CollectionCircleTool(engine, cursor, input) {
        m_toolPath = "Zepaball/Circle";
        m_memberType = ObjectType::ZepaBall;
        m_liveRebuild = true;
    }
};
