#pragma once

#include "editor/tools/CollectionLineTool.h"
#include "objects/ObjectType.h"

// Lays collectible balls in a row along a line, the copies following the gizmo as it
// draws; the shape tool gives balls their "AssignNewSounds" button.
class ZepaballLineTool : public CollectionLineTool {
public:
    ZepaballLineTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CollectionLineTool(engine, cursor, input) {
        m_toolPath = "Zepaball/Line";
        m_memberType = ObjectType::ZepaBall;
        m_liveRebuild = true;
    }
};
