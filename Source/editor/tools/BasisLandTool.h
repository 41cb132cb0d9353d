#pragma once

#include "editor/tools/BasisTool.h"
#include "objects/ObjectType.h"

// Groups lands into land sets and gives all of them one top and one front
// ground texture.
class BasisLandTool : public BasisTool {
public:
    BasisLandTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : BasisTool(engine, cursor, input) {
        m_toolPath = "Geometry/LandSet";
        m_objectType = ObjectType::LandBasis;
        m_flags = ToolFlags::Model | ToolFlags::DepthDrag | ToolFlags::TurnDrag | ToolFlags::ResizeDrag;
        m_artCategory = 1;
    }

    void LinkObject(Object* other) override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void OnArtChosen(ArtEntry* entry) override;
};
