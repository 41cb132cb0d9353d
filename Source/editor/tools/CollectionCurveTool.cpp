/*
 * Keeps a collection laid along a Bezier curve in step with the curve gizmo. While a new curve is
 * drawn, its segments are copied from the gizmo's status into the collection's CurveShape.
 * Afterwards Select hands that shape to the gizmo for editing, and OnCurveEditFrame refreshes what
 * is derived from the moved segments. FollowCurve then places the collection at the curve's own
 * position.
 */
#include "editor/tools/CollectionCurveTool.h"

#include <vector>

#include "editor/Gizmo.h"
#include "editor/InputFlags.h"
#include "objects/CurveCollection.h"
#include "physics/CurveShape.h"

CurveCollection* CollectionCurveTool::GetCurveCollection() const {
    return dynamic_cast<CurveCollection*>(m_shapeCollection.Get());
}

void CollectionCurveTool::InitNewObject() {
    InitNewCollection();
    if (Gizmo* gizmo = GetGizmo(GizmoType::Curve); gizmo != nullptr && m_drawingNew) gizmo->Start(GizmoMode::Draw);
}

void CollectionCurveTool::Select(Object* object) {
    CollectionShapeTool::Select(object);
    if (CurveCollection* collection = GetCurveCollection()) {
        // The gizmo is given the collection's own curve, which is why OnCurveEditFrame reads the
        // moved points from the shape and not from the status.
        StartGizmo(GizmoType::Curve, GizmoMode::Edit, collection->GetCurve());
    }
}

void CollectionCurveTool::FollowCurve() {
    CurveCollection* collection = GetCurveCollection();
    CurveShape* curve = collection != nullptr ? collection->GetCurve() : nullptr;
    if (curve != nullptr) PlaceCollectionAt(curve->GetPosition().Xyz());
}

void CollectionCurveTool::OnCurveDrawFrame(GizmoStatus& status) {
    CurveCollection* collection = GetCurveCollection();
    CurveShape* curve = collection != nullptr ? collection->GetCurve() : nullptr;
    if (!m_drawingNew || curve == nullptr) return;
    const auto& drawn = static_cast<const BezierGizmoStatus&>(status);
    // The status carries all segments drawn so far, so the shape is emptied and refilled;
    // appending alone would repeat the earlier ones.
    curve->Clear();
    if (drawn.segments.empty()) return;
    // The old members stood along the previous shape. Unless Ctrl is held they stay away until the
    // drawing is done.
    collection->KillChildren();
    for (const BezierSegment& segment : drawn.segments) curve->AddSegment(segment);
    curve->ComputeBounds(true);
    // Laying the rings out every frame of a long curve is slow: the copies
    // follow while Ctrl is held, and at the end.
    if (Held(InputFlags::CtrlKeyHeld)) RebuildIfLive();
}

void CollectionCurveTool::OnCurveDrawDone(GizmoStatus& status) {
    if (!m_drawingNew) {
        CollectionShapeTool::OnCurveDrawDone(status);
        return;
    }
    // Runs whether or not Ctrl is held, since the last drawn frame may have removed the members
    // without laying them out again.
    RebuildIfLive();
    FollowCurve();
    EndPlacing();
}

void CollectionCurveTool::OnCurveEditFrame(GizmoStatus& status) {
    CurveCollection* collection = GetCurveCollection();
    CurveShape* curve = collection != nullptr ? collection->GetCurve() : nullptr;
    if (curve == nullptr) return;
    const auto& edited = static_cast<const BezierGizmoStatus&>(status);
    if (edited.grabbed) RebuildIfLive();
    // The segments were moved point by point: the curve takes them again so
    // that its control points and bounds follow.
    const std::vector<BezierSegment> segments = curve->m_segments;
    // The loop below needs the copy because Clear empties the shape it would otherwise read from.
    curve->Clear();
    for (const BezierSegment& segment : segments) curve->AddSegment(segment);
    curve->ComputeBounds(true);
    FollowCurve();
}

// Each edit frame has already updated curve and collection, so nothing is left to do; the empty
// override also keeps the inherited handler from running.
void CollectionCurveTool::OnCurveEditDone(GizmoStatus&) {}

void CollectionCurveTool::AddMember(Object* object) {
    CurveCollection* collection = GetCurveCollection();
    CurveShape* curve = collection != nullptr ? collection->GetCurve() : nullptr;
    if (curve == nullptr || object == nullptr) return;
    CollectionShapeTool::AddMember(object);
    // The cast is unchecked and relies on the curve gizmo being a BezierGizmo; a null result stays
    // null for the test below.
    auto* gizmo = static_cast<BezierGizmo*>(StartSlide(GizmoType::Curve, object));
    if (gizmo == nullptr) return;
    gizmo->SetShape(curve);
    // OnCurveEditFrame keeps m_controlPoints in line with the segments, so a slide begun after an
    // edit gets the moved points.
    for (const Vector3& point : curve->m_controlPoints) gizmo->AddControlPoint(point, true);
}
