#pragma once

#include "editor/tools/CollectionShapeTool.h"
#include "objects/ObjectType.h"

class CircleCollection;

// Edits collections whose members lie in a ring around a circle, drawn with
// the circle gizmo; Alt and the mouse widen the ring.
class CollectionCircleTool : public CollectionShapeTool {
public:
    CollectionCircleTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CollectionShapeTool(engine, cursor, input) {
        m_objectType = ObjectType::CircleCollection;
        m_shapeCommand = "Circle";
        m_flags = 0;
    }

    void TweakAltKeyMouseMotion() override;
    void OnCircleDrawFrame(GizmoStatus& status) override;
    void OnCircleDrawDone(GizmoStatus& status) override;
    void OnCircleDrawClosed(GizmoStatus& status) override;
    void InitNewObject() override;
    // The member slides around the circle until it is dropped.
    void AddMember(Object* object) override;

    CircleCollection* GetCircleCollection() const;

private:
    // The ring follows the gizmo's circle; none (no radius) empties it.
    void FollowDrawnCircle(const GizmoStatus& status);
};
