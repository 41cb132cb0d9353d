#pragma once

#include <list>
#include <string>
#include <vector>

#include "editor/RigidBodyTool.h"

class Interactable;
class MoverItem;

// The tool layer for objects with logic items: a path with its mover, a
// lock-on priority, levitation, ground snapping along a land's outline with
// the tile offsets, and a group per particle effect with an emit button.
class InteractableTool : public RigidBodyTool {
public:
    InteractableTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void DestroyObject() override;
    void Stop() override;
    void ApplyValues() override;
    void Draw(Graphics& graphics) override;
    void DrawHelpers(Graphics& graphics) override;
    void TweakCtrlKeyMouseMotion() override;
    void TweakAltKeyMouseMotion() override;
    void SaveData() override;
    void OnLineEditDone(GizmoStatus& status) override;
    void OnCircleEditDone(GizmoStatus& status) override;
    void OnCurveDrawDone(GizmoStatus& status) override;
    void OnCurveEditFrame(GizmoStatus& status) override;
    void OnCurveEditDone(GizmoStatus& status) override;
    void OnPolygonDrawDone(GizmoStatus& status) override;
    void OnPolygonEditFrame(GizmoStatus& status) override;
    void OnPolygonEditDone(GizmoStatus& status) override;
    void OnPolygonSlideDone(GizmoStatus& status) override;
    void OnPolygonSlideClosed(GizmoStatus& status) override;
    void OnPolygonRangeDone(GizmoStatus& status) override;
    void OnPolygonRangeClosed(GizmoStatus& status) override;
    void Select(Object* object) override;
    void ReleaseObject() override;
    bool PlacingUpdate() override;
    bool SelectedUpdate() override;
    void InitNewObject() override;
    void BuildBars() override;
    virtual void GatherPieces();

    Interactable* GetInteractable() const;
    // The mover of the current path kind, or null.
    MoverItem* CurrentMover() const;
    void ShowPathSection(bool show);
    void ShowPrioritySection(bool show);
    void BuildEffectSection();

    static void EditPath(void* clientData);
    static void NoPath(void* clientData);
    static void LinePath(void* clientData);
    static void CirclePath(void* clientData);
    static void CurvePath(void* clientData);
    static void PolygonPath(void* clientData);
    // Starts the range pick of "TileOnGround" (waiting for a land first when
    // the object sits on none).
    void BeginTileOnGround() { BeginGround(true); }
    static void TileOnGround(void* clientData);
    static void ScotchOnGround(void* clientData);
    static void UpdateOffset(void* clientData);
    static void EmitButton(void* clientData);
    static void EditAngularMovement(void* clientData);
    static void NoAngularMovement(void* clientData);
    // The selected frame while the rotation limits are set.
    void AngularEditUpdate();

    void ClearPath();
    void MakePath(int pathType);
    void StartPathEditing();
    void EmitEffect(int32_t kind);
    void EmitSplash(int32_t kind);
    // An object with a path gets the path effect of its path's kind when it
    // has none: emitted once along the path, with no life time, and with its
    // kind's values applied again.
    void AddPathEffectOfPath();
    // The edited object's path-effect look (scale and bloom) given to
    // another object's path effect, which emits; nothing unless both have one.
    static void SharePathEffect(const Interactable& edited, Interactable& other);
    // A kind-wide size: the object gets the scale on all three axes unless
    // it has it already, and its bounds follow.
    static void GiveEvenScale(Object& object, float scale);

    struct EffectEmitterEntry {
        void (InteractableTool::*emit)(int32_t);
        InteractableTool* tool;
        int32_t kind;
        std::string suffix;
        std::string effect;
    };

    int m_priority = 0;
    int m_pathType = 0;
    int m_travelType = 4;
    float m_speed = 20.0f;
    float m_innerRadius = 0.0f;
    float m_outerRadius = 0.0f;
    float m_angularSpeed = 20.0f;
    float m_levitationFrequency = 0.0f;
    float m_levitationForce = 0.0f;
    float m_levitationDamping = 0.0f;
    std::string m_savedShapeCommand;
    bool m_scotchMode = false;
    bool m_tileMode = false;
    bool m_pathEditing = false;
    bool m_offerTileOnGround = true;
    bool m_offerScotchOnGround = true;
    bool m_offsetEditing = false;
    bool m_ctrlHeld = false;
    bool m_altHeld = false;
    bool m_offerUpdateOffset = true;
    // A new object waits at once for a range on a land's outline, a cancelled
    // range starts the pick again, and once the range is tiled the new object
    // itself goes: its copies along the outline are what the tool placed.
    bool m_tilesWhenNew = false;
    // Offset editing began on a selected object: it goes back to its place
    // and the tool stops when the editing ends.
    bool m_offsetFromSelection = false;
    Vector3 m_offsetSavedPosition;
    bool m_angularEditing = false;
    bool m_firstLimitSet = false;
    bool m_turnDirection = false;
    Vector3 m_firstLimitPoint;
    Vector3 m_handPoint;
    bool m_handPointSet = false;
    std::vector<ObjectPtr<Object>> m_pieces;
    std::vector<int32_t> m_extraItemKinds;
    std::list<EffectEmitterEntry> m_emitters;

private:
    void FinishPath(int32_t effectKind);
    void BeginGround(bool tile);
    bool EditOffsetUpdate();
    void EndOffsetEditing();
    void ApplyPathValues();
    // The names the last effect build added, removed before the next.
    std::vector<std::string> m_effectNames;
};
