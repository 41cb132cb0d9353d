/*
 * Runs the common behaviour of an editor tool: placing a new object under the cursor, editing a
 * selected one and showing the tool's bars. Each frame Update takes either the placing or the
 * selected path, and both run commands by name from a table that pairs a condition on the input
 * bits with a member function. Shape commands drive gizmos, whose status comes back through
 * callbacks chosen by shape, mode and event. The current object, the placing and selected flags
 * and the cursor depth are the state these parts share. Setup fills the command table and builds
 * the bars, so no command runs before it.
 */
#include "editor/Tool.h"

#include <algorithm>
#include <cmath>

#include "editor/Gizmo.h"
#include "editor/InputFlags.h"
#include "editor/LandOutline.h"
#include "engine/Audio.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "engine/MathUtil.h"
#include "engine/SoundEntry.h"
#include "objects/Interactable.h"
#include "objects/Object.h"
#include "editor/tools/CollectionTool.h"
#include "platform/BarLayer.h"
#include "platform/Paths.h"
#include "rendering/Graphics.h"

namespace {

// The depth the cursor returns to once a tool lets go of its object.
constexpr float kDefaultCursorDepth = -200.0f;
constexpr float kRadiansToDegrees = 57.295779513f;
constexpr float kCornerMargin = 25.0f;

using Operation = ToolCommand::Operation;

// True means only that the condition held and the operation was called; the operation may still
// have returned early without doing anything.
bool Run(Tool& tool, Operation operation) {
    (tool.*operation)();
    return true;
}

template <uint32_t Bits>
bool WhenHeld(Tool& tool, Operation operation) {
    return tool.Held(Bits) ? Run(tool, operation) : false;
}

// Passes only while none of the bits is set, which is how Void and LookForObject follow the cursor
// with the left button up.
template <uint32_t Bits>
bool WhenClear(Tool& tool, Operation operation) {
    return (*tool.Input() & Bits) == 0 ? Run(tool, operation) : false;
}

// Needs a selected object too, so the mouse motion tweaks stay quiet while an object is still
// being placed.
template <uint32_t Bits>
bool WhenSelectedAndHeld(Tool& tool, Operation operation) {
    return tool.IsSelected() && tool.Held(Bits) ? Run(tool, operation) : false;
}

// The shape commands run while the tool's gizmo of their kind is active;
// asking makes the gizmo on first use.
template <int32_t Kind>
bool WhenGizmoActive(Tool& tool, Operation operation) {
    Gizmo* gizmo = tool.GetGizmo(Kind);
    return gizmo != nullptr && gizmo->IsActive() ? Run(tool, operation) : false;
}

Vector2 Size(const TweakBar& bar) {
    return Vector2(static_cast<float>(bar.Size(0)), static_cast<float>(bar.Size(1)));
}

Vector2 Position(const TweakBar& bar) {
    return Vector2(static_cast<float>(bar.Position(0)), static_cast<float>(bar.Position(1)));
}

}  // namespace

// Shifts by the width of the parameters bar, so a bar of that same width ends where the parameters
// bar begins. The lower edge rests on the bottom of the frame.
void Tool::PlaceLeftOfParameters(TweakBar& bar, const TweakBar& parameters) {
    bar.SetPosition(parameters.Position(0) - parameters.Size(0), kBarFrameHeight - bar.Size(1));
}

Tool::Tool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : System(engine), m_cursor(cursor), m_input(input) {
    // Tools hear nothing from the bus; the tool box hands them their input.
    Unsubscribe();
}

Tool::~Tool() = default;

void Tool::Init() {
    // Set before CreateObject, which clears it again when no object could be made.
    m_placing = true;
    CreateObject();
}

void Tool::Update(float) {
    bool fired = false;
    // Placing is tested first, so it wins should both flags be set.
    if (m_placing) {
        fired = PlacingUpdate();
        ShowBars(true);
    } else if (m_selected) {
        fired = SelectedUpdate();
        DrawSelectionCorners();
        // The flag is read again because SelectedUpdate can deselect, through Stop or
        // DestroyObject, and the bars then have to go in the same frame.
        ShowBars(m_selected);
    } else {
        ShowBars(false);
    }
    ShowLockButton();
    // Measured after the commands have run, so a command that reads the delta sees the value
    // stored by the previous Update.
    m_cursorDelta = m_cursor->Xyz() - m_previousCursor;
    m_previousCursor = m_cursor->Xyz();
    // Sent on every update, also with 0, so the busy state ends in the first frame in which no
    // tweak command fires.
    auto busy = MakeMessage<MsgSetToolBusy>();
    busy.on = fired ? 1 : 0;
    Broadcast(busy);
}

void Tool::Shutdown() { Unsubscribe(); }

void Tool::HandleMessage(Message&) {}

// ---- Commands ------------------------------------------------------------------

void Tool::MoveObject() {
    if (m_handleGrabbed || m_vertexDragging) return;
    using namespace InputFlags;
    // With one of these keys down, a left drag belongs to the tweak commands, and the object must
    // not move along with it.
    if ((*m_input & (ZKeyHeld | XKeyHeld | CtrlKeyHeld | ShiftKeyHeld | AltKeyHeld)) != 0) return;
    Object* object = CurrentObject();
    if (object == nullptr) return;
    float t = 1e6f;
    // The ray hit only starts the drag. From then on m_dragging keeps the object on the cursor
    // even when the ray misses it, until the flag is cleared, as ResetFlags does when the left
    // button is released.
    if (object->RayPick(t) != nullptr) BeginDrag();
    if (m_dragging) {
        object->SetPosition(m_cursor->x + m_grabOffset.x, m_cursor->y + m_grabOffset.y,
                            m_cursor->z + m_grabOffset.z, m_cursor->w);
    }
}

