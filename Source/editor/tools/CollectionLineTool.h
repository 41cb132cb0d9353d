#pragma once

#include "editor/tools/CollectionShapeTool.h"
#include "objects/ObjectType.h"

class LineCollection;

// Edits collections whose members lie in a row along a line, drawn with the
// line gizmo; Alt and the mouse lengthen the line.
class CollectionLineTool : public CollectionShapeTool {
public:
    CollectionLineTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CollectionShapeTool(engine, cursor, input) {
        m_objectType = ObjectType::LineCollection;
        m_shapeCommand = "Line";
        m_flags = ToolFlags::TurnDrag;
    }

    void TweakAltKeyMouseMotion() override;
    void OnLineDrawFrame(GizmoStatus& status) override;
    void OnLineDrawDone(GizmoStatus& status) override;
    void OnLineDrawClosed(GizmoStatus& status) override;
    void InitNewObject() override;
    // The member slides along the line until it is dropped.
    void AddMember(Object* object) override;

    LineCollection* GetLineCollection() const;
};
