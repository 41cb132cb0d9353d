#pragma once

#include <cstdint>

#include "editor/tools/CollectionTool.h"

class ShapeCollection;

// The base of the tools for shape collections, which lay copies of one
// member along a shape of their own at a separation: it creates the member,
// lays the copies out again, and keeps the collection's shape in step with
// the gizmo that draws it.
class CollectionShapeTool : public CollectionTool {
public:
    static constexpr float kSmallestSeparation = 50.0f;
    static constexpr float kLargestSeparation = 350.0f;

    CollectionShapeTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void TakeObject(Object* object, Tool* sender) override;

    // Lays the members out again along the collection's shape.
    virtual void RebuildMembers();

    ShapeCollection* GetShapeCollection() const;

    ObjectPtr<Object> m_shapeCollection;
    int32_t m_travelType = 0;
    float m_speed = 20.0f;
    float m_separation = kSmallestSeparation;
    // Rebuild the copies while the shape is drawn or edited.
    bool m_liveRebuild = false;
    // The collection's own shape is being drawn for the first time.
    bool m_drawingNew = false;
    // The object type RebuildMembers creates.
    int32_t m_memberType = 0;
    // The collection whose shape the gizmo callbacks update.
    ObjectPtr<Object> m_editedCollection;
};
