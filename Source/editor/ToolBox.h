#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/SelectionBox.h"
#include "editor/TransformHandle.h"
#include "engine/BlockPool.h"
#include "engine/CheckedPtr.h"
#include "engine/Message.h"
#include "engine/MessagePayloads.h"
#include "engine/System.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"

class Object;
class Tool;

// Owns every editor tool, runs the current one each editor frame, hands a
// picked object to the tool made for its kind, and gathers several objects
// into a group that is dragged, turned, scaled, cloned and deleted together.
// It listens on the bus from construction to the end, so objects are set up
// through their tools while levels load in play mode too.
class ToolBox : public System {
public:
    static constexpr int kTypeCount = 94;

    ToolBox(GameEngine& engine, const Vector4* cursor, const uint32_t* input);
    ~ToolBox() override;

    void Init() override;
    void Update(float dt) override;
    void Shutdown() override;
    void HandleMessage(Message& message) override;

    void SelectObject(Object* object, Tool* tool, bool startPlacing);
    Object* PickObject(int32_t typeFilter);
    void SetOrbitView(bool on) { m_orbitView = on; }
    bool IsOrbitView() const { return m_orbitView; }

    // Stops the current tool and lets the next press gather or pick.
    void StopCurrentTool();
    void ArmSelection() { m_armed = true; }
    void DisarmSelection() { m_armed = false; }
    void SetCurrentTool(Tool* tool);

    // Group operations.
    void MoveGroup();
    void RotateGroup(float degrees);
    void FitGroupBox();
    void GrowGroup();
    void ShrinkGroup();
    void CloneGroup();
    void DeleteGroup();
    void ClearGroup();
    void DrawGroupCorners();
    void DrawSavedBox();

    Tool* CurrentTool() const { return m_currentTool; }
    const std::vector<Tool*>& Tools() const { return m_tools; }
    // The "Collision" tool, kept beside the catalogue's tools: it has no row,
    // no "Tools" button and no part in finding an object's tool; it is found
    // by its path and opened from the model section of a tool's panel.
    Tool* CollisionTool() const { return m_collisionTool.get(); }
    Tool* FindTool(const char* path) const;
    Tool* ToolFor(Object* object) const;
    bool IsBusy() const { return m_busy; }
    bool IsArmed() const { return m_armed; }
    bool IsGroupActive() const { return m_groupActive; }
    // The live members, in the order they joined.
    std::vector<Object*> GroupMembers() const;
    const SelectionBox& GroupBox() const { return m_selectionBox; }
    TransformHandle& Handle() { return m_handle; }
    uint8_t* SelectFilter() { return m_selectFilter; }
    void SetToolPreset(int preset) { m_toolPreset = preset; }
    int ToolPreset() const { return m_toolPreset; }
    const std::vector<msg::RenderCommandRecord>& DrawQueue() const { return m_drawQueue; }

private:
    void SelectionStep();
    void AddToGroup(Object* object);
    void DropKilledReferences();
    bool CursorInGroupBox() const;
    std::vector<Object*> AllObjects() const;

    const Vector4* m_cursor;
    const uint32_t* m_input;
    BlockPool m_toolPool;
    std::vector<Tool*> m_tools;
    std::unique_ptr<Tool> m_collisionTool;
    Tool* m_currentTool = nullptr;
    SelectionBox m_selectionBox;
    TransformHandle m_handle;

    std::vector<ObjectPtr<Object>> m_group;
    float m_minX = 1e11f, m_minY = 1e11f, m_maxX = -1e11f, m_maxY = -1e11f;
    Vector3 m_grabOffset;
    Vector3 m_previousCursor;
    Vector3 m_cursorMotion;
    float m_savedHalfWidth = 0.0f, m_savedHalfHeight = 0.0f;
    Vector3 m_savedCentre;

    bool m_groupActive = false;
    bool m_dragging = false;
    bool m_clonePending = false;
    bool m_carriedOver = false;
    bool m_turnDone = false;
    bool m_boxShown = false;

    int m_toolPreset = 0;
    uint8_t m_selectFilter[kTypeCount] = {};
    bool m_busy = false;
    bool m_suspended = false;
    bool m_pressed = false;
    bool m_armed = false;
    bool m_orbitView = false;
    bool m_groupClearBlocked = false;
    bool m_boxSelectionBlocked = false;
    std::vector<msg::RenderCommandRecord> m_drawQueue;
};
