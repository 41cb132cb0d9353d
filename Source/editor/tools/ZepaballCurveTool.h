#pragma once

#include "editor/tools/CollectionCurveTool.h"
#include "objects/ObjectType.h"

// Lays collectible balls along a curve, the copies following the gizmo as it
// draws; the shape tool gives balls their "AssignNewSounds" button.
class ZepaballCurveTool : public CollectionCurveTool {
public:
    ZepaballCurveTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CollectionCurveTool(engine, cursor, input) {
        m_toolPath = "Zepaball/Curve";
        m_memberType = ObjectType::ZepaBall;
        m_liveRebuild = true;
    }
};