void Tool::BeginDrag() {
    Object* object = CurrentObject();
    if (object == nullptr || object->m_locked || m_dragging) return;
    SetCursorDepth(object->m_position.z);
    // Keeps the grabbed point under the cursor: an object at x 120 grabbed with the cursor at x
    // 100 gives an offset of 20, so moving the cursor to 130 puts the object at 150. The z offset
    // is 0, so the object takes the cursor's own z.
    m_grabOffset = Vector3(object->m_position.x - m_cursor->x, object->m_position.y - m_cursor->y, 0.0f);
    // A drag shape hands the drag to its gizmo, which moves the object.
    if (Gizmo* gizmo = GetGizmo(GizmoTypeFromName(m_dragShape))) {
        gizmo->Start(m_attachMode);
        gizmo->SetAttachedObject(object);
        gizmo->m_grabOffset = Vector4(m_grabOffset.x, m_grabOffset.y, m_grabOffset.z, 0.0f);
        UseParentOutline(gizmo);
        return;
    }
    m_dragging = true;
}

void Tool::SelectionBoxUsed() {
    if ((m_flags & ToolFlags::BoxSelect) == 0) return;
    // Only the first call of a drag sets the anchor; later calls stretch the box from it until
    // SelectionBoxStop.
    if (!m_boxAnchored) {
        m_boxAnchor = m_cursor->Xyz();
        m_boxAnchored = true;
    }
    m_boxCentre = (m_cursor->Xyz() + m_boxAnchor) * 0.5f;
    m_boxHalfWidth = std::fabs(m_cursor->x - m_boxAnchor.x) / 2.0f;
    m_boxHalfHeight = std::fabs(m_cursor->y - m_boxAnchor.y) / 2.0f;
    const std::vector<Object*>& objects = FetchObjects(0);
    // The list is rebuilt on each call, so an object drops out as soon as the box no longer
    // touches it.
    m_objectsInBox.clear();
    for (Object* object : objects) {
        auto* interactable = dynamic_cast<Interactable*>(object);
        if (interactable == nullptr || object->HasFlag(ObjectFlags::Culled)) continue;
        // Tests for overlap, not for containment, and ignores the object's rotation. With a half
        // width of 50, an object 40 wide counts up to 70 from the box's centre: at 65 it is in, at
        // 71 it is out.
        if (std::fabs(m_boxCentre.x - object->m_position.x) > m_boxHalfWidth + object->GetWidth() / 2.0f) continue;
        if (std::fabs(m_boxCentre.y - object->m_position.y) > m_boxHalfHeight + object->GetHeight() / 2.0f) continue;
        m_objectsInBox.push_back(interactable);
    }
    OnBoxSelection(m_objectsInBox);
}

void Tool::SelectionBoxStop() {
    if ((m_flags & ToolFlags::BoxSelect) == 0) return;
    // Draw checks this flag as well, so clearing it also takes the rectangle off the screen.
    m_boxAnchored = false;
    m_boxAnchor = Vector3();
    m_objectsInBox.clear();
}

// Kills the current object and drops what was tied to it: the selection and the running gizmos.
// m_placing is left alone; Stop, which calls this for an object still being placed, clears it
// afterwards.
void Tool::DestroyObject() {
    if (Object* object = CurrentObject()) object->Kill();
    m_currentObject.Reset();
    m_placingCreated = false;
    if (m_selected) Deselect();
    StopGizmos();
}

void Tool::CopyObject() {
    Object* object = CurrentObject();
    if (object == nullptr) return;
    Object* clone = object->Clone();
    if (clone == nullptr) {
        ConsoleLine("Tool", "%s could not copy its object", m_toolPath.c_str());
        return;
    }
    SetObject(clone);
    // From here the tool works on the clone, and the source object stays where it is. Deselect is
    // not called, because it would drop the current object and reset the cursor depth.
    m_currentObject = clone;
    m_placing = true;
    m_placingCopy = true;
    // Marks the clone as made by this tool, so that Stop kills it if it is never fixed in place.
    m_placingCreated = true;
    m_selected = false;
    StopGizmos();
    SetCursorDepth(clone->m_position.z);
}

void Tool::Stop() {
    // A gizmo in a mode its kind has no step for never reports done or
    // closed; the right release that reaches Stop ends it.
    for (const auto& gizmo : m_gizmos) {
        if (gizmo->IsActive() && !gizmo->HasStep(gizmo->Mode())) gizmo->Stop();
    }
    // While a gizmo is still in a step of its own, the tool keeps its object and state. A caller
    // that wants a full stop has to end the gizmos first, as HandOverObject does.
    if (IsGizmoActive()) return;
    if (m_selected) Deselect();
    // Has to come before the flags are cleared below, since they tell an unfinished object of the
    // tool's own from one that belongs to the level.
    if (m_placing && m_placingCreated && CurrentObject() != nullptr) DestroyObject();
    // Reached with an object still set when TakeObject handed it over: it is let go here but stays
    // alive.
    if (m_placing) m_currentObject.Reset();
    m_placing = false;
    m_placingCopy = false;
    m_placingCreated = false;
    m_dragging = false;
    ResetCursorDepth();
    SetSelectionBlocked(false);
    SetRightClickBlocked(false);
    ShowBars(false);
    m_attachTarget.Reset();
    m_pickedObject.Reset();
}

void Tool::ResetFlags() { m_dragging = false; }

void Tool::Void() {
    if (Object* object = CurrentObject()) object->SetPosition(m_cursor->x, m_cursor->y, m_cursor->z, m_cursor->w);
}

void Tool::Circle() { RunShapeCommand(GizmoType::Circle); }
void Tool::Line() { RunShapeCommand(GizmoType::Line); }
void Tool::Polygon() { RunShapeCommand(GizmoType::Polygon); }
void Tool::Curve() { RunShapeCommand(GizmoType::Curve); }
void Tool::Box() { RunShapeCommand(GizmoType::Box); }

