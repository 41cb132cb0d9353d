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
    static constexpr float kSeparationStep = 5.0f;

    CollectionShapeTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Draw(Graphics& graphics) override;
    void TweakCtrlKeyMouseWheelUp() override;
    void TweakCtrlKeyMouseWheelDown() override;
    void OnLineSlideDone(GizmoStatus& status) override;
    void OnCircleSlideDone(GizmoStatus& status) override;
    void OnCurveSlideDone(GizmoStatus& status) override;
    void Select(Object* object) override;
    void TakeObject(Object* object, Tool* sender) override;
    void BuildBars() override;

    // Lays the members out again along the collection's shape: a new member
    // set up by its own tool, then its copies. Triggers that targeted the
    // old members target the new ones in their place.
    virtual void RebuildMembers();

    // Gives every member a random "Zepaball" note sound (the ball tools'
    // button).
    void AssignNewSounds();
    static void AssignNewSoundsButton(void* clientData);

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

protected:
    // The common start of a new shape collection; the shape tool then starts
    // its gizmo in draw mode.
    void InitNewCollection();
    // The drawn shape is complete: the collection stays in the level and the
    // tool lets it go.
    void EndPlacing();
    // The member a gizmo slid along the shape goes to its own tool.
    void HandOverSlidMember(int32_t gizmoKind);
    // Starts the gizmo in slide mode with the object attached.
    Gizmo* StartSlide(int32_t gizmoKind, Object* object);
    // Moves the collection to a point without carrying its shape along.
    void PlaceCollectionAt(const Vector3& point);
    void RebuildIfLive();
};
