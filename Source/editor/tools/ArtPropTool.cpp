/*
 * Sets up the interactable tool for art props and adapts its stopping, sliding, linking and
 * hand-over to them. The default art's name doubles as the mark for "nothing chosen yet": the
 * constructor starts with it, and Stop compares against it to decide between reopening the art
 * choice and ending the placing.
 */
#include "editor/tools/ArtPropTool.h"

#include <cstring>

#include "editor/Gizmo.h"
#include "editor/InputFlags.h"
#include "editor/LandOutline.h"
#include "objects/Model.h"
#include "objects/ObjectType.h"
#include "rendering/MeshRenderable.h"

namespace {

constexpr const char* kDefaultArt = "Default";

}  // namespace

ArtPropTool::ArtPropTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "Art/Prop";
    m_objectType = ObjectType::ArtProp;
    m_meshName = kDefaultArt;
    m_renderKind = 1;
    m_artCategory = 2;
    m_flags = ToolFlags::Model | ToolFlags::DepthDrag | ToolFlags::RotateDrag | ToolFlags::GrowDrag |
              ToolFlags::GroundSnapping;
}

void ArtPropTool::Stop() {
    // Only a right click takes the art back: a stop from the tool box (another
    // tool chosen) ends the placing, so no prop is left behind.
    const bool rightClick = Held(InputFlags::RightMouseReleased);
    // The first right click resets the art to the default and returns before the base Stop, so the
    // tool stays active. On the next one the name comparison gives 0, the condition fails and the
    // base Stop runs. The bounds are recomputed because they depend on the mesh just replaced.
    Model* prop = GetModel();
    if (rightClick && m_placing && m_placingCreated && !m_placingCopy && prop != nullptr && !IsArtChoiceOpen() &&
        std::strcmp(MeshText(), kDefaultArt) != 0) {
        if (MeshRenderable* mesh = prop->GetMeshRenderable()) mesh->SetArt(kDefaultArt);
        prop->ComputeBounds();
        SetMeshName(kDefaultArt);
        ModelTool::Mesh(this);
        return;
    }
    InteractableTool::Stop();
}

void ArtPropTool::UseParentOutline(Gizmo* gizmo) {
    Object* prop = CurrentObject();
    if (gizmo == nullptr || prop == nullptr) return;
    if (PolygonShape* outline = OutlineOf(prop->m_parent)) gizmo->SetShape(outline);
}

void ArtPropTool::LinkObject(Object* other) {
    if (other != nullptr && other->GetType() == ObjectType::ArtProp) {
        AddToBasis("Art/Collection", other, ObjectType::ArtPropBasis);
    }
}

void ArtPropTool::TakeObject(Object* object, Tool* sender) {
    // An object that is already current and selected needs no second take-over, so only the art
    // name is refreshed from its mesh.
    if (object == nullptr || object != CurrentObject() || !m_selected) {
        InteractableTool::TakeObject(object, sender);
        return;
    }
    if (const MeshRenderable* mesh = GetModel() != nullptr ? GetModel()->GetMeshRenderable() : nullptr) {
        SetMeshName(mesh->GetArtName().c_str());
    }
}

void ArtPropTool::InitNewObject() {
    InteractableTool::InitNewObject();
    if (m_bars.size() >= 3) m_bars[2]->SetVarVisible("TileOnGround", true);
}
