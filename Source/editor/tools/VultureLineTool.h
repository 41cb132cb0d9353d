#pragma once

#include "editor/tools/VultureTool.h"

// Places vulture spawners whose vultures fly a straight line: the second
// click ends the line; an Alt-drag lengthens or shortens it (never below
// 100).
class VultureLineTool : public VultureTool {
public:
    VultureLineTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void TweakAltKeyMouseMotion() override;
    void OnLineDrawFrame(GizmoStatus& status) override;
    void OnLineDrawDone(GizmoStatus& status) override;
    void InitNewObject() override;
};