// Steps the active gizmo once and reports the result as events: 0 for each frame that gives a
// status, 1 when the shape is done and 2 when it is closed.
void Tool::RunShapeCommand(int32_t kind) {
    if (m_shapeCommandsHeld) return;
    Gizmo* gizmo = GetGizmo(kind);
    if (gizmo == nullptr) return;
    GizmoStatus* status = gizmo->Update();
    if (status == nullptr) return;
    // Read before the callbacks and Stop run, so the callbacks of one frame all get the same mode.
    const int32_t mode = gizmo->Mode();
    CallGizmoCallback(kind, mode, 0, *status);
    gizmo->Draw();
    // Stop clears the status, so a frame that is done and closed runs only
    // the done callback.
    if (status->done) {
        CallGizmoCallback(kind, mode, 1, *status);
        gizmo->Stop();
    }
    if (status->closed) {
        CallGizmoCallback(kind, mode, 2, *status);
        gizmo->Stop();
    }
}

void Tool::CallGizmoCallback(int32_t kind, int32_t mode, int event, GizmoStatus& status) {
    using Callback = void (Tool::*)(GizmoStatus&);
#define ZEPALUNE_GIZMO_CALLBACK_ENTRY(shape, mode, event) &Tool::On##shape##mode##event,
    // Calls through these member pointers are dispatched virtually, so an override such as
    // OnCircleDrawDone in a derived tool is reached. The order of the list must match the index
    // computed below.
    static constexpr Callback kCallbacks[] = {ZEPALUNE_GIZMO_CALLBACKS(ZEPALUNE_GIZMO_CALLBACK_ENTRY)};
#undef ZEPALUNE_GIZMO_CALLBACK_ENTRY
    // The table runs mode by mode, event by event, then by shape: line, box,
    // circle, curve, polygon.
    static constexpr int32_t kShapeColumn[] = {-1, 0, 1, 2, 3, 4};
    // Keeps the index inside the table and kind 0 away from its -1 column.
    if (kind < 1 || kind > 5 || mode < 0 || mode > 3 || event < 0 || event > 2) return;
    // Each mode takes 15 entries, 3 events of 5 shapes. Kind 3 in mode 1 with event 2 gives 15 +
    // 10 + 2 = 27, and the largest index is 45 + 10 + 4 = 59.
    const int index = mode * 15 + event * 5 + kShapeColumn[kind];
    (this->*kCallbacks[index])(status);
}

// Gives every callback an empty body, so a tool overrides only the ones it needs.
#define ZEPALUNE_GIZMO_CALLBACK_BODY(shape, mode, event) \
    void Tool::On##shape##mode##event(GizmoStatus&) {}
ZEPALUNE_GIZMO_CALLBACKS(ZEPALUNE_GIZMO_CALLBACK_BODY)
#undef ZEPALUNE_GIZMO_CALLBACK_BODY

Gizmo* Tool::FindGizmo(int32_t kind) const {
    for (const auto& gizmo : m_gizmos) {
        if (gizmo->GetType() == kind) return gizmo.get();
    }
    return nullptr;
}

// Keeps at most one gizmo of each kind and makes it when first asked for. A kind out of range
// gives null, which callers have to check.
Gizmo* Tool::GetGizmo(int32_t kind) {
    if (kind < GizmoType::Line || kind > GizmoType::Polygon) return nullptr;
    if (Gizmo* found = FindGizmo(kind)) return found;
    std::unique_ptr<Gizmo> gizmo;
    switch (kind) {
        case GizmoType::Line: gizmo = std::make_unique<LineGizmo>(Engine(), m_cursor, m_input); break;
        case GizmoType::Box: gizmo = std::make_unique<BoxGizmo>(Engine(), m_cursor, m_input); break;
        case GizmoType::Circle: gizmo = std::make_unique<CircleGizmo>(Engine(), m_cursor, m_input); break;
        case GizmoType::Curve: gizmo = std::make_unique<BezierGizmo>(Engine(), m_cursor, m_input); break;
        // Only Polygon can get here, because the range check above has turned away everything
        // else.
        default: gizmo = std::make_unique<PolygonGizmo>(Engine(), m_cursor, m_input); break;
    }
    // The gizmo sits behind a unique_ptr, so the raw pointer handed out stays valid when the
    // vector grows.
    m_gizmos.push_back(std::move(gizmo));
    return m_gizmos.back().get();
}

Gizmo* Tool::CreatePolygonGizmo() { return GetGizmo(GizmoType::Polygon); }

void Tool::FixObject() {
    Object* object = CurrentObject();
    if (object == nullptr) return;
    if (Held(InputFlags::CtrlKeyHeld)) {
        Object* clone = object->Clone();
        // When cloning fails, the present object stays under the cursor and placing goes on.
        if (clone == nullptr) {
            ConsoleLine("Tool", "%s could not stamp a copy of its object", m_toolPath.c_str());
            return;
        }
        SetObject(clone);
        // The object placed so far stays in the level and the clone takes its place under the
        // cursor, so each release with Ctrl held leaves one more copy behind.
        m_currentObject = clone;
        m_placingCreated = true;
        return;
    }
    m_placing = false;
    m_placingCopy = false;
    // From here the object belongs to the level. If this flag stayed set, the tool would still
    // count an object as its own to kill.
    m_placingCreated = false;
    m_currentObject.Reset();
}

void Tool::LookForObject() {
    Object* object = CurrentObject();
    if (object == nullptr) return;
    object->SetPosition(m_cursor->x, m_cursor->y, m_cursor->z, m_cursor->w);
    auto pick = MakeMessage<MsgPickObject>();
    pick.typeFilter = m_attachType;
    Broadcast(pick);
    // The object being placed sits under the cursor itself, so a pick that returns it counts as
    // finding no target.
    if (pick.object != nullptr && pick.object != object) {
        m_attachTarget = pick.object;
        // Only notes the target; PlacingUpdate does the attaching when the left button is
        // released.
        m_attachPending = true;
    } else {
        m_attachPending = false;
    }
}

