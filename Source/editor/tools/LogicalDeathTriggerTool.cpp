/*
 * Starts a box gizmo for each trigger being placed, then gives the trigger the drawn size and
 * centre and releases it, or stops the tool if the drawing is closed.
 */
#include "editor/tools/LogicalDeathTriggerTool.h"

#include "editor/Gizmo.h"
#include "objects/Object.h"
#include "objects/ObjectType.h"

LogicalDeathTriggerTool::LogicalDeathTriggerTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "DeathTrigger/Box";
    m_objectType = ObjectType::LogicalDeathTrigger;
    m_shapeCommand = "Box";
    m_flags = ToolFlags::ResizeDrag;
}

void LogicalDeathTriggerTool::InitNewObject() {
    InteractableTool::InitNewObject();
    if (m_placing) StartGizmo(GizmoType::Box, GizmoMode::Draw, nullptr);
}

void LogicalDeathTriggerTool::OnBoxDrawDone(GizmoStatus& status) {
    Object* trigger = CurrentObject();
    if (trigger == nullptr) return;
    auto& box = static_cast<BoxGizmoStatus&>(status);
    // The gizmo reports half sizes, so a half height of 3 becomes a height of 6.
    trigger->SetHeight(2.0f * box.halfHeight);
    trigger->SetWidth(2.0f * box.halfWidth);
    trigger->SetPosition(box.centre.x, box.centre.y, box.centre.z, 0.0f);
    // The bounds follow from size and position, so they are computed after both are set.
    trigger->ComputeBounds();
    ReleaseObject();
}

void LogicalDeathTriggerTool::OnBoxDrawClosed(GizmoStatus&) {
    StopGizmos();
    Stop();
}
