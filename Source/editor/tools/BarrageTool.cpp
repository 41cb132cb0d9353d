/*
 * Places barriers by sliding them along their parent land's outline and changes their tile count
 * with the wheel. The handlers fetch the barrier afresh through EditedBarrier, whose cast gives
 * null for no object or another type, and then do nothing.
 */
#include "editor/tools/BarrageTool.h"

#include "editor/Gizmo.h"
#include "editor/LandOutline.h"
#include "world/Barrage.h"

BarrageTool::BarrageTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_attachType = ObjectType::Land;
    m_attachMode = GizmoMode::Slide;
    m_shapeCommand = "Polygon";
    m_dragShape = "Polygon";
    // The barrier builds its own tile models.
    m_flags = 0;
}

Barrage* BarrageTool::EditedBarrier() const { return dynamic_cast<Barrage*>(CurrentObject()); }

void BarrageTool::UseParentOutline(Gizmo* gizmo) {
    Barrage* barrier = EditedBarrier();
    if (gizmo == nullptr || barrier == nullptr) return;
    if (PolygonShape* outline = OutlineOf(barrier->m_parent)) gizmo->SetShape(outline);
}

void BarrageTool::SlideOnParent() {
    Barrage* barrier = EditedBarrier();
    if (barrier == nullptr) return;
    PolygonShape* outline = OutlineOf(barrier->m_parent);
    // Checked before the gizmo is created, so a barrier without an outline under it does not get
    // one with no shape to follow.
    if (outline == nullptr) return;
    Gizmo* gizmo = CreatePolygonGizmo();
    gizmo->Start(GizmoMode::Slide);
    gizmo->SetAttachedObject(barrier);
    gizmo->SetShape(outline);
}

void BarrageTool::TweakCtrlKeyMouseWheelUp() {
    if (Barrage* barrier = EditedBarrier()) barrier->AddTiles();
}

void BarrageTool::TweakCtrlKeyMouseWheelDown() {
    if (Barrage* barrier = EditedBarrier()) barrier->RemoveTiles();
}

void BarrageTool::OnPolygonSlideDone(GizmoStatus&) {
    // The barrier stays where the slide left it.
    if (m_placing) ReleaseObject();
}

void BarrageTool::InitNewObject() {
    InteractableTool::InitNewObject();
    // The base call comes first because the barrier is looked up as the current object only after
    // it.
    if (Barrage* barrier = EditedBarrier()) barrier->SetPosition(m_cursor->x, m_cursor->y, m_cursor->z, m_cursor->w);
}
