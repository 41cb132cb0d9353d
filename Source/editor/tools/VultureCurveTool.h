#pragma once

#include "editor/tools/VultureTool.h"

// Places vulture spawners whose vultures fly one Bezier segment drawn from
// the muzzle; selecting one edits its curve at once.
class VultureCurveTool : public VultureTool {
public:
    VultureCurveTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void OnCurveDrawFrame(GizmoStatus& status) override;
    void OnCurveDrawDone(GizmoStatus& status) override;
    // The edit runs for as long as the spawner is selected.
    void OnCurveEditDone(GizmoStatus& status) override;
    void Select(Object* object) override;
    void InitNewObject() override;
};
