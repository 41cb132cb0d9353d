/*
 * Connects the polygon gizmo to the outline of a polygon collection. A new collection is disabled
 * while its outline is drawn, then receives the points, is closed and enabled. The same gizmo
 * callbacks also serve shapes being added and path editing, so the handlers test m_shapeBeingAdded
 * and m_pathEditing before touching the outline, and pass those cases to the base class. After a
 * path edit the gizmo is handed back to the outline.
 */
#include "editor/tools/CollectionPolygonTool.h"

#include "editor/Gizmo.h"
#include "objects/PolygonCollection.h"
#include "physics/PolygonShape.h"

PolygonCollection* CollectionPolygonTool::GetPolygonCollection() const {
    return dynamic_cast<PolygonCollection*>(m_shapeCollection.Get());
}

void CollectionPolygonTool::InitNewObject() {
    InitNewCollection();
    if (!m_drawingNew) return;
    if (Gizmo* gizmo = CreatePolygonGizmo()) gizmo->Start(GizmoMode::Draw);
    // OnPolygonDrawDone enables it again once the outline is closed.
    if (Object* collection = m_shapeCollection.Get()) collection->SetDisabled(true);
}

void CollectionPolygonTool::EditOutline() {
    if (PolygonCollection* collection = GetPolygonCollection()) {
        StartGizmo(GizmoType::Polygon, GizmoMode::Edit, collection->GetPolygon());
    }
}

void CollectionPolygonTool::Select(Object* object) {
    // The base call sets m_shapeCollection, which EditOutline reads to find the polygon.
    CollectionShapeTool::Select(object);
    EditOutline();
}

void CollectionPolygonTool::OnPolygonDrawDone(GizmoStatus& status) {
    if (m_shapeBeingAdded) {
        CollectionShapeTool::OnPolygonDrawDone(status);
        return;
    }
    // The base finishes the path first; only then can the gizmo return to the outline.
    if (m_pathEditing) {
        CollectionShapeTool::OnPolygonDrawDone(status);
        EditOutline();
        return;
    }
    PolygonCollection* collection = GetPolygonCollection();
    if (collection == nullptr) return;
    const auto& drawn = static_cast<const PolygonGizmoStatus&>(status);
    // The points are appended in the order they were drawn, and the outline is closed only after
    // the last one.
    for (const Vector3& point : drawn.drawnPolygon.m_points) collection->AddVertex(point.x, point.y, point.z);
    collection->ClosePolygon(false);
    collection->SetDisabled(false);
    EndPlacing();
}

void CollectionPolygonTool::OnPolygonDrawClosed(GizmoStatus& status) {
    // Only a new outline given up removes the collection; in the other cases the base class
    // decides.
    if (m_shapeBeingAdded || m_pathEditing || !m_drawingNew) {
        CollectionShapeTool::OnPolygonDrawClosed(status);
        return;
    }
    if (Object* collection = m_shapeCollection.Get()) collection->Kill();
    EndPlacing();
}

void CollectionPolygonTool::OnPolygonEditFrame(GizmoStatus& status) {
    if (m_pathEditing) {
        CollectionShapeTool::OnPolygonEditFrame(status);
        return;
    }
    PolygonCollection* collection = GetPolygonCollection();
    PolygonShape* polygon = collection != nullptr ? collection->GetPolygon() : nullptr;
    if (polygon == nullptr) return;
    // The scale holds half extents: an outline 300 wide and 120 high gives 150 and 60.
    collection->m_scale.x = polygon->GetWidth() / 2.0f;
    collection->m_scale.y = polygon->GetHeight() / 2.0f;
}

void CollectionPolygonTool::OnPolygonEditDone(GizmoStatus& status) {
    // Outline edits were already applied frame by frame, so only a path edit has work left here.
    if (!m_pathEditing) return;
    CollectionShapeTool::OnPolygonEditDone(status);
    EditOutline();
}

void CollectionPolygonTool::AddMember(Object* object) { CollectionTool::AddMember(object); }
