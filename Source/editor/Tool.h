#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/ToolCommand.h"
#include "engine/CheckedPtr.h"
#include "engine/System.h"
#include "engine/TweakBar.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"

class Graphics;
class Gizmo;
struct GizmoStatus;
class Interactable;
class Object;
class Shape;
struct SoundEntry;

// The sixty gizmo callbacks: shape kind, gizmo mode and event.
#define ZEPALUNE_GIZMO_SHAPES(X, MODE, EVENT) \
    X(Line, MODE, EVENT) X(Box, MODE, EVENT) X(Circle, MODE, EVENT) X(Curve, MODE, EVENT) X(Polygon, MODE, EVENT)
#define ZEPALUNE_GIZMO_EVENTS(X, MODE) \
    ZEPALUNE_GIZMO_SHAPES(X, MODE, Frame) ZEPALUNE_GIZMO_SHAPES(X, MODE, Done) ZEPALUNE_GIZMO_SHAPES(X, MODE, Closed)
#define ZEPALUNE_GIZMO_CALLBACKS(X) \
    ZEPALUNE_GIZMO_EVENTS(X, Draw) ZEPALUNE_GIZMO_EVENTS(X, Edit) ZEPALUNE_GIZMO_EVENTS(X, Slide) \
    ZEPALUNE_GIZMO_EVENTS(X, Range)

// The feature bits a tool's constructor sets; the base reads only BoxSelect.
namespace ToolFlags {
enum : uint32_t {
    Model = 0x1,
    Physics = 0x2,
    Path = 0x4,
    Priority = 0x8,
    DepthDrag = 0x10,
    TurnDrag = 0x20,
    RotateDrag = 0x40,
    ResizeDrag = 0x100,
    GrowDrag = 0x200,
    GroundSnapping = 0x800,
    Rotation = 0x1000,
    TriggerLinks = 0x2000,
    Levitation = 0x4000,
    BoxSelect = 0x8000,
    PathEffects = 0x10000,
    Collision = 0x20000,
    Sound = 0x40000,
};
}

// The base of every editor tool. A tool edits one kind of object: it places
// a new one that follows the cursor until a click drops it, or edits a
// selected one in place. Everything it does in answer to input runs as named
// commands whose conditions read the editor's input word; subclasses change
// behaviour by overriding the operations behind the commands.
//
// A tool is a System but not a listener: it leaves the bus in its
// constructor, and the tool box hands it what it needs.
class Tool : public System {
public:
    Tool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);
    ~Tool() override;

    // Starts placing a new object.
    void Init() override;
    void Update(float dt) override;
    void Shutdown() override;
    void HandleMessage(Message& message) override;

    // Commands.
    virtual void MoveObject();
    virtual void SelectionBoxUsed();
    virtual void SelectionBoxStop();
    virtual void DestroyObject();
    virtual void CopyObject();
    virtual void Stop();
    virtual void ResetFlags();
    virtual void Void();
    virtual void Circle();
    virtual void Line();
    virtual void Polygon();
    virtual void Curve();
    virtual void Box();
    virtual void FixObject();
    virtual void LookForObject();
    // Copies the bar values into the object, every frame of both states.
    // The base takes a typed name once the Name bar holds one: a name that
    // cannot be a file name is refused with a console line and the bar stays
    // open; a safe one goes to ApplyName.
    virtual void ApplyValues();
    virtual void UseParentOutline(Gizmo* gizmo);
    virtual void AttachToObject(Object* target);
    virtual void SetObject(Object* object);
    virtual void Draw(Graphics& graphics);
    virtual void DrawHelpers(Graphics& graphics);
    // The renderer's hook for every tool registered to draw, each frame in
    // edit mode: the placing helpers while it places, then its selection.
    static void DrawInFrame(Tool& tool, Graphics& graphics);
    virtual void TweakAltKeyMouseWheelUp();
    virtual void TweakAltKeyMouseWheelDown();
    virtual void TweakCtrlKeyMouseWheelUp();
    virtual void TweakCtrlKeyMouseWheelDown();
    virtual void TweakCtrlKeyMouseMotion();
    virtual void TweakAltKeyMouseMotion();
    virtual void TweakShiftKeyMouseMotion();
    virtual void TweakZKeyMouseMotion();
    virtual void TweakXKeyMouseMotion();
    virtual void TweakXKeyPressed();
    virtual void TweakZKeyPressed();
    virtual void TweakCtrlKeyZKeyPressed();
    virtual void TweakCtrlKeyXKeyPressed();
    virtual void TweakAltKeyZKeyPressed();
    virtual void TweakAltKeyXKeyPressed();
    virtual void LinkObject(Object* other);
    virtual void OnBoxSelection(std::vector<Interactable*>& objects);
    virtual void SaveData();
    // Around the level write of the save key: a tool that holds its object
    // somewhere for editing puts it back where the level keeps it.
    virtual void BeforeLevelSave() {}
    virtual void AfterLevelSave() {}
    virtual void Select(Object* object);
    virtual void Deselect();
    virtual void TakeObject(Object* object, Tool* sender);
    virtual bool IsToolFor(Object* object);
    virtual void ReleaseObject();
    virtual void CreateObject();
    virtual bool PlacingUpdate();
    virtual bool SelectedUpdate();
    virtual void DrawSelectionCorners();
    virtual void ShowBars(bool on);
    virtual void InitNewObject();
    virtual void RegisterCommands();
    virtual void BuildBars();
    virtual void OnAssetChosen(SoundEntry* entry);
    // Uses the typed name, which ApplyValues has checked is a safe file
    // name. The base hides the Name bar; tools that name a file override it
    // and call the base.
    virtual void ApplyName();

