#pragma once

#include <string>

#include "editor/ModelTool.h"

class RigidBody;
class Shape;

// The tool layer for rigid bodies: the physics values, and collision
// editing, in which the body's shapes are drawn, picked, dragged, copied and
// deleted and arranged in alternative placements (bases) that the save key
// writes to the shape file of the body's model folder.
class RigidBodyTool : public ModelTool {
public:
    RigidBodyTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Stop() override;
    void ApplyValues() override;
    void Draw(Graphics& graphics) override;
    void DrawHelpers(Graphics& graphics) override;
    void TweakCtrlKeyMouseMotion() override;
    void TweakAltKeyMouseMotion() override;
    void SaveData() override;
    void BeforeLevelSave() override;
    void AfterLevelSave() override;
    void OnCircleDrawDone(GizmoStatus& status) override;
    void OnBoxDrawDone(GizmoStatus& status) override;
    void OnPolygonDrawDone(GizmoStatus& status) override;
    void Select(Object* object) override;
    bool PlacingUpdate() override;
    bool SelectedUpdate() override;
    void InitNewObject() override;
    void BuildBars() override;
    void OnArtChosen(ArtEntry* entry) override;

    bool CollisionEditUpdate();
    bool InCollisionMode() const;
    RigidBody* GetBody() const;
    Shape* PickedShape() const;

    static void AddCircleShape(void* clientData);
    static void AddBoxShape(void* clientData);
    static void AddPolygonShape(void* clientData);
    static void EditShape(void* clientData);
    static void SwitchBasis(void* clientData);
    static void AddBasis(void* clientData);
    static void RemoveBasis(void* clientData);
    static void SwitchAnimation(void* clientData);
    static void SwitchDirection(void* clientData);

    // Gives every basis one more entry, for a shape just added.
    void GrowBases();
    // Removes the picked shape and its entry in every basis.
    void DeletePickedShape();

    int m_pickedShapeIndex = -1;
    Vector3 m_savedPosition;
    Vector4 m_savedDirection;
    int m_shapeBasis = 0;
    int m_basisBeforeEditing = 0;
    float m_animationTime = 0.0f;
    std::string m_animation;
    float m_restitution = 0.0f;
    float m_inverseMass = 0.0f;
    float m_friction = 0.0f;
    bool m_shapeDragged = false;
    bool m_shapeBeingAdded = false;
    bool m_copyFollows = false;
    bool m_collisionEditing = false;

private:
    void FloatBeforeCamera();
    void WriteBackBasis();
    void StartAdding(int32_t kind, const char* command);
    void RestoreSavedPlacement();
    // The playback speed the mesh had before editing stood its clip still.
    void RestoreMeshSpeed();
    float m_savedMeshSpeed = 1.0f;
    bool m_meshSpeedSaved = false;
    bool m_restoredForSave = false;
    Vector3 m_floatingPosition;
    Vector4 m_savedDirectionForSave;
};
