#pragma once

#include "editor/InteractableTool.h"
#include "objects/ObjectType.h"

class Barrage;

// The base of the barrier tools: a barrier follows the cursor, is dropped on
// a land and slides along its outline until it is fixed; Ctrl + wheel grows
// and shrinks its stack of tiles. Only its subclasses are built.
class BarrageTool : public InteractableTool {
public:
    BarrageTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void UseParentOutline(Gizmo* gizmo) override;
    void TweakCtrlKeyMouseWheelUp() override;
    void TweakCtrlKeyMouseWheelDown() override;
    void OnPolygonSlideDone(GizmoStatus& status) override;
    void InitNewObject() override;

    Barrage* EditedBarrier() const;
    // The barrier slides along the outline of the land under it again.
    void SlideOnParent();
};
