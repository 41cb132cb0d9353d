#pragma once

#include "editor/InteractableTool.h"

// Places art props: meshes chosen from the prop art, that stand on the land
// or float in the scene. A right click while placing a new prop with a
// chosen art takes the art back and opens the choice again; the next one
// stops.
class ArtPropTool : public InteractableTool {
public:
    ArtPropTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Stop() override;
    // A drag slides the prop along the outline of the land it stands on.
    void UseParentOutline(Gizmo* gizmo) override;
    // Ctrl + click on another prop groups the two into an art-prop set.
    void LinkObject(Object* other) override;
    // A prop handed over (a land's "Add" button) stays where it is, selected,
    // with its art shown as the tool's.
    void TakeObject(Object* object, Tool* sender) override;
    void InitNewObject() override;
};
