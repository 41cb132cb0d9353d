#pragma once

#include "editor/InteractableTool.h"
#include "objects/Object.h"
#include "objects/ObjectType.h"

// Places art props: meshes chosen from the prop art, that stand on the land
// or float in the scene.
class ArtPropTool : public InteractableTool {
public:
    ArtPropTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : InteractableTool(engine, cursor, input) {
        m_toolPath = "Art/Prop";
        m_objectType = 34;
        m_meshName = "Default";
        m_renderKind = 1;
        m_artCategory = 2;
        m_flags = ToolFlags::Model | ToolFlags::DepthDrag | ToolFlags::RotateDrag | ToolFlags::GrowDrag |
                  ToolFlags::GroundSnapping;
    }

    // Ctrl + click on another prop groups the two into an art-prop set.
    void LinkObject(Object* other) override {
        if (other != nullptr && other->GetType() == ObjectType::ArtProp) {
            AddToBasis("Art/Collection", other, ObjectType::ArtPropBasis);
        }
    }
};
