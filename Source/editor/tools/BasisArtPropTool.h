#pragma once

#include "editor/tools/BasisTool.h"
#include "objects/ObjectType.h"

// Groups art props into art-prop sets: a Ctrl-clicked prop joins the set,
// and a Ctrl-clicked set (or a prop of one) brings all its props along.
class BasisArtPropTool : public BasisTool {
public:
    BasisArtPropTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : BasisTool(engine, cursor, input) {
        m_toolPath = "Art/Collection";
        m_objectType = ObjectType::ArtPropBasis;
        m_flags = ToolFlags::DepthDrag | ToolFlags::RotateDrag | ToolFlags::GrowDrag | ToolFlags::GroundSnapping;
    }

    void LinkObject(Object* other) override;

private:
    // Moves every member of another set into this one; the set itself
    // (this basis) is left alone.
    void Merge(Object* set);
};
