/*
 * Lets the user draw one cubic curve for a vulture spawner and edit it later. InitNewObject starts
 * the curve gizmo in draw mode, OnCurveDrawFrame ties the start to the muzzle and ends the draw,
 * and OnCurveDrawDone stores the segments. Select restarts the same gizmo in edit mode.
 */
#include "editor/tools/VultureCurveTool.h"

#include "editor/Gizmo.h"
#include "editor/tools/ToolMeshes.h"
#include "world/VultureSpawner.h"

namespace {
// One cubic segment.
constexpr std::size_t kCurvePoints = 4;
}  // namespace

VultureCurveTool::VultureCurveTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : VultureTool(engine, cursor, input) {
    m_toolPath = "Enemy/VutlureCurve";
    m_meshName = ToolMeshName(m_toolPath);
    m_shapeCommand = "Curve";
    m_vultureType = 1;
}

void VultureCurveTool::InitNewObject() {
    VultureTool::InitNewObject();
    if (EditedSpawner() == nullptr) return;
    GetGizmo(GizmoType::Curve)->Start(GizmoMode::Draw);
}

void VultureCurveTool::OnCurveDrawFrame(GizmoStatus& status) {
    auto& curve = static_cast<BezierGizmoStatus&>(status);
    const int points = static_cast<int>(curve.controlPoints.size());
    // The curve leaves from the muzzle, wherever the first click was.
    if (points == 1) curve.controlPoints.front() = Muzzle();
    AimWhileDrawing(points, m_cursor->Xyz());
    // A cubic segment has four control points, so the draw is marked done at the fourth.
    if (curve.controlPoints.size() >= kCurvePoints) curve.done = true;
}

void VultureCurveTool::OnCurveDrawDone(GizmoStatus& status) {
    auto& curve = static_cast<BezierGizmoStatus&>(status);
    VultureSpawner* spawner = EditedSpawner();
    if (spawner == nullptr || spawner->m_curvePath == nullptr) return;
    for (const BezierSegment& segment : curve.segments) spawner->m_curvePath->AddSegment(segment);
    spawner->m_curvePath->ComputeBounds(false);
    if (m_placing) ReleaseObject();
    // The local pointer still names the spawner here, whereas EditedSpawner() goes by the tool's
    // current state, which the release may have changed.
    spawner->CreateActivationTrigger();
}

void VultureCurveTool::OnCurveEditDone(GizmoStatus&) {}

void VultureCurveTool::Select(Object* object) {
    VultureTool::Select(object);
    VultureSpawner* spawner = EditedSpawner();
    if (spawner == nullptr) return;
    Gizmo* gizmo = GetGizmo(GizmoType::Curve);
    gizmo->Start(GizmoMode::Edit);
    gizmo->SetShape(spawner->m_curvePath);
    // Only a spawner without a trigger gets one, so selecting it repeatedly does not add more.
    if (spawner->m_activationTrigger == nullptr) spawner->CreateActivationTrigger();
}
