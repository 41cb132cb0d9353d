/*
 * Gives a vulture spawner a straight flight path. InitNewObject starts the line gizmo,
 * OnLineDrawFrame aims during the draw, and OnLineDrawDone stores the line from muzzle to second
 * point. TweakAltKeyMouseMotion later moves the end along the line's direction.
 */
#include "editor/tools/VultureLineTool.h"

#include "editor/Gizmo.h"
#include "editor/tools/ToolMeshes.h"
#include "world/VultureSpawner.h"

namespace {
// Applies to the mouse tweak alone; a freshly drawn line is not held to it.
constexpr float kShortestLine = 100.0f;
}  // namespace

VultureLineTool::VultureLineTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : VultureTool(engine, cursor, input) {
    m_toolPath = "Enemy/VultureLine";
    m_meshName = ToolMeshName(m_toolPath);
    m_shapeCommand = "Line";
    m_vultureType = 0;
}

void VultureLineTool::InitNewObject() {
    VultureTool::InitNewObject();
    if (EditedSpawner() == nullptr) return;
    GetGizmo(GizmoType::Line)->Start(GizmoMode::Draw);
}

void VultureLineTool::OnLineDrawFrame(GizmoStatus& status) {
    auto& line = static_cast<LineGizmoStatus&>(status);
    AimWhileDrawing(line.pointCount, line.cursorPoint);
}

void VultureLineTool::OnLineDrawDone(GizmoStatus& status) {
    auto& line = static_cast<LineGizmoStatus&>(status);
    VultureSpawner* spawner = EditedSpawner();
    if (spawner == nullptr || spawner->m_linePath == nullptr) return;
    spawner->m_linePath->m_begin = Muzzle();
    spawner->m_linePath->m_end = line.points[1];
    spawner->m_linePath->Recompute();
    spawner->CreateActivationTrigger();
    if (m_placing) ReleaseObject();
}

void VultureLineTool::TweakAltKeyMouseMotion() {
    VultureSpawner* spawner = EditedSpawner();
    LineShape* path = spawner != nullptr ? spawner->m_linePath : nullptr;
    if (path == nullptr) return;
    const Vector3 span = path->m_end - path->m_begin;
    const float length = span.Length();
    // A line of no length has no direction to move along, and dividing by its length would fail.
    if (!(length > 0.0f)) return;
    const Vector3 along = span * (1.0f / length);
    // Moving the cursor up (or across) pushes the end away; down pulls it in.
    const float step = m_cursorDelta.Length() * (m_cursorDelta.y >= 0.0f ? 1.0f : -1.0f);
    path->m_end = path->m_end + along * step;
    path->Recompute();
    // A line of 120 pulled in by 50 would be 70 long, so its end is set back to 100 along the old
    // direction.
    if ((path->m_end - path->m_begin).Length() < kShortestLine) {
        path->m_end = path->m_begin + along * kShortestLine;
        path->Recompute();
    }
}
