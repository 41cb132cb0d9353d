#pragma once

#include "editor/tools/CollectionShapeTool.h"
#include "objects/ObjectType.h"

class PolygonCollection;

// Edits collections laid around a closed outline, drawn and edited with the
// polygon gizmo; the land tool stands on it. A new collection stays disabled
// until its outline is closed.
class CollectionPolygonTool : public CollectionShapeTool {
public:
    CollectionPolygonTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CollectionShapeTool(engine, cursor, input) {
        m_objectType = ObjectType::PolygonCollection;
        m_shapeCommand = "Polygon";
        m_flags = 0;
    }

    void OnPolygonDrawDone(GizmoStatus& status) override;
    // Drawing a new outline given up (a right click with no point left)
    // takes the collection away, as a cancelled line does.
    void OnPolygonDrawClosed(GizmoStatus& status) override;
    void OnPolygonEditFrame(GizmoStatus& status) override;
    void OnPolygonEditDone(GizmoStatus& status) override;
    // The polygon gizmo edits the outline at once.
    void Select(Object* object) override;
    void InitNewObject() override;
    // Members of a polygon collection are laid along ranges, not slid.
    void AddMember(Object* object) override;

    PolygonCollection* GetPolygonCollection() const;

protected:
    // The polygon gizmo edits the collection's outline (again).
    void EditOutline();
};