// Called every frame by both update paths, it polls the Name bar and does nothing while the bar is
// closed or the name is still empty.
void Tool::ApplyValues() {
    if (!m_nameBarOpen || m_typedName.empty()) return;
    // The name becomes a file name: one that would leave its folder is
    // refused, and the bar waits for another.
    if (!CheckSafeFileName(m_typedName, "typed")) {
        ConsoleLine("Tool", "%s keeps its Name bar open: type another name", m_toolPath.c_str());
        // Emptying the name makes the check above return early from the next frame on; otherwise
        // the refusal would be logged on every frame.
        m_typedName.clear();
        return;
    }
    ApplyName();
}

void Tool::UseParentOutline(Gizmo*) {}

void Tool::AttachToObject(Object* target) {
    Object* object = CurrentObject();
    if (target == nullptr || object == nullptr || target == object) return;
    // The object becomes a child even if the shape command names no gizmo; the lines below only
    // add the shaping step.
    target->AddChild(object);
    Gizmo* gizmo = GetGizmo(GizmoTypeFromName(m_shapeCommand));
    if (gizmo == nullptr) return;
    gizmo->Start(m_attachMode);
    gizmo->SetAttachedObject(object);
    if (m_attachType == 12) gizmo->SetShape(OutlineOf(target));
}

void Tool::SetObject(Object*) {}

