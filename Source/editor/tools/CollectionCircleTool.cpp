/*
 * Lays a collection around a circle while the user draws it with the gizmo. InitNewObject starts
 * the drawing, and each frame passes through FollowDrawnCircle. The drawing ends either in
 * OnCircleDrawDone, which places the collection, or in OnCircleDrawClosed, which removes it.
 * m_drawingNew tells a ring being placed from other circles, whose completion goes to the rigid
 * body layer.
 */
#include "editor/tools/CollectionCircleTool.h"

#include "editor/Gizmo.h"
#include "objects/CircleCollection.h"
#include "physics/CircleShape.h"

CircleCollection* CollectionCircleTool::GetCircleCollection() const {
    return dynamic_cast<CircleCollection*>(m_shapeCollection.Get());
}

void CollectionCircleTool::InitNewObject() {
    InitNewCollection();
    if (Gizmo* gizmo = GetGizmo(GizmoType::Circle); gizmo != nullptr && m_drawingNew) gizmo->Start(GizmoMode::Draw);
}

void CollectionCircleTool::FollowDrawnCircle(const GizmoStatus& status) {
    CircleCollection* collection = GetCircleCollection();
    CircleShape* circle = collection != nullptr ? collection->GetCircle() : nullptr;
    if (circle == nullptr) return;
    // The cast is unchecked: these handlers must be called only with the status of a circle gizmo.
    const auto& drawn = static_cast<const CircleGizmoStatus&>(status);
    if (drawn.radius > 0.0f) {
        collection->SetPosition(drawn.centre.x, drawn.centre.y, drawn.centre.z, 0.0f);
        // Position and radius are both set before the rebuild, so that the members are laid out
        // from the new circle.
        circle->m_radius = drawn.radius;
        RebuildIfLive();
    } else {
        // Only the members go at this point; the collection itself stays, so the same drawing can
        // grow a ring again.
        circle->m_radius = 0.0f;
        collection->KillChildren();
    }
}

void CollectionCircleTool::OnCircleDrawFrame(GizmoStatus& status) {
    if (m_drawingNew) FollowDrawnCircle(status);
}

void CollectionCircleTool::OnCircleDrawDone(GizmoStatus& status) {
    if (!m_drawingNew) {
        // A collision circle of the rigid body layer.
        RigidBodyTool::OnCircleDrawDone(status);
        return;
    }
    FollowDrawnCircle(status);
    const auto& drawn = static_cast<const CircleGizmoStatus&>(status);
    PlaceCollectionAt(drawn.centre);
    EndPlacing();
}

void CollectionCircleTool::OnCircleDrawClosed(GizmoStatus&) {
    // A ring drawn to nothing would stay as an empty collection no one can
    // see or pick: it goes, as a cancelled line does.
    if (CircleCollection* collection = GetCircleCollection()) {
        collection->KillChildren();
        collection->Kill();
    }
    EndPlacing();
}

void CollectionCircleTool::TweakAltKeyMouseMotion() {
    CollectionShapeTool::TweakAltKeyMouseMotion();
    if (CircleCollection* collection = GetCircleCollection()) {
        collection->Grow(m_cursorDelta.y, m_cursorDelta.y, 0.0f);
    }
}

void CollectionCircleTool::AddMember(Object* object) {
    CircleCollection* collection = GetCircleCollection();
    if (collection == nullptr || object == nullptr) return;
    CollectionShapeTool::AddMember(object);
    // The base class has already added the member, so without a gizmo it still belongs to the
    // collection and just does not slide.
    Gizmo* gizmo = StartSlide(GizmoType::Circle, object);
    if (gizmo != nullptr) gizmo->SetShape(collection->GetCircle());
}
