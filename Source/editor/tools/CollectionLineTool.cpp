/*
 * Feeds the points of the line gizmo into a line collection. InitNewObject starts the gizmo in
 * draw mode, each draw frame then stretches the line from the first point to the cursor, and the
 * done or closed callback ends the placing. The frame and done callbacks act only while
 * m_drawingNew is set, which EndPlacing clears. AddMember uses the same gizmo in slide mode on the
 * finished line.
 */
#include "editor/tools/CollectionLineTool.h"

#include "editor/Gizmo.h"
#include "objects/LineCollection.h"
#include "physics/LineShape.h"

LineCollection* CollectionLineTool::GetLineCollection() const {
    return dynamic_cast<LineCollection*>(m_shapeCollection.Get());
}

void CollectionLineTool::InitNewObject() {
    InitNewCollection();
    // A collection that this tool is not placing has m_drawingNew false and keeps its line, so the
    // gizmo stays idle.
    if (Gizmo* gizmo = GetGizmo(GizmoType::Line); gizmo != nullptr && m_drawingNew) gizmo->Start(GizmoMode::Draw);
}

void CollectionLineTool::OnLineDrawFrame(GizmoStatus& status) {
    LineCollection* collection = GetLineCollection();
    if (!m_drawingNew || collection == nullptr) return;
    LineShape* line = collection->GetLine();
    if (line == nullptr) return;
    auto& drawn = static_cast<LineGizmoStatus&>(status);
    // With one point fixed, the cursor stands in for the second. A first point at x 0 and a cursor
    // at x 100 put the collection at x 50, halfway along the line.
    if (drawn.pointCount == 1) {
        PlaceCollectionAt((drawn.points[0] + drawn.cursorPoint) * 0.5f);
        line->SetEndPoints(drawn.points[0], drawn.cursorPoint);
        line->Recompute();
        RebuildIfLive();
    } else {
        // With any other point count there is no line to show, so it collapses to zero length and
        // the members laid out by earlier frames go.
        line->SetEndPoints(Vector3(), Vector3());
        line->Recompute();
        collection->KillChildren();
    }
}

void CollectionLineTool::OnLineDrawDone(GizmoStatus& status) {
    LineCollection* collection = GetLineCollection();
    if (!m_drawingNew || collection == nullptr) return;
    auto& drawn = static_cast<LineGizmoStatus&>(status);
    if (LineShape* line = collection->GetLine()) {
        PlaceCollectionAt((drawn.points[0] + drawn.points[1]) * 0.5f);
        line->SetEndPoints(drawn.points[0], drawn.points[1]);
        line->Recompute();
    }
    RebuildIfLive();
    EndPlacing();
}

void CollectionLineTool::OnLineDrawClosed(GizmoStatus&) {
    if (LineCollection* collection = GetLineCollection()) {
        collection->KillChildren();
        collection->Kill();
    }
    EndPlacing();
}

void CollectionLineTool::TweakAltKeyMouseMotion() {
    LineCollection* collection = GetLineCollection();
    if (collection == nullptr) return;
    // Only the vertical part of the mouse motion changes the length.
    collection->ExtendLine(m_cursorDelta.y);
    RebuildIfLive();
}

void CollectionLineTool::AddMember(Object* object) {
    LineCollection* collection = GetLineCollection();
    if (collection == nullptr || object == nullptr) return;
    // The object becomes a child first, then the gizmo starts to slide it.
    CollectionShapeTool::AddMember(object);
    auto* gizmo = static_cast<LineGizmo*>(StartSlide(GizmoType::Line, object));
    LineShape* line = collection->GetLine();
    if (gizmo == nullptr || line == nullptr) return;
    // The gizmo works on its own two points, so they are filled from the collection's line. A
    // count of 2 marks the line as complete before ComputeLine runs.
    gizmo->m_status.points[0] = line->m_begin;
    gizmo->m_status.points[1] = line->m_end;
    gizmo->m_status.pointCount = 2;
    gizmo->ComputeLine();
}