#define ZEPALUNE_GIZMO_CALLBACK_DECL(shape, mode, event) virtual void On##shape##mode##event(GizmoStatus& status);
    ZEPALUNE_GIZMO_CALLBACKS(ZEPALUNE_GIZMO_CALLBACK_DECL)
#undef ZEPALUNE_GIZMO_CALLBACK_DECL

    // The tool's gizmo of a kind, made on first use; null for no kind.
    Gizmo* GetGizmo(int32_t kind);
    Gizmo* CreatePolygonGizmo();
    // The gizmo of a kind when the tool has made one.
    Gizmo* FindGizmo(int32_t kind) const;
    // Steps the gizmo of a shape command and hands its status to the
    // callbacks of its mode.
    void RunShapeCommand(int32_t kind);
    // The frame, done or closed callback (event 0, 1, 2) of a kind and mode.
    void CallGizmoCallback(int32_t kind, int32_t mode, int event, GizmoStatus& status);

    // Run once by the tool box after construction: drawing registration,
    // bars, commands.
    void Setup();
    std::string GetShortName() const;
    void StopGizmos();
    bool IsGizmoActive() const;
    void SetSelectionBlocked(bool on);
    void SetRightClickBlocked(bool on);
    void HandOverObject(bool initialise, Object* object);
    void MakeCurrent();
    void PickUnderCursor();
    // Ctrl + click grouping: the current object and the other object join one
    // basis of the type, edited by the basis tool of the path, which is then
    // made current. Two objects of one basis only select it.
    void AddToBasis(const char* basisToolPath, Object* other, int32_t basisType);
    bool RunCommand(const std::string& name);
    bool RunTweakCommands();
    void BeginDrag();
    void ApplyObjectGlobals(Object* object);
    // A new object of the type, set up by its own tool (MsgInitWithTool);
    // null, with a console line, when none could be made.
    Object* CreateThroughItsTool(int32_t type);
    // The tool's gizmo of a kind, started afresh in a mode on a shape.
    Gizmo* StartGizmo(int32_t kind, int32_t mode, Shape* shape);
    // The live objects of a type (all for 0), copied so that a walk over them
    // survives the next answer of the object manager.
    const std::vector<Object*>& FetchObjects(int32_t type);
    TweakBar* AddBar(const std::string& name);
    void BuildNameBar();
    void ShowNameBar();
    void BuildSfxBar();
    static void SfxButton(void* clientData);
    // Shows "Lock" or "UnLock" by the selected object's lock, neither
    // without a selected object.
    void ShowLockButton();
    static void Lock(void* clientData);
    static void UnLock(void* clientData);

    // An object died (the tool box passes on every kill notice). The base
    // forgets its attach target and picked object when they died, and
    // returns to idle without touching anything when its current object
    // died. A tool that keeps references of its own overrides this, calls
    // the base, and drops those that read null.
    virtual void ForgetKilledObjects();

    Object* CurrentObject() const { return m_currentObject.Get(); }
    bool IsSelected() const { return m_selected; }
    bool IsPlacing() const { return m_placing; }
    bool IsDragging() const { return m_dragging; }
    const std::vector<std::unique_ptr<TweakBar>>& Bars() const { return m_bars; }
    const std::map<std::string, ToolCommand>& Commands() const { return m_commands; }
    const Vector4* Cursor() const { return m_cursor; }
    const uint32_t* Input() const { return m_input; }
    bool Held(uint32_t bits) const { return (*m_input & bits) == bits; }

    struct SoundButton {
        Tool* tool;
        std::string name;
    };

    const Vector4* m_cursor;
    const uint32_t* m_input;
    std::string m_toolPath;
    std::string m_shapeCommand = "Void";
    std::string m_dragShape = "Void";
    ObjectPtr<Object> m_currentObject;
    ObjectPtr<Object> m_attachTarget;
    ObjectPtr<Object> m_pickedObject;
    int32_t m_objectType = 0;
    // No object has type -1, so a tool that never names an attach type
    // attaches to nothing.
    int32_t m_attachType = -1;
    int32_t m_attachMode = 2;
    uint32_t m_flags = 0;
    int m_nameBarIndex = -1;
    std::string m_typedName;
    Vector3 m_cursorDelta;
    Vector3 m_previousCursor;
    Vector3 m_grabOffset;
    float m_boxHalfWidth = 0.0f;
    float m_boxHalfHeight = 0.0f;
    Vector3 m_boxCentre;
    Vector3 m_boxAnchor;
    std::vector<Interactable*> m_objectsInBox;
    std::vector<Object*> m_fetchedObjects;
    bool m_selected = false;
    bool m_placing = false;
    bool m_dragging = false;
    bool m_placingCopy = false;
    bool m_vertexDragging = false;
    bool m_attachPending = false;
    bool m_handleGrabbed = false;
    bool m_shapeCommandsHeld = false;
    bool m_boxAnchored = false;
    bool m_hiddenFromToolsBar = false;
    bool m_nameBarOpen = false;
    int m_cornerStyle = 0;
    // Set while the current object is one this placing made (a new object, a
    // copy or a stamped clone), so that Stop removes only those.
    bool m_placingCreated = false;
    enum class LockButton { None, Lock, UnLock };
    LockButton m_lockButton = LockButton::None;
    // The SFX bar's buttons hold the addresses of these entries: a list, so
    // that no later append moves one.
    std::list<SoundButton> m_soundButtons;

protected:
    // The window frame the tool bars are laid out in.
    static constexpr int kBarFrameWidth = 1170;
    static constexpr int kBarFrameHeight = 760;
    // Puts a tool's own extra bar (art, registry, elements) to the left of
    // its parameters bar, its foot on the frame's foot.
    static void PlaceLeftOfParameters(TweakBar& bar, const TweakBar& parameters);

    std::vector<std::unique_ptr<TweakBar>> m_bars;
    std::map<std::string, ToolCommand> m_commands;
    // Made on first use and kept for the tool's life, one of each kind.
    std::vector<std::unique_ptr<Gizmo>> m_gizmos;

    // Sends the cursor to the plane z of an object. The depth message reads
    // 0 as "the default depth", so an object at z = 0 gets the plane z = 0
    // through the plane message instead.
    void SetCursorDepth(float z);
    void ResetCursorDepth();
    void SendLine(const Vector3& from, const Vector3& to, float width, float r, float g, float b, float a);
};
