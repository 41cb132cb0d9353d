#pragma once

#include "editor/tools/CollectionShapeTool.h"
#include "objects/ObjectType.h"

class CurveCollection;

// Edits collections whose members lie along a chain of Bezier segments,
// drawn and edited with the Bezier gizmo; the tubes stand on it.
class CollectionCurveTool : public CollectionShapeTool {
public:
    CollectionCurveTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CollectionShapeTool(engine, cursor, input) {
        m_objectType = ObjectType::CurveCollection;
        m_shapeCommand = "Curve";
        m_flags = 0;
    }

    void OnCurveDrawFrame(GizmoStatus& status) override;
    void OnCurveDrawDone(GizmoStatus& status) override;
    void OnCurveEditFrame(GizmoStatus& status) override;
    void OnCurveEditDone(GizmoStatus& status) override;
    // The Bezier gizmo edits the curve at once.
    void Select(Object* object) override;
    void InitNewObject() override;
    // The member slides along the curve until it is dropped.
    void AddMember(Object* object) override;

    CurveCollection* GetCurveCollection() const;

protected:
    // The collection stands where its curve's bounds centre it.
    void FollowCurve();
};
