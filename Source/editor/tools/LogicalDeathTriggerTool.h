#pragma once

#include "editor/InteractableTool.h"

// Draws box death triggers from corner to corner.
class LogicalDeathTriggerTool : public InteractableTool {
public:
    LogicalDeathTriggerTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void OnBoxDrawDone(GizmoStatus& status) override;
    // A box never finished leaves no trigger.
    void OnBoxDrawClosed(GizmoStatus& status) override;
    void InitNewObject() override;
};