void Tool::Draw(Graphics& graphics) {
    if ((m_flags & ToolFlags::BoxSelect) == 0 || !m_boxAnchored) return;
    const float left = m_boxCentre.x - m_boxHalfWidth, right = m_boxCentre.x + m_boxHalfWidth;
    const float bottom = m_boxCentre.y - m_boxHalfHeight, top = m_boxCentre.y + m_boxHalfHeight;
    const float z = m_boxCentre.z;
    graphics.DrawLine(left, bottom, z, right, bottom, z, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    graphics.DrawLine(right, bottom, z, right, top, z, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    graphics.DrawLine(right, top, z, left, top, z, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    graphics.DrawLine(left, top, z, left, bottom, z, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}

void Tool::DrawHelpers(Graphics&) {}

// The command table registers the tweak functions for every tool, so these empty bodies let a tool
// override just the ones it uses. An empty one still counts as fired when its keys are held, and
// ends the tweak pass for that frame.
void Tool::TweakAltKeyMouseWheelUp() {}
void Tool::TweakAltKeyMouseWheelDown() {}
void Tool::TweakCtrlKeyMouseWheelUp() {}
void Tool::TweakCtrlKeyMouseWheelDown() {}
void Tool::TweakCtrlKeyMouseMotion() {}
void Tool::TweakAltKeyMouseMotion() {}
void Tool::TweakShiftKeyMouseMotion() {}
void Tool::TweakZKeyMouseMotion() {}
void Tool::TweakXKeyMouseMotion() {}
void Tool::TweakXKeyPressed() {}
void Tool::TweakZKeyPressed() {}
void Tool::TweakCtrlKeyZKeyPressed() {}
void Tool::TweakCtrlKeyXKeyPressed() {}
void Tool::TweakAltKeyZKeyPressed() {}
void Tool::TweakAltKeyXKeyPressed() {}
void Tool::LinkObject(Object*) {}
void Tool::OnBoxSelection(std::vector<Interactable*>&) {}
void Tool::SaveData() {}

// ---- States --------------------------------------------------------------------

void Tool::Select(Object* object) {
    m_currentObject = object;
    m_selected = object != nullptr;
    m_placingCreated = false;
    if (object != nullptr) SetCursorDepth(object->m_position.z);
}

void Tool::Deselect() {
    m_currentObject.Reset();
    m_selected = false;
    ResetCursorDepth();
}

void Tool::TakeObject(Object* object, Tool*) {
    m_currentObject = object;
    m_placing = object != nullptr;
    m_selected = false;
    // A handed-over object belongs to the level already; Stop leaves it.
    m_placingCreated = false;
}

bool Tool::IsToolFor(Object* object) { return object != nullptr && object->GetType() == m_objectType; }

// Lets go of the object being placed without killing it, unlike Stop, which kills one the tool has
// made.
void Tool::ReleaseObject() {
    m_placing = false;
    m_currentObject.Reset();
    m_placingCreated = false;
}

void Tool::CreateObject() {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = m_objectType;
    Broadcast(create);
    if (create.object == nullptr) {
        ConsoleLine("Tool", "%s: no object of type %d could be made", m_toolPath.c_str(), m_objectType);
        m_placing = false;
        return;
    }
    m_currentObject = create.object;
    m_placingCreated = true;
    // The hook gets no argument and has to find the object through CurrentObject, so
    // m_currentObject must be set before this call. It also runs ahead of the object's own Init,
    // which then sees the values set here.
    InitNewObject();
    // The player tool's character is set up by the game, not here.
    if (GetShortName() != "Rivudeziz") create.object->Init();
}

bool Tool::PlacingUpdate() {
    // Runs first, because a right release can kill the object; the check below then ends the frame
    // before anything uses it.
    RunCommand("Stop");
    if (CurrentObject() == nullptr) return false;
    if (m_placingCopy) {
        if (!RunCommand("Void")) RunCommand("LookForObject");
    } else {
        const bool ran = RunCommand(m_shapeCommand);
        // A shape command does not run until its gizmo is active. Until then the object follows
        // the cursor and looks for a target, and AttachToObject starts the gizmo.
        if (m_shapeCommand != "Void" && !ran) RunCommand("LookForObject");
    }
    if (m_attachPending && Held(InputFlags::LeftMouseReleased)) {
        AttachToObject(m_attachTarget.Get());
        m_attachPending = false;
    }
    // Only a copy or a Void placement ends here on a left release. With any other command the
    // release is used for the attaching above.
    if (m_placingCopy || m_shapeCommand == "Void") RunCommand("FixObject");
    const bool fired = RunTweakCommands();
    ApplyValues();
    return fired;
}

bool Tool::SelectedUpdate() {
    const bool fired = RunTweakCommands();
    // Void is left out because it would pull the selected object to the cursor on every frame with
    // the left button up.
    if (m_shapeCommand != "Void") RunCommand(m_shapeCommand);
    RunCommand("CopyObject");
    RunCommand("MoveObject");
    RunCommand("ResetFlags");
    ApplyValues();
    PickUnderCursor();
    // This and Stop come last, since both can drop the current object that the steps above work
    // on.
    RunCommand("DestroyObject");
    RunCommand("Stop");
    return fired;
}

// Brings the tool's state back in line after an object it refers to has died elsewhere. A handle
// that yields null is taken as a dead object.
void Tool::ForgetKilledObjects() {
    if (m_attachTarget.Get() == nullptr) m_attachTarget.Reset();
    if (m_pickedObject.Get() == nullptr) m_pickedObject.Reset();
    // A state flag without an object means the object is gone, so there is nothing left to kill.
    // The state is cleared directly, since Stop would return early while a gizmo is active.
    if ((m_selected || m_placing) && CurrentObject() == nullptr) {
        // Remembered here because m_selected is cleared before the cursor depth is dealt with.
        const bool wasSelected = m_selected;
        m_currentObject.Reset();
        m_selected = false;
        m_placing = false;
        m_placingCopy = false;
        m_placingCreated = false;
        m_dragging = false;
        StopGizmos();
        if (wasSelected) ResetCursorDepth();
        ShowBars(false);
    }
}

// ---- Drawing -------------------------------------------------------------------

void Tool::SendLine(const Vector3& from, const Vector3& to, float width, float r, float g, float b, float a) {
    auto command = MakeMessage<MsgQueueRenderCommand>();
    command.kind = 5;
    command.line = {from.x, from.y, from.z, to.x, to.y, to.z, width, r, g, b, a};
    Broadcast(command);
}

void Tool::DrawSelectionCorners() {
    Object* object = CurrentObject();
    if (object == nullptr) return;
    const float width = object->GetWidth();
    const float height = object->GetHeight();
    // Half the size plus the margin: a width of 90 gives 45 + 25 = 70, and a height of 60 gives
    // 55.
    float a = width / 2.0f + kCornerMargin;
    float b = height / 2.0f + kCornerMargin;
    float degrees = object->m_angle;
    if (m_cornerStyle == 1) {
        b = object->GetDepth() / 2.0f + kCornerMargin;
        // The angle comes from the direction's y: 1 gives 360, 0 gives 270 and -1 gives 180
        // degrees. The clamp matters because rounding can push y just past 1, where acos returns
        // NaN.
        degrees = 360.0f - std::acos(std::clamp(object->m_direction.y, -1.0f, 1.0f)) * kRadiansToDegrees;
    }
    const float radians = degrees * kDegreesToRadians;
    // The two axes are the x and y directions turned by the angle, so the corners rotate with the
    // object.
    const Vector3 axisX(std::cos(radians), std::sin(radians), 0.0f);
    const Vector3 axisY(-std::sin(radians), std::cos(radians), 0.0f);
    const Vector3 centre = object->m_position.Xyz();
    const float signs[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (const auto& sign : signs) {
        const Vector3 corner = centre + axisX * (sign[0] * a) + axisY * (sign[1] * b);
        // Each stroke runs from the corner back towards the object's middle, for a third of its
        // size: 20 for a height of 60, and 30 in the next line for a width of 90.
        SendLine(corner, corner + axisY * (-sign[1] * height / 3.0f), 2.0f, 1.0f, 0.0f, 0.0f, 1.0f);
        SendLine(corner, corner + axisX * (-sign[0] * width / 3.0f), 2.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    }
}

// ---- Bars ----------------------------------------------------------------------

TweakBar* Tool::AddBar(const std::string& name) {
    auto bar = std::make_unique<TweakBar>();
    bar->SetBar(bars::NewBar(name.c_str()), name);
    m_bars.push_back(std::move(bar));
    return m_bars.back().get();
}

void Tool::ShowBars(bool on) {
    // Only the three bars of BuildBars follow the tool's state. Bars added later, such as the Name
    // bar, keep their own visibility.
    for (std::size_t i = 0; i < 3 && i < m_bars.size(); ++i) {
        if (m_bars[i]->IsVisible() != on) m_bars[i]->SetVisible(on);
    }
}

void Tool::BuildBars() {
    const std::string name = GetShortName();
    TweakBar* main = AddBar(name);
    main->SetSize(150, 100);
    main->SetColor(0);
    const Vector2 mainSize = Size(*main);
    // Puts the main bar in the bottom right corner. The parameters bar then goes to its left with
    // the lower edges level, and the buttons bar goes directly above it.
    main->SetPosition(kBarFrameWidth - static_cast<int>(mainSize.x), kBarFrameHeight - static_cast<int>(mainSize.y));
    const Vector2 mainPosition = Position(*main);

    TweakBar* parameters = AddBar("Parameters" + name);
    parameters->SetSize(200, 180);
    parameters->SetColor(0);
    const Vector2 parametersSize = Size(*parameters);
    parameters->SetPosition(static_cast<int>(mainPosition.x - parametersSize.x),
                            static_cast<int>(mainPosition.y + mainSize.y - parametersSize.y));
    parameters->SetRefresh(0.1f);

    TweakBar* buttons = AddBar("Buttons" + name);
    buttons->SetSize(150, 130);
    buttons->SetColor(0);
    const Vector2 buttonsSize = Size(*buttons);
    buttons->SetPosition(static_cast<int>(mainPosition.x), static_cast<int>(mainPosition.y - buttonsSize.y));
    bars::AddButton(buttons->GetBar(), "Lock", &Tool::Lock, this, "");
    bars::AddButton(buttons->GetBar(), "UnLock", &Tool::UnLock, this, "");
    // Both buttons stay hidden until ShowLockButton shows the one that suits the selected object.
    buttons->SetVarVisible("Lock", false);
    buttons->SetVarVisible("UnLock", false);
    for (auto& bar : m_bars) bar->SetVisible(false);
}

void Tool::BuildNameBar() {
    TweakBar* bar = AddBar("Name" + GetShortName());
    // Remembered because the position depends on how many bars the tool has added before; a
    // negative index means no Name bar was built.
    m_nameBarIndex = static_cast<int>(m_bars.size()) - 1;
    bars::AddVarRW(bar->GetBar(), "Name", bars::kTypeStdString, &m_typedName, "");
    bar->SetPosition(585, 380);
    bar->SetSize(250, 100);
    bar->SetVisible(false);
}

void Tool::ShowNameBar() {
    if (m_nameBarIndex < 0) return;
    // An old name left here would be taken by ApplyValues on the next frame, before the user could
    // type.
    m_typedName.clear();
    m_bars[static_cast<std::size_t>(m_nameBarIndex)]->SetVisible(true);
    m_nameBarOpen = true;
}

void Tool::ApplyName() {
    if (m_nameBarIndex >= 0) m_bars[static_cast<std::size_t>(m_nameBarIndex)]->SetVisible(false);
    m_nameBarOpen = false;
}

void Tool::BuildSfxBar() {
    TweakBar* bar = AddBar("SFX" + GetShortName());
    // Needs BuildBars to have run, since it lines up with the second bar.
    const TweakBar& parameters = *m_bars[1];
    const Vector2 size = Size(*bar);
    bar->SetPosition(static_cast<int>(Position(parameters).x - Size(parameters).x),
                     kBarFrameHeight - static_cast<int>(size.y));
    bar->SetColor(0);
    auto audio = MakeMessage<MsgGetAudio>();
    Broadcast(audio);
    if (audio.audio == nullptr) {
        ConsoleLine("Tool", "%s finds no audio system; its sound list is empty", m_toolPath.c_str());
        return;
    }
    for (const auto& [name, entry] : audio.audio->GetSounds()) {
        if (entry.m_music != 0) continue;
        m_soundButtons.push_back({this, name});
        // The button keeps the address of this element as its client data, so m_soundButtons must
        // not move its elements when it grows.
        bars::AddButton(bar->GetBar(), name.c_str(), &Tool::SfxButton, &m_soundButtons.back(), "");
    }
}

// The bar calls a plain function pointer, so the client data has to carry both the tool and the
// name of the sound.
void Tool::SfxButton(void* clientData) {
    auto* button = static_cast<SoundButton*>(clientData);
    auto sound = MakeMessage<MsgGetSound>();
    sound.name = button->name.c_str();
    button->tool->Broadcast(sound);
    button->tool->OnAssetChosen(sound.sound);
}

void Tool::ShowLockButton() {
    // A selected object offers the button that changes its lock: without
    // it a locked object (every shipped one) could never be dragged.
    Object* object = m_selected ? CurrentObject() : nullptr;
    const LockButton wanted = object == nullptr ? LockButton::None
                              : object->m_locked ? LockButton::UnLock
                                                 : LockButton::Lock;
    // This runs every frame, so the bar is touched only when the wanted button changes. The size
    // check covers tools that have no buttons bar.
    if (wanted == m_lockButton || m_bars.size() < 3) return;
    m_lockButton = wanted;
    m_bars[2]->SetVarVisible("Lock", wanted == LockButton::Lock);
    m_bars[2]->SetVarVisible("UnLock", wanted == LockButton::UnLock);
}

// Swaps the buttons at once but leaves m_lockButton as it was; ShowLockButton sees the changed
// m_locked on its next call and brings the two in step.
void Tool::Lock(void* clientData) {
    auto* tool = static_cast<Tool*>(clientData);
    if (Object* object = tool->CurrentObject()) object->m_locked = true;
    if (tool->m_bars.size() < 3) return;
    tool->m_bars[2]->SetVarVisible("Lock", false);
    tool->m_bars[2]->SetVarVisible("UnLock", true);
}

void Tool::UnLock(void* clientData) {
    auto* tool = static_cast<Tool*>(clientData);
    if (Object* object = tool->CurrentObject()) object->m_locked = false;
    if (tool->m_bars.size() < 3) return;
    tool->m_bars[2]->SetVarVisible("Lock", true);
    tool->m_bars[2]->SetVarVisible("UnLock", false);
}

void Tool::OnAssetChosen(SoundEntry*) {}

// ---- Operations ----------------------------------------------------------------

void Tool::DrawInFrame(Tool& tool, Graphics& graphics) {
    if (tool.IsPlacing()) tool.DrawHelpers(graphics);
    if (tool.IsSelected()) tool.Draw(graphics);
}

// Kept apart from the constructor because BuildBars is virtual, and a derived tool's version would
// not be reached from there.
void Tool::Setup() {
    auto draw = MakeMessage<MsgRegisterToolDraw>();
    draw.tool = this;
    Broadcast(draw);
    BuildBars();
    RegisterCommands();
}

// Takes the part after the last slash: "a/b/Name" gives "Name", and a path without a slash is
// returned whole.
std::string Tool::GetShortName() const {
    const std::size_t slash = m_toolPath.rfind('/');
    return slash == std::string::npos ? m_toolPath : m_toolPath.substr(slash + 1);
}

void Tool::StopGizmos() {
    for (const auto& gizmo : m_gizmos) {
        if (gizmo->IsActive()) gizmo->Stop();
    }
}

bool Tool::IsGizmoActive() const {
    for (const auto& gizmo : m_gizmos) {
        if (gizmo->IsActive()) return true;
    }
    return false;
}

void Tool::SetSelectionBlocked(bool on) {
    auto block = MakeMessage<MsgBlockBoxSelection>();
    block.on = on ? 1 : 0;
    Broadcast(block);
}

void Tool::SetRightClickBlocked(bool on) {
    auto block = MakeMessage<MsgBlockGroupClear>();
    block.on = on ? 1 : 0;
    Broadcast(block);
}

void Tool::HandOverObject(bool initialise, Object* object) {
    if (object == nullptr) return;
    if (initialise) {
        auto init = MakeMessage<MsgInitWithTool>();
        init.object = object;
        Broadcast(init);
    }
    auto select = MakeMessage<MsgSelectWithTool>();
    select.activate = 0;
    select.object = object;
    select.sender = this;
    Broadcast(select);
    // Needed before Stop, which returns early while a gizmo is active.
    StopGizmos();
    // Stop kills an object the tool made and is still placing, so when that is the object handed
    // over, m_placingCreated must be cleared by this point, as ReleaseObject does.
    Stop();
}

void Tool::MakeCurrent() {
    auto current = MakeMessage<MsgSetCurrentTool>();
    current.tool = this;
    Broadcast(current);
}

void Tool::PickUnderCursor() {
    auto pick = MakeMessage<MsgPickObject>();
    Broadcast(pick);
    // A miss, or a hit on the tool's own object, leaves the last picked object in place.
    if (pick.object == nullptr || pick.object == CurrentObject()) return;
    m_pickedObject = pick.object;
    if (Held(InputFlags::LeftMouseReleased | InputFlags::CtrlKeyHeld)) LinkObject(pick.object);
}

// Puts the current object and the other one under a common parent of the given type. It joins the
// basis the other is in, or else brings the other into the current object's basis, or else makes a
// new basis for both.
void Tool::AddToBasis(const char* basisToolPath, Object* other, int32_t basisType) {
    Object* object = CurrentObject();
    if (object == nullptr || other == nullptr || other == object) return;
    auto find = MakeMessage<MsgFindTool>();
    find.path = basisToolPath;
    Broadcast(find);
    auto* basisTool = dynamic_cast<CollectionTool*>(find.tool);
    if (basisTool == nullptr) {
        ConsoleLine("Tool", "%s finds no basis tool \"%s\" to group with", m_toolPath.c_str(), basisToolPath);
        return;
    }
    auto isBasis = [basisType](const Object* parent) { return parent != nullptr && parent->GetType() == basisType; };
    if (isBasis(other->m_parent)) {
        Object* basis = other->m_parent;
        // AddMember is not told which basis to use, so the basis has to be selected first; the
        // same holds in the branches below.
        basisTool->Select(basis);
        // Two members of one basis only select it.
        if (object->m_parent != basis) basisTool->AddMember(object);
    } else if (other->m_parent == nullptr && isBasis(object->m_parent)) {
        basisTool->Select(object->m_parent);
        basisTool->AddMember(other);
    } else {
        // Also reached when the other object has a parent of a different type, even if the current
        // object is already in a basis.
        Object* basis = CreateThroughItsTool(basisType);
        if (basis == nullptr) return;
        basisTool->Select(basis);
        basisTool->AddMember(object);
        basisTool->AddMember(other);
    }
    basisTool->MakeCurrent();
}

// False can mean that the condition did not hold or that the name is unknown; only the second is
// logged.
bool Tool::RunCommand(const std::string& name) {
    const auto entry = m_commands.find(name);
    if (entry == m_commands.end()) {
        ConsoleLine("Tool", "%s has no command \"%s\"", m_toolPath.c_str(), name.c_str());
        return false;
    }
    return entry->second.condition(*this, entry->second.operation);
}

// Relies on m_commands being sorted by name: it starts at the first tweak name and walks on while
// names begin with T, so a T command that sorts before this one would be missed. The first whose
// condition holds ends the pass. Names with Alt or Ctrl sort before the plain ones, so Alt with Z
// is tried before Z alone.
bool Tool::RunTweakCommands() {
    for (auto entry = m_commands.find("TweakAltKeyMouseMotion");
         entry != m_commands.end() && !entry->first.empty() && entry->first[0] == 'T'; ++entry) {
        if (entry->second.condition(*this, entry->second.operation)) return true;
    }
    return false;
}

void Tool::RegisterCommands() {
    using namespace InputFlags;
    m_commands.clear();
    auto add = [this](const char* name, ToolCommand::Condition condition, Operation operation) {
        // Storing the member pointer keeps the call virtual, so an entry made here also runs a
        // derived tool's override.
        m_commands[name] = ToolCommand{condition, operation};
    };
    add("MoveObject", &WhenHeld<LeftMouseHeld>, &Tool::MoveObject);
    add("SelectionBoxUsed", &WhenHeld<LeftMouseHeld>, &Tool::SelectionBoxUsed);
    add("SelectionBoxStop", &WhenHeld<LeftMouseReleased>, &Tool::SelectionBoxStop);
    add("ResetFlags", &WhenHeld<LeftMouseReleased>, &Tool::ResetFlags);
    add("Void", &WhenClear<LeftMouseHeld>, &Tool::Void);
    add("FixObject", &WhenHeld<LeftMouseReleased>, &Tool::FixObject);
    add("Stop", &WhenHeld<RightMouseReleased>, &Tool::Stop);
    add("CopyObject", &WhenHeld<CtrlKeyHeld | CKeyPressed>, &Tool::CopyObject);
    add("DestroyObject", &WhenHeld<DeleteKeyPressed>, &Tool::DestroyObject);
    add("LookForObject", &WhenClear<LeftMouseHeld>, &Tool::LookForObject);
    add("Line", &WhenGizmoActive<GizmoType::Line>, &Tool::Line);
    add("Circle", &WhenGizmoActive<GizmoType::Circle>, &Tool::Circle);
    add("Curve", &WhenGizmoActive<GizmoType::Curve>, &Tool::Curve);
    add("Polygon", &WhenGizmoActive<GizmoType::Polygon>, &Tool::Polygon);
    add("Box", &WhenGizmoActive<GizmoType::Box>, &Tool::Box);
    add("TweakZKeyPressed", &WhenHeld<ZKeyPressed>, &Tool::TweakZKeyPressed);
    add("TweakXKeyPressed", &WhenHeld<XKeyPressed>, &Tool::TweakXKeyPressed);
    add("TweakAltKeyZKeyPressed", &WhenHeld<AltKeyHeld | ZKeyPressed>, &Tool::TweakAltKeyZKeyPressed);
    add("TweakAltKeyXKeyPressed", &WhenHeld<AltKeyHeld | XKeyPressed>, &Tool::TweakAltKeyXKeyPressed);
    add("TweakCtrlKeyZKeyPressed", &WhenHeld<CtrlKeyHeld | ZKeyPressed>, &Tool::TweakCtrlKeyZKeyPressed);
    add("TweakCtrlKeyXKeyPressed", &WhenHeld<CtrlKeyHeld | XKeyPressed>, &Tool::TweakCtrlKeyXKeyPressed);
    add("TweakCtrlKeyMouseWheelUp", &WhenHeld<CtrlKeyHeld | MouseWheelUp>, &Tool::TweakCtrlKeyMouseWheelUp);
    add("TweakCtrlKeyMouseWheelDown", &WhenHeld<CtrlKeyHeld | MouseWheelDown>, &Tool::TweakCtrlKeyMouseWheelDown);
    add("TweakAltKeyMouseWheelUp", &WhenHeld<AltKeyHeld | MouseWheelUp>, &Tool::TweakAltKeyMouseWheelUp);
    add("TweakAltKeyMouseWheelDown", &WhenHeld<AltKeyHeld | MouseWheelDown>, &Tool::TweakAltKeyMouseWheelDown);
    add("TweakCtrlKeyMouseMotion", &WhenSelectedAndHeld<CtrlKeyHeld | LeftMouseHeld>, &Tool::TweakCtrlKeyMouseMotion);
    add("TweakAltKeyMouseMotion", &WhenSelectedAndHeld<AltKeyHeld | LeftMouseHeld>, &Tool::TweakAltKeyMouseMotion);
    add("TweakShiftKeyMouseMotion", &WhenSelectedAndHeld<ShiftKeyHeld | LeftMouseHeld>,
        &Tool::TweakShiftKeyMouseMotion);
    add("TweakXKeyMouseMotion", &WhenSelectedAndHeld<XKeyHeld | LeftMouseHeld>, &Tool::TweakXKeyMouseMotion);
    add("TweakZKeyMouseMotion", &WhenSelectedAndHeld<ZKeyHeld | LeftMouseHeld>, &Tool::TweakZKeyMouseMotion);
}

void Tool::InitNewObject() {}

Object* Tool::CreateThroughItsTool(int32_t type) {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = type;
    Broadcast(create);
    if (create.object == nullptr) {
        ConsoleLine("Tool", "%s: no object of type %d could be made", m_toolPath.c_str(), type);
        return nullptr;
    }
    // Held through an ObjectPtr during the broadcast, so the caller gets null if the object dies
    // while it is being initialised.
    ObjectPtr<Object> made = create.object;
    auto init = MakeMessage<MsgInitWithTool>();
    init.object = made.Get();
    Broadcast(init);
    return made.Get();
}

Gizmo* Tool::StartGizmo(int32_t kind, int32_t mode, Shape* shape) {
    Gizmo* gizmo = GetGizmo(kind);
    if (gizmo == nullptr) return nullptr;
    // A gizmo started again must not carry over the status of its last run, which Stop clears.
    if (gizmo->IsActive()) gizmo->Stop();
    gizmo->Start(mode);
    gizmo->SetShape(shape);
    return gizmo;
}

void Tool::ApplyObjectGlobals(Object* object) {
    auto* interactable = dynamic_cast<Interactable*>(object);
    if (interactable == nullptr) return;
    auto globals = MakeMessage<MsgReadGameObjectGlobals>();
    globals.object = interactable;
    Broadcast(globals);
}

// Type 0 asks for all objects. The result is one shared vector that the next call overwrites, so a
// caller has to finish with one list before fetching another.
const std::vector<Object*>& Tool::FetchObjects(int32_t type) {
    Object** objects = nullptr;
    int32_t count = 0;
    if (type == 0) {
        auto all = MakeMessage<MsgGetAllObjects>();
        Broadcast(all);
        objects = all.objects;
        count = all.count;
    } else {
        auto ofType = MakeMessage<MsgGetObjectsOfType>();
        ofType.type = type;
        Broadcast(ofType);
        objects = ofType.objects;
        count = ofType.count;
    }
    // A null list gives an empty vector whatever the count says, because the end pointer then
    // equals the start.
    m_fetchedObjects.assign(objects, objects + (objects != nullptr ? count : 0));
    return m_fetchedObjects;
}

void Tool::SetCursorDepth(float z) {
    auto plane = MakeMessage<MsgSetCursorPlane>();
    // Exactly 0 selects mode 1 on plane 0 and sends no depth. Any other value, such as the default
    // of -200, first switches to mode 0 and then sends the depth in a message of its own.
    if (z == 0.0f) {
        plane.plane = 0.0f;
        plane.mode = 1;
        Broadcast(plane);
        return;
    }
    plane.mode = 0;
    Broadcast(plane);
    auto depth = MakeMessage<MsgSetCursorDepth>();
    depth.value = z;
    Broadcast(depth);
}

void Tool::ResetCursorDepth() { SetCursorDepth(kDefaultCursorDepth); }
