/*
 * Edits interactable objects in the level editor: their movers, rotation, levitation, priority,
 * sound radii, particle effects and placing along a land outline. The bits of m_flags decide which
 * of these sections exist. The bars are bound to fields of the tool; InitNewObject and Select fill
 * those fields, and ApplyValues writes them back to the object's items. Paths and ground snapping
 * hand the work to a gizmo: starting one swaps m_shapeCommand and keeps the old command, and the
 * On...Done handlers store the result and put a command back.
 */
#include "editor/InteractableTool.h"

#include <algorithm>
#include <cmath>

#include "editor/Gizmo.h"
#include "editor/InputFlags.h"
#include "editor/LandOutline.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "logic/CircleMoverItem.h"
#include "logic/CurveMoverItem.h"
#include "logic/LevitationItem.h"
#include "logic/LineMoverItem.h"
#include "logic/LogicItem.h"
#include "logic/ParticleEffectItem.h"
#include "logic/PathEffect.h"
#include "logic/PolygonMoverItem.h"
#include "logic/RotationItem.h"
#include "logic/ShootEffect.h"
#include "logic/SplashEffect.h"
#include "logic/TargetItem.h"
#include "logic/TubeLaneEffect.h"
#include "objects/Interactable.h"
#include "objects/PolygonCollection.h"
#include "platform/BarLayer.h"
#include "rendering/Camera.h"
#include "rendering/Graphics.h"

using namespace InputFlags;

namespace {

// The object type BeginGround asks the attach search for when the edited object's parent offers no
// outline yet.
constexpr int32_t kLandType = 12;

// The mover kind of a path kind (1 line, 2 circle, 3 polygon, 4 curve).
int32_t MoverKind(int pathType) {
    switch (pathType) {
        case 1: return LogicItemType::LineMover;
        case 2: return LogicItemType::CircleMover;
        case 3: return LogicItemType::PolygonMover;
        case 4: return LogicItemType::CurveMover;
        default: return -1;
    }
}

// Inverse of MoverKind for the four path movers. Anything else gives 0, the "None" entry of
// kPathLabels, whereas MoverKind answers -1 for a path type without a mover.
int PathTypeOf(int32_t moverKind) {
    switch (moverKind) {
        case LogicItemType::LineMover: return 1;
        case LogicItemType::CircleMover: return 2;
        case LogicItemType::PolygonMover: return 3;
        case LogicItemType::CurveMover: return 4;
        default: return 0;
    }
}

// The -1 must not reach an item lookup; ClearPath calls this only after MoverKind has accepted the
// same path type.
int32_t PathEffectKind(int pathType) {
    switch (pathType) {
        case 1: return LogicItemType::LinePathEffect;
        case 2: return LogicItemType::CirclePathEffect;
        case 3: return LogicItemType::PolygonPathEffect;
        case 4: return LogicItemType::CurvePathEffect;
        default: return -1;
    }
}

// Ties a particle item to its block in the parameter bar: kind is compared with the item's type,
// effect becomes the group, and suffix is appended to each variable name to tell the effects'
// variables apart.
struct EffectSection {
    int32_t kind;
    const char* effect;
    const char* suffix;
};
// An effect item whose kind is not listed here gets no variables and no emit button, because
// BuildEffectSection skips it.
constexpr EffectSection kEffectSections[] = {
    {LogicItemType::SplashEffect, "SplashEffect", "SP"},      {LogicItemType::ShootEffect, "ShootEffect", "SH"},
    {LogicItemType::LinePathEffect, "LinePathEffect", "LP"},  {LogicItemType::CirclePathEffect, "CirclePathEffect", "CRP"},
    {LogicItemType::CurvePathEffect, "CurvePathEffect", "CVP"}, {LogicItemType::PopEffect, "PopEffect", "POP"},
    {LogicItemType::ShieldEffect, "ShieldEffect", "SH"},      {LogicItemType::PolygonPathEffect, "PolygonPathEffet", "PLP"},
    {LogicItemType::TubeLaneEffect, "TubeLaneEffect", "TL"},
};

// The position in this list is the value of m_pathType, so its order has to agree with MoverKind,
// PathTypeOf and PathEffectKind.
const char* const kPathLabels[] = {"None", "Line", "Circle", "Polygon", "Curve"};
// Indexed by m_travelType, which is passed on to the mover as its movement type. A new or missing
// path starts at 4, "BackForth".
const char* const kTravelLabels[] = {"Static", "ForthBack", "ForthStop", "ForthContinue", "BackForth", "WrapAround"};
// Names as BuildBars registers them in the button bar, the separator included, so that
// ShowPathSection can switch the whole block at once.
const char* const kPathButtons[] = {"PathBeg", "EditPath", "NoPath", "LinePath", "CirclePath", "CurvePath",
                                    "PolygonPath"};

}  // namespace

InteractableTool::InteractableTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : RigidBodyTool(engine, cursor, input) {}

// Null when there is no current object and also when the current one is not an Interactable, so
// callers test the result before use.
Interactable* InteractableTool::GetInteractable() const { return dynamic_cast<Interactable*>(CurrentObject()); }

// Looks the mover up by m_pathType rather than asking the object for whichever mover it has. The
// field therefore has to be in step with the object: with m_pathType at 0 this returns null even
// if a mover exists.
MoverItem* InteractableTool::CurrentMover() const {
    Interactable* object = GetInteractable();
    const int32_t kind = MoverKind(m_pathType);
    if (object == nullptr || kind < 0) return nullptr;
    return dynamic_cast<MoverItem*>(object->FindItem(kind));
}

// ---- Bars ----------------------------------------------------------------------

void InteractableTool::BuildBars() {
    // The base call has to come first: bars 1 and 2 are used right after it without a size check,
    // so at least three bars must exist by then.
    RigidBodyTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    TweakBar* buttons = m_bars[2].get();
    if ((m_flags & ToolFlags::Path) != 0) {
        parameters->AddSeparator("PathBeg", "");
        // The path type is bound with "r" while the other values use "w": changing it means
        // replacing the mover item, which is the work of the path buttons through MakePath and
        // ClearPath.
        parameters->AddEnum("PathType", &m_pathType, kPathLabels, 5, "PathEnum", "r");
        parameters->AddEnum("TravelType", &m_travelType, kTravelLabels, 6, "MovementType", "w");
        parameters->SetMin("TravelType", 0);
        parameters->SetMax("TravelType", 5);
        parameters->AddFloat("Speed", &m_speed, "w");
        // These limits apply to the value shown in the bar. The mover holds 130 more, so 20 to
        // 2000 here means 150 to 2130 there; see ApplyPathValues.
        parameters->SetMin("Speed", 20);
        parameters->SetMax("Speed", 2000);
        parameters->SetStep("Speed", 5.0f);
        buttons->AddSeparator("PathBeg", "");
        // The tool itself is the client data of each of these buttons; the static callbacks cast
        // it back to InteractableTool.
        bars::AddButton(buttons->GetBar(), "EditPath", &InteractableTool::EditPath, this, "");
        bars::AddButton(buttons->GetBar(), "NoPath", &InteractableTool::NoPath, this, "");
        bars::AddButton(buttons->GetBar(), "LinePath", &InteractableTool::LinePath, this, "");
        bars::AddButton(buttons->GetBar(), "CirclePath", &InteractableTool::CirclePath, this, "");
        bars::AddButton(buttons->GetBar(), "CurvePath", &InteractableTool::CurvePath, this, "");
        bars::AddButton(buttons->GetBar(), "PolygonPath", &InteractableTool::PolygonPath, this, "");
    }
    if ((m_flags & ToolFlags::Rotation) != 0) {
        parameters->AddSeparator("RotationBeg", "");
        parameters->AddFloat("AngularSpeed", &m_angularSpeed, "w");
        parameters->SetMin("AngularSpeed", 20);
        parameters->SetMax("AngularSpeed", 2000);
        buttons->AddSeparator("RotationBeg", "");
        bars::AddButton(buttons->GetBar(), "EditAngularMovement", &InteractableTool::EditAngularMovement, this, "");
        bars::AddButton(buttons->GetBar(), "NoAngularMovement", &InteractableTool::NoAngularMovement, this, "");
    }
    if ((m_flags & ToolFlags::Priority) != 0) {
        parameters->AddSeparator("PriorityBeg", "");
        parameters->AddInt("Priority", &m_priority, "w");
        parameters->SetMin("Priority", 0);
        parameters->SetMax("Priority", 10);
        parameters->SetStep("Priority", 1.0f);
    }
    if ((m_flags & ToolFlags::GroundSnapping) != 0) {
        buttons->AddSeparator("LandBeg", "");
        if (m_offerTileOnGround) bars::AddButton(buttons->GetBar(), "TileOnGround", &InteractableTool::TileOnGround, this, "");
        if (m_offerScotchOnGround) {
            bars::AddButton(buttons->GetBar(), "ScotchOnGround", &InteractableTool::ScotchOnGround, this, "");
        }
        if (m_offerUpdateOffset) bars::AddButton(buttons->GetBar(), "UpdateOffset", &InteractableTool::UpdateOffset, this, "");
    }
    if ((m_flags & ToolFlags::Levitation) != 0) {
        parameters->AddSeparator("LevitationBeg", "");
        parameters->AddFloat("LevitationForce", &m_levitationForce, "w");
        parameters->SetMin("LevitationForce", 0);
        parameters->SetStep("LevitationForce", 0.01f);
        parameters->AddFloat("LevitationFrequency", &m_levitationFrequency, "w");
        parameters->SetMin("LevitationFrequency", 0);
        parameters->SetStep("LevitationFrequency", 0.1f);
        parameters->AddFloat("LevitationDamping", &m_levitationDamping, "w");
        parameters->SetMin("LevitationDamping", 0);
        parameters->SetMax("LevitationDamping", 1);
        parameters->SetStep("LevitationDamping", 0.01f);
    }
    if ((m_flags & ToolFlags::Sound) != 0) {
        parameters->AddSeparator("SoundBeg", "");
        parameters->AddFloat("InnerRadius", &m_innerRadius, "w");
        parameters->AddFloat("OuterRadius", &m_outerRadius, "w");
    }
}

// The values follow show alone, but the buttons also need a selected object, so they stay hidden
// while a new object is only being placed. Visibility depends on m_pathType, hence callers set
// that field before calling.
void InteractableTool::ShowPathSection(bool show) {
    if ((m_flags & ToolFlags::Path) == 0 || m_bars.size() < 3) return;
    for (const char* name : {"PathBeg", "PathType", "TravelType", "Speed"}) m_bars[1]->SetVarVisible(name, show);
    const bool buttonsShown = show && m_selected;
    for (const char* name : kPathButtons) m_bars[2]->SetVarVisible(name, buttonsShown);
    if (!buttonsShown) return;
    // Indexed by path type, so polygon precedes curve here, unlike in kPathButtons. The button of
    // the current kind is hidden because pressing it would replace the path with an empty one of
    // the same kind: type 2 hides "CirclePath" and leaves the other kinds, "NoPath" and "EditPath"
    // on show. Slot 0 is a filler, as type 0 is handled by the branch before.
    const char* hidden[] = {nullptr, "LinePath", "CirclePath", "PolygonPath", "CurvePath"};
    if (m_pathType == 0) {
        m_bars[2]->SetVarVisible("NoPath", false);
        m_bars[2]->SetVarVisible("EditPath", false);
    } else if (m_pathType >= 1 && m_pathType <= 4) {
        m_bars[2]->SetVarVisible(hidden[m_pathType], false);
    }
}

void InteractableTool::ShowPrioritySection(bool show) {
    if ((m_flags & ToolFlags::Priority) == 0 || m_bars.size() < 2) return;
    m_bars[1]->SetVarVisible("PriorityBeg", show);
    m_bars[1]->SetVarVisible("Priority", show);
}

// ---- Objects -------------------------------------------------------------------

void InteractableTool::InitNewObject() {
    RigidBodyTool::InitNewObject();
    Interactable* object = GetInteractable();
    if (object == nullptr) return;
    // A new object's paths move and turn with it while it is edited. Objects
    // set up through their tool while a level loads for play keep the flag
    // clear: a mover that nudges its body would drag its own path along.
    if (object->IsEditorOn()) object->SetPathsFollow(true);
    if ((m_flags & ToolFlags::Priority) != 0) {
        m_priority = 0;
        ShowPrioritySection(true);
        if (auto* target = dynamic_cast<TargetItem*>(object->GetOrAddItem(LogicItemType::Target))) target->m_priority = 0;
    } else {
        ShowPrioritySection(false);
    }
    // With the left button down the section is hidden and the three path fields keep their values;
    // they go back to the defaults only when the button is up.
    if ((m_flags & ToolFlags::Path) != 0 && !Held(LeftMouseHeld)) {
        m_travelType = 4;
        m_speed = 20.0f;
        m_pathType = 0;
        ShowPathSection(true);
    } else {
        ShowPathSection(false);
    }
    if ((m_flags & ToolFlags::Rotation) != 0) m_angularSpeed = 20.0f;
    if ((m_flags & ToolFlags::Levitation) != 0) {
        m_levitationForce = 0.0f;
        m_levitationFrequency = 0.0f;
        object->GetOrAddItem(LogicItemType::Levitation);
    }
    if ((m_flags & ToolFlags::Sound) != 0) {
        m_innerRadius = m_outerRadius = 0.0f;
        object->m_innerSoundRadius = object->m_outerSoundRadius = 0.0f;
    }
    // The extra items have to exist before BuildEffectSection runs, since it lists just the items
    // it finds on the object.
    for (int32_t kind : m_extraItemKinds) object->GetOrAddItem(kind);
    BuildEffectSection();
    object->ComputeBounds();
    if (m_tilesWhenNew && (m_flags & ToolFlags::GroundSnapping) != 0 && m_placing) BeginTileOnGround();
}

// Runs the opposite way to ApplyValues: after the base has taken the selection, the values of the
// object's items are copied into the fields the bars show. Where an item is absent, path and
// angular speed show the same defaults a new object gets.
void InteractableTool::Select(Object* selected) {
    RigidBodyTool::Select(selected);
    Interactable* object = GetInteractable();
    if (object == nullptr) return;
    if ((m_flags & ToolFlags::Priority) != 0) {
        if (auto* target = dynamic_cast<TargetItem*>(object->FindItem(LogicItemType::Target))) m_priority = target->m_priority;
        ShowPrioritySection(true);
    } else {
        ShowPrioritySection(false);
    }
    if ((m_flags & ToolFlags::Path) != 0 && !Held(LeftMouseHeld)) {
        MoverItem* mover = object->FindMover();
        if (mover != nullptr) {
            m_pathType = PathTypeOf(mover->GetType());
            // kTravelLabels has six entries, so a movement type outside 0 to 5 is brought to the
            // nearest end before the bar shows it.
            m_travelType = std::clamp(mover->m_movementType, 0, 5);
            // Takes off the 130 that ApplyPathValues adds, so selecting an object and applying its
            // values again leaves the speed unchanged: 150 on the mover shows as 20 and is written
            // back as 150.
            m_speed = mover->m_speed - 130.0f;
        } else {
            m_pathType = 0;
            m_speed = 20.0f;
            m_travelType = 4;
        }
        ShowPathSection(true);
        // A curve goes straight into editing on selection. The other kinds wait for the "EditPath"
        // button.
        if (m_pathType == 4) StartPathEditing();
    } else {
        ShowPathSection(false);
    }
    if ((m_flags & ToolFlags::Rotation) != 0 && m_bars.size() >= 3) {
        m_bars[2]->SetVarVisible("EditAngularMovement", true);
        auto* rotation = dynamic_cast<RotationItem*>(object->FindItem(LogicItemType::Rotation));
        m_angularSpeed = rotation != nullptr ? rotation->m_angularSpeed : 20.0f;
        m_bars[2]->SetVarVisible("NoAngularMovement", rotation != nullptr);
    }
    if ((m_flags & ToolFlags::Levitation) != 0) {
        if (auto* levitation = dynamic_cast<LevitationItem*>(object->FindItem(LogicItemType::Levitation))) {
            m_levitationForce = levitation->m_force;
            m_levitationFrequency = levitation->m_frequency;
            m_levitationDamping = levitation->m_damping;
        }
    }
    // Selecting can therefore change the object: it gains any of the tool's extra items it was
    // without. This precedes BuildEffectSection so that their variables show up as well.
    for (int32_t kind : m_extraItemKinds) {
        if (object->FindItem(kind) == nullptr) object->GetOrAddItem(kind);
    }
    if ((m_flags & ToolFlags::Sound) != 0) {
        m_innerRadius = object->m_innerSoundRadius;
        m_outerRadius = object->m_outerSoundRadius;
    }
    BuildEffectSection();
}

// Writes speed and travel type to the mover named by m_pathType, and does nothing for an object
// without a path. The mover runs 130 faster than the bar says, so a shown 20 becomes 150; Select
// has to subtract the same amount.
void InteractableTool::ApplyPathValues() {
    MoverItem* mover = CurrentMover();
    if (mover == nullptr) return;
    mover->m_speed = m_speed + 130.0f;
    mover->SetMovementType(m_travelType);
}

void InteractableTool::ApplyValues() {
    ModelTool::ApplyValues();
    Interactable* object = GetInteractable();
    // The blocks below look items up with FindItem and never add one. An angular speed typed in
    // for an object without a rotation item stays in the tool's field and reaches no item.
    if (object == nullptr) return;
    if ((m_flags & ToolFlags::Path) != 0) ApplyPathValues();
    if ((m_flags & ToolFlags::Priority) != 0) {
        if (auto* target = dynamic_cast<TargetItem*>(object->FindItem(LogicItemType::Target))) target->m_priority = m_priority;
    }
    if ((m_flags & ToolFlags::Rotation) != 0) {
        if (auto* rotation = dynamic_cast<RotationItem*>(object->FindItem(LogicItemType::Rotation))) {
            rotation->m_angularSpeed = m_angularSpeed;
        }
    }
    if ((m_flags & ToolFlags::Levitation) != 0) {
        if (auto* levitation = dynamic_cast<LevitationItem*>(object->FindItem(LogicItemType::Levitation))) {
            levitation->m_force = m_levitationForce;
            levitation->m_frequency = m_levitationFrequency;
            levitation->m_damping = m_levitationDamping;
        }
    }
    if ((m_flags & ToolFlags::Sound) != 0) {
        object->m_innerSoundRadius = m_innerRadius;
        object->m_outerSoundRadius = m_outerRadius;
    }
}

// The reference is dropped right after the kill so that Deselect already runs without a current
// object. The gizmos are stopped too, since they may have been given this object or its path to
// work on.
void InteractableTool::DestroyObject() {
    if (Object* object = CurrentObject()) object->Kill();
    m_currentObject.Reset();
    m_placingCreated = false;
    if (m_selected) Deselect();
    StopGizmos();
}

// Lets go of the object without killing it, unlike DestroyObject: it stays in the level and only
// the tool forgets it.
void InteractableTool::ReleaseObject() {
    m_placing = false;
    m_currentObject.Reset();
    m_placingCreated = false;
}

void InteractableTool::Stop() {
    // No offset editing outlives the tool's state: the next object placed
    // would be held before the camera.
    if (m_offsetEditing && !IsGizmoActive()) EndOffsetEditing();
    RigidBodyTool::Stop();
    // With a gizmo still active, the limit editing and the tile and scotch modes carry on, as the
    // gizmo's own handlers end them. OnPolygonRangeDone calls StopGizmos before Stop for that
    // reason.
    if (IsGizmoActive()) return;
    m_angularEditing = false;
    m_firstLimitSet = false;
    if ((m_flags & ToolFlags::GroundSnapping) != 0 && m_bars.size() >= 3) {
        // BeginGround hid the button of the mode it started. Both offered buttons come back here,
        // whichever mode was running.
        if (m_offerTileOnGround) m_bars[2]->SetVarVisible("TileOnGround", true);
        if (m_offerScotchOnGround) m_bars[2]->SetVarVisible("ScotchOnGround", true);
        m_tileMode = false;
        m_scotchMode = false;
    }
}

// ---- Paths ---------------------------------------------------------------------

void InteractableTool::ClearPath() {
    Interactable* object = GetInteractable();
    if (object == nullptr) return;
    // The kind has to be taken while m_pathType still names the old path; once the field is 0,
    // neither the mover nor its effect could be found through it.
    const int32_t kind = MoverKind(m_pathType);
    if (kind >= 0) {
        object->RemoveItem(kind);
        if ((m_flags & ToolFlags::PathEffects) != 0) {
            object->RemoveItem(PathEffectKind(m_pathType));
            // The bar's variables point into the effect item just removed, so the section is
            // rebuilt at once.
            BuildEffectSection();
        }
    }
    m_pathType = 0;
    ShowPathSection(true);
    // The mover may have left the body with a velocity, and with the mover gone nothing in this
    // tool would bring it to rest.
    object->SetVelocity(0.0f, 0.0f, 0.0f);
}

// Replaces the path by a fresh one of the given type. Going through ClearPath first keeps the
// object from carrying two path movers, of which CurrentMover would see only one.
void InteractableTool::MakePath(int pathType) {
    ClearPath();
    Interactable* object = GetInteractable();
    if (object == nullptr) return;
    m_pathType = pathType;
    ShowPathSection(true);
    LogicItem* item = object->GetOrAddItem(MoverKind(pathType));
    const Vector3 position = object->m_position.Xyz();
    if (auto* line = dynamic_cast<LineMoverItem*>(item)) {
        // Both ends begin at the object, so the line has no length until its ends are dragged in
        // the gizmo. Polygon and curve paths get no start here, because StartPathEditing supplies
        // their first point.
        line->m_line.m_begin = position;
        line->m_line.m_end = position;
        line->m_line.Recompute();
    } else if (auto* circle = dynamic_cast<CircleMoverItem*>(item)) {
        circle->m_circle.SetPosition(object->m_position);
    }
    StartPathEditing();
}

// Opens the gizmo that fits m_pathType on the mover's own path. A line or circle can be edited
// straight away; a polygon or curve without any points has to be drawn first, and its points reach
// the path later, in OnPolygonDrawDone or OnCurveDrawDone.
void InteractableTool::StartPathEditing() {
    Interactable* object = GetInteractable();
    MoverItem* mover = CurrentMover();
    m_pathEditing = true;
    if (object == nullptr || mover == nullptr) return;
    // Copied now but stored only after a gizmo has been started, so an unknown path type returns
    // with both commands untouched.
    const std::string previous = m_shapeCommand;
    Gizmo* gizmo = nullptr;
    const char* command = "Void";
    switch (m_pathType) {
        case 1:
            gizmo = GetGizmo(GizmoType::Line);
            gizmo->Start(GizmoMode::Edit);
            gizmo->SetShape(mover->GetPath());
            command = "Line";
            break;
        case 2:
            gizmo = GetGizmo(GizmoType::Circle);
            gizmo->Start(GizmoMode::Edit);
            gizmo->SetShape(mover->GetPath());
            command = "Circle";
            break;
        case 3: {
            gizmo = CreatePolygonGizmo();
            auto* path = dynamic_cast<PolygonShape*>(mover->GetPath());
            if (path != nullptr && !path->m_points.empty()) {
                gizmo->Start(GizmoMode::Edit);
                gizmo->SetShape(path);
            } else {
                // An empty path is drawn from scratch, with the object's position as its first
                // point, so that the path starts where the object stands. Pressing "EditPath"
                // later finds points and takes the edit branch instead.
                gizmo->Start(GizmoMode::Draw);
                auto* polygon = static_cast<PolygonGizmo*>(gizmo);
                polygon->m_status.drawnPolygon.AddPoint(object->m_position.Xyz());
                polygon->m_status.drawnPolygon.m_openPath = 1;
            }
            command = "Polygon";
            break;
        }
        case 4: {
            gizmo = GetGizmo(GizmoType::Curve);
            auto* path = dynamic_cast<CurveShape*>(mover->GetPath());
            if (path != nullptr && !path->m_segments.empty()) {
                gizmo->Start(GizmoMode::Edit);
                gizmo->SetShape(path);
            } else {
                gizmo->Start(GizmoMode::Draw);
                static_cast<BezierGizmo*>(gizmo)->AddControlPoint(object->m_position.Xyz(), false);
            }
            command = "Curve";
            break;
        }
        default: return;
    }
    m_savedShapeCommand = previous;
    m_shapeCommand = command;
}

// Common end of path editing. The command in use before the gizmo is put back, or "Void" if none
// was saved. With the PathEffects flag set, the object then gets the path effect of the given
// kind, or keeps the one it has, laid on the mover's path.
void InteractableTool::FinishPath(int32_t effectKind) {
    m_shapeCommand = m_savedShapeCommand.empty() ? "Void" : m_savedShapeCommand;
    m_pathEditing = false;
    Interactable* object = GetInteractable();
    MoverItem* mover = CurrentMover();
    if ((m_flags & ToolFlags::PathEffects) == 0 || object == nullptr || mover == nullptr) return;
    auto* effect = dynamic_cast<PathEffect*>(object->GetOrAddItem(effectKind));
    if (effect == nullptr) return;
    // The path goes in before Emit, so the emission works on the shape just edited and not on an
    // earlier one.
    effect->m_path = mover->GetPath();
    effect->Emit();
    effect->m_lifeTime = 0.0f;
    ApplyObjectGlobals(object);
    // GetOrAddItem may have created the effect just now, in which case the bar has no variables
    // for it until this rebuild.
    BuildEffectSection();
}

void InteractableTool::OnLineEditDone(GizmoStatus&) {
    // The line gizmo also serves shapes being added to the object. Such a line is no path, so it
    // must not end path editing or create an effect.
    if (m_shapeBeingAdded) return;
    FinishPath(LogicItemType::LinePathEffect);
}

void InteractableTool::OnCircleEditDone(GizmoStatus&) { FinishPath(LogicItemType::CirclePathEffect); }

// The drawn segments live in the gizmo's status and are appended here to the mover's path. Without
// a curve mover they are dropped, yet FinishPath still runs, because it is what puts the shape
// command back.
void InteractableTool::OnCurveDrawDone(GizmoStatus& status) {
    auto& curve = static_cast<BezierGizmoStatus&>(status);
    MoverItem* mover = m_pathType == 4 ? CurrentMover() : nullptr;
    auto* path = mover != nullptr ? dynamic_cast<CurveShape*>(mover->GetPath()) : nullptr;
    if (path != nullptr) {
        for (const BezierSegment& segment : curve.segments) path->AddSegment(segment);
        path->ComputeBounds(false);
    }
    FinishPath(LogicItemType::CurvePathEffect);
}

// Keeps the object on the start of its curve: while a part of the curve is grabbed, the object is
// moved to the first segment's point at parameter 0. Its w component is kept.
void InteractableTool::OnCurveEditFrame(GizmoStatus& status) {
    auto& curve = static_cast<BezierGizmoStatus&>(status);
    Object* object = CurrentObject();
    if (!curve.grabbed || object == nullptr || curve.curve == nullptr || curve.curve->m_segments.empty()) return;
    const Vector3 start = curve.curve->m_segments.front().PointAt(0.0f);
    object->SetPosition(start.x, start.y, start.z, object->m_position.w);
}

void InteractableTool::OnCurveEditDone(GizmoStatus&) {
    // Goes to "Void" and not to the saved command, unlike the end of polygon editing.
    m_shapeCommand = "Void";
    m_pathEditing = false;
}

void InteractableTool::OnPolygonDrawDone(GizmoStatus& status) {
    // One gizmo serves two jobs. A polygon drawn as a shape of the object belongs to the base
    // class; only otherwise is it the path of the mover.
    if (m_shapeBeingAdded) {
        RigidBodyTool::OnPolygonDrawDone(status);
        return;
    }
    auto& polygon = static_cast<PolygonGizmoStatus&>(status);
    MoverItem* mover = m_pathType == 3 ? CurrentMover() : nullptr;
    auto* path = mover != nullptr ? dynamic_cast<PolygonShape*>(mover->GetPath()) : nullptr;
    if (path != nullptr) {
        for (const Vector3& point : polygon.drawnPolygon.m_points) path->AddPoint(point);
        // Closing waits until every drawn point has been added, so that it sees the complete
        // outline.
        path->Close(true);
    }
    FinishPath(LogicItemType::PolygonPathEffect);
}

// Only the first vertex carries the object along, since that is where the path starts; dragging
// another one changes the path alone. The m_pathEditing test matters because the same gizmo also
// works on land outlines, which must not move the object this way.
void InteractableTool::OnPolygonEditFrame(GizmoStatus& status) {
    auto& polygon = static_cast<PolygonGizmoStatus&>(status);
    Object* object = CurrentObject();
    if (!m_pathEditing || object == nullptr || polygon.outline == nullptr || polygon.foundVertex == nullptr) return;
    if (!polygon.vertexGrabbed || polygon.outline->m_points.empty()) return;
    // Compares addresses and not coordinates, so a later vertex lying on the same spot as the
    // first one does not count as the start.
    if (polygon.foundVertex != &polygon.outline->m_points.front()) return;
    const Vector3 p = *polygon.foundVertex;
    object->SetPosition(p.x, p.y, p.z, object->m_position.w);
}

void InteractableTool::OnPolygonEditDone(GizmoStatus&) {
    // The polygon gizmo can finish an edit that was not about a path; the command is then left as
    // it is.
    if (!m_pathEditing) return;
    m_shapeCommand = m_savedShapeCommand.empty() ? "Void" : m_savedShapeCommand;
    m_pathEditing = false;
}

// Gives an object that already has a mover the effect belonging to it. FindMover is asked instead
// of CurrentMover, so the result does not depend on m_pathType. An effect already present is left
// as it is, with its values.
void InteractableTool::AddPathEffectOfPath() {
    Interactable* object = GetInteractable();
    MoverItem* mover = object != nullptr ? object->FindMover() : nullptr;
    if (mover == nullptr) return;
    const int32_t kind = MoverItem::GetPathEffectType(mover);
    if (kind < 0 || object->FindItem(kind) != nullptr) return;
    auto* effect = dynamic_cast<PathEffect*>(object->GetOrAddItem(kind));
    // Comes before the null test because the item may have been added even if it turns out not to
    // be a PathEffect.
    BuildEffectSection();
    if (effect == nullptr) return;
    effect->EmitAlongPath(mover->GetPath());
    effect->m_lifeTime = 0.0f;
    ApplyObjectGlobals(object);
}

// Carries the look of the edited object's path effect over to another object, which must already
// have one; none is created. A bloom of 0 arrives as 1, while 0.4 stays 0.4. Emitting afterwards
// makes the new values show.
void InteractableTool::SharePathEffect(const Interactable& edited, Interactable& other) {
    const PathEffect* model = edited.FindPathEffect();
    PathEffect* effect = other.FindPathEffect();
    if (effect == nullptr || model == nullptr) return;
    effect->m_scale = model->m_scale;
    effect->m_bloom = model->m_bloom == 0.0f ? 1.0f : model->m_bloom;
    effect->Emit();
}

void InteractableTool::GiveEvenScale(Object& object, float scale) {
    const Vector3& s = object.m_scale;
    // An exact match skips both the resize and the new bounds. A scale of (2, 2, 1) asked to
    // become 2 fails the test on z and is set to (2, 2, 2).
    if (s.x == scale && s.y == scale && s.z == scale) return;
    object.SetSize(scale, scale, scale);
    object.ComputeBounds();
}

void InteractableTool::EditPath(void* clientData) { static_cast<InteractableTool*>(clientData)->StartPathEditing(); }
void InteractableTool::NoPath(void* clientData) { static_cast<InteractableTool*>(clientData)->ClearPath(); }
void InteractableTool::LinePath(void* clientData) { static_cast<InteractableTool*>(clientData)->MakePath(1); }
void InteractableTool::CirclePath(void* clientData) { static_cast<InteractableTool*>(clientData)->MakePath(2); }
void InteractableTool::PolygonPath(void* clientData) { static_cast<InteractableTool*>(clientData)->MakePath(3); }
void InteractableTool::CurvePath(void* clientData) { static_cast<InteractableTool*>(clientData)->MakePath(4); }

// ---- Ground snapping and tile offsets --------------------------------------------

void InteractableTool::BeginGround(bool tile) {
    // Starts laying pieces over a range of the outline (tile) or sliding the object along it
    // (scotch). If the parent has an outline, the gizmo starts at once. If not, the wanted type
    // and mode are noted, and SelectedUpdate searches for an object to attach to.
    Interactable* object = GetInteractable();
    if (object == nullptr || m_bars.size() < 3) return;
    m_bars[2]->SetVarVisible(tile ? "TileOnGround" : "ScotchOnGround", false);
    const int32_t mode = tile ? GizmoMode::Range : GizmoMode::Slide;
    if (PolygonShape* outline = OutlineOf(object->m_parent)) {
        Gizmo* gizmo = CreatePolygonGizmo();
        gizmo->Start(mode);
        gizmo->SetAttachedObject(object);
        gizmo->SetShape(outline);
    } else {
        m_attachType = kLandType;
        m_attachMode = mode;
    }
    // Saved so that the slide and range handlers can return to it once the polygon gizmo is done
    // or closed.
    m_savedShapeCommand = m_shapeCommand;
    m_shapeCommand = "Polygon";
    (tile ? m_tileMode : m_scotchMode) = true;
}

void InteractableTool::TileOnGround(void* clientData) { static_cast<InteractableTool*>(clientData)->BeginGround(true); }
void InteractableTool::ScotchOnGround(void* clientData) { static_cast<InteractableTool*>(clientData)->BeginGround(false); }

void InteractableTool::UpdateOffset(void* clientData) {
    auto* tool = static_cast<InteractableTool*>(clientData);
    Interactable* object = tool->GetInteractable();
    if (object == nullptr) return;
    tool->m_offsetEditing = true;
    // Remembers how the editing was begun, since m_selected is forced to true just below and can
    // no longer tell a selected object from one being placed. EditOffsetUpdate needs the
    // difference to end properly.
    tool->m_offsetFromSelection = !tool->m_placing;
    // EditOffsetUpdate moves the object before the camera every frame, so its place in the level
    // is kept here for EndOffsetEditing.
    tool->m_offsetSavedPosition = object->m_position.Xyz();
    tool->m_selected = true;
    if (tool->m_bars.size() >= 3) tool->m_bars[2]->SetVarVisible("UpdateOffset", false);
}

void InteractableTool::EndOffsetEditing() {
    m_offsetEditing = false;
    if (m_bars.size() >= 3) m_bars[2]->SetVarVisible("UpdateOffset", true);
    // An object still being placed has no place to return to, so only the flag and the button are
    // reset for it.
    if (!m_offsetFromSelection) return;
    m_offsetFromSelection = false;
    // An object edited from its place in the level goes back there.
    if (Interactable* object = GetInteractable()) {
        const Vector3& p = m_offsetSavedPosition;
        object->SetPosition(p.x, p.y, p.z, object->m_position.w);
    }
}

// Fills the list of templates that OnPolygonRangeDone repeats along the outline; here it is just
// the current object, or nothing without one.
void InteractableTool::GatherPieces() {
    m_pieces.clear();
    if (Interactable* object = GetInteractable()) m_pieces.emplace_back(object);
}

void InteractableTool::OnPolygonSlideDone(GizmoStatus&) {
    if ((m_flags & ToolFlags::GroundSnapping) == 0) return;
    if (m_bars.size() >= 3) m_bars[2]->SetVarVisible("ScotchOnGround", true);
    m_scotchMode = false;
    // A finished slide ends the placing and the object stays where it was slid to.
    // OnPolygonSlideClosed, in contrast, detaches the object and leaves m_placing alone.
    m_placing = false;
    m_shapeCommand = m_savedShapeCommand.empty() ? "Void" : m_savedShapeCommand;
}

void InteractableTool::OnPolygonSlideClosed(GizmoStatus&) {
    if ((m_flags & ToolFlags::GroundSnapping) == 0) return;
    if (m_bars.size() >= 3) m_bars[2]->SetVarVisible("ScotchOnGround", true);
    m_scotchMode = false;
    m_shapeCommand = m_savedShapeCommand.empty() ? "Void" : m_savedShapeCommand;
    if (Interactable* object = GetInteractable()) object->Detach();
}

// Lays copies of the gathered pieces along the chosen part of the parent's outline, then lets go
// of the object. If the parent is no PolygonCollection nothing is laid out, but the mode, button
// and command are still put back.
void InteractableTool::OnPolygonRangeDone(GizmoStatus& status) {
    if ((m_flags & ToolFlags::GroundSnapping) == 0) return;
    auto& polygon = static_cast<PolygonGizmoStatus&>(status);
    GatherPieces();
    Interactable* object = GetInteractable();
    auto* land = object != nullptr ? dynamic_cast<PolygonCollection*>(object->m_parent) : nullptr;
    if (land != nullptr) {
        PolygonLayoutRequest request;
        for (const ObjectPtr<Object>& piece : m_pieces) {
            // The land is given clones, so the original can be released or killed below without
            // touching the request. Clones that came out null are removed before the layout sees
            // the list.
            if (Object* live = piece.Get()) request.templates.push_back(live->Clone());
        }
        request.templates.erase(std::remove(request.templates.begin(), request.templates.end(), nullptr),
                                request.templates.end());
        request.start = polygon.outlinePoint;
        request.end = polygon.rangeEndPoint;
        request.forward = polygon.rangeDirection ? 1 : 0;
        land->LayOutMembersInRange(request);
    }
    m_pieces.clear();
    if (m_bars.size() >= 3) m_bars[2]->SetVarVisible("TileOnGround", true);
    m_tileMode = false;
    ObjectPtr<Object> madeHere;
    // Has to be read before ReleaseObject, which clears both the reference and m_placingCreated.
    // An object created just to be tiled served as the pattern only and is killed once its copies
    // are laid out; one that was already in the level stays.
    if (m_tilesWhenNew && m_placing && m_placingCreated) madeHere = CurrentObject();
    ReleaseObject();
    if (Object* made = madeHere.Get()) made->Kill();
    m_shapeCommand = m_savedShapeCommand.empty() ? "Void" : m_savedShapeCommand;
    if (m_selected) {
        StopGizmos();
        Stop();
    }
}

void InteractableTool::OnPolygonRangeClosed(GizmoStatus&) {
    if ((m_flags & ToolFlags::GroundSnapping) == 0) return;
    if (m_bars.size() >= 3) m_bars[2]->SetVarVisible("TileOnGround", true);
    m_tileMode = false;
    m_shapeCommand = m_savedShapeCommand.empty() ? "Void" : m_savedShapeCommand;
    if (Interactable* object = GetInteractable()) object->Detach();
    // Closing the range detaches the object but does not give up the placing, so a tool that tiles
    // its new objects begins again and can be pointed at another land.
    if (m_tilesWhenNew && m_placing) BeginTileOnGround();
}

// One frame of offset editing. The object is held 500 units in front of the camera, so it stays in
// view however the camera moves, and Ctrl or Alt with the mouse changes the left or right offset.
bool InteractableTool::EditOffsetUpdate() {
    Interactable* object = GetInteractable();
    if (object == nullptr) return false;
    auto camera = MakeMessage<MsgGetCamera>();
    Broadcast(camera);
    if (camera.camera != nullptr) {
        const Vector4 p = camera.camera->m_position + camera.camera->m_forward * 500.0f;
        object->SetPosition(p.x, p.y, p.z, p.w);
    }
    SetCursorDepth(object->m_position.z);
    m_ctrlHeld = Held(CtrlKeyHeld);
    m_altHeld = Held(AltKeyHeld);
    // A mouse release ends the editing only with both modifiers up; otherwise letting go of the
    // button during a Ctrl or Alt drag would close it.
    if (!m_ctrlHeld && !m_altHeld && (*m_input & (LeftMouseReleased | RightMouseReleased)) != 0) {
        // Copied first because EndOffsetEditing clears the field.
        const bool fromSelection = m_offsetFromSelection;
        EndOffsetEditing();
        // Begun on a selected object, the editing ends as the selection
        // does; while placing, placing goes on.
        if (fromSelection) {
            Stop();
        } else {
            m_selected = false;
        }
        return false;
    }
    return RunTweakCommands();
}

// While offsets are edited, vertical cursor movement changes the left offset instead of doing what
// the base does. The offset may shrink to minus half the width, where the left edge meets the
// centre, and has no upper limit: with width 100, an offset of -45 and a movement of -10 give -55,
// which is held at -50.
void InteractableTool::TweakCtrlKeyMouseMotion() {
    Interactable* object = GetInteractable();
    if (!m_offsetEditing || object == nullptr) {
        RigidBodyTool::TweakCtrlKeyMouseMotion();
        return;
    }
    const float limit = -object->GetWidth() / 2.0f;
    object->m_leftOffset = std::max(object->m_leftOffset + m_cursorDelta.y, limit);
}

// Counterpart of the Ctrl handler for the right edge, with the same lower limit.
void InteractableTool::TweakAltKeyMouseMotion() {
    Interactable* object = GetInteractable();
    if (!m_offsetEditing || object == nullptr) {
        RigidBodyTool::TweakAltKeyMouseMotion();
        return;
    }
    const float limit = -object->GetWidth() / 2.0f;
    object->m_rightOffset = std::max(object->m_rightOffset + m_cursorDelta.y, limit);
}

void InteractableTool::SaveData() {
    RigidBodyTool::SaveData();
    Interactable* object = GetInteractable();
    if ((m_flags & ToolFlags::GroundSnapping) == 0 || object == nullptr) return;
    auto write = MakeMessage<MsgWriteTileOffset>();
    write.object = object;
    Broadcast(write);
}

// ---- Frames --------------------------------------------------------------------

bool InteractableTool::SelectedUpdate() {
    // Offset and collision editing each take over the whole frame, so effects, limit editing and
    // the search for a land wait until they end.
    if (m_offsetEditing) {
        EditOffsetUpdate();
        return false;
    }
    if (m_collisionEditing) {
        RigidBodyTool::SelectedUpdate();
        return false;
    }
    if (Interactable* object = GetInteractable()) {
        for (LogicItem* item : object->GetItems()) {
            auto* effect = dynamic_cast<ParticleEffectItem*>(item);
            if (effect == nullptr) continue;
            // A step of 0 lets the effect take in changed values without ageing it. Path effects
            // are emitted again as well, so their particles keep up with a path being dragged; the
            // tube lane effect is left out of that.
            effect->Update(0.0f);
            if (dynamic_cast<PathEffect*>(item) != nullptr && item->GetType() != LogicItemType::TubeLaneEffect) {
                effect->Emit();
            }
        }
    }
    bool fired = false;
    if (m_angularEditing) {
        AngularEditUpdate();
    } else {
        fired = RigidBodyTool::SelectedUpdate();
    }
    // Fetched again, since the base update above may have changed or dropped the current object.
    Interactable* object = GetInteractable();
    // Second half of BeginGround for an object without a parent: search each frame and attach to
    // the target found when the left button is released. The parent test ends the search once the
    // object is attached.
    if (m_selected && (m_tileMode || m_scotchMode) && object != nullptr && object->m_parent == nullptr) {
        RunCommand("LookForObject");
        if (m_attachPending && Held(LeftMouseReleased)) {
            AttachToObject(m_attachTarget.Get());
            m_attachPending = false;
        }
    }
    return fired;
}

bool InteractableTool::PlacingUpdate() {
    if (m_offsetEditing) {
        EditOffsetUpdate();
        return false;
    }
    return RigidBodyTool::PlacingUpdate();
}

// ---- Rotation limits -------------------------------------------------------------

void InteractableTool::EditAngularMovement(void* clientData) {
    auto* tool = static_cast<InteractableTool*>(clientData);
    Interactable* object = tool->GetInteractable();
    if (object == nullptr || tool->m_bars.size() < 3) return;
    // Limit editing takes two clicks, both handled in AngularEditUpdate: the first fixes the
    // starting direction, the second the total angle.
    tool->m_angularEditing = true;
    tool->m_firstLimitSet = false;
    tool->m_bars[2]->SetVarVisible("EditAngularMovement", false);
    object->GetOrAddItem(LogicItemType::Rotation);
    // Left and right clicks now set and cancel limits, so they must not select or deselect
    // anything meanwhile. AngularEditUpdate lifts both blocks when the editing ends.
    tool->SetSelectionBlocked(true);
    tool->SetRightClickBlocked(true);
}

void InteractableTool::NoAngularMovement(void* clientData) {
    auto* tool = static_cast<InteractableTool*>(clientData);
    if (Interactable* object = tool->GetInteractable()) object->RemoveItem(LogicItemType::Rotation);
    if (tool->m_bars.size() >= 3) tool->m_bars[2]->SetVarVisible("NoAngularMovement", false);
}

void InteractableTool::AngularEditUpdate() {
    Interactable* object = GetInteractable();
    if (object == nullptr) return;
    auto* rotation = dynamic_cast<RotationItem*>(object->FindItem(LogicItemType::Rotation));
    const Vector3 centre = object->m_position.Xyz();
    const Vector3 v = m_cursor->Xyz() - centre;
    // With the cursor on the object there is no direction to read.
    if (!(v.Length() > 1e-6f)) return;
    const Vector3 n = v * (1.0f / v.Length());
    // The hand always sits 200 units from the centre, whatever the distance of the cursor, so only
    // its direction counts and the 15-unit test below means the same angle everywhere.
    m_handPoint = centre + n * 200.0f;
    m_handPointSet = true;
    constexpr float kDegrees = 57.295779513f;
    if (!m_firstLimitSet) {
        m_firstLimitPoint = m_handPoint;
        // Rounding can push the dot product of two unit vectors just past 1, for which acos gives
        // no number; the clamp prevents that.
        const float dot = std::clamp(n.Dot(object->m_up.Xyz()), -1.0f, 1.0f);
        // Turns the object by the amount its up vector is off a right angle to the cursor
        // direction. At a right angle acos gives 90 and the turn is 0; with the cursor straight
        // along up it gives 0 and the turn is -90.
        object->Rotate(std::acos(dot) * kDegrees - 90.0f);
        object->UpdateAngleFromUp();
        if (Held(LeftMouseReleased)) {
            // A left click fixes the first limit. A right click at this stage drops the rotation
            // altogether, item included, and lifts the blocks.
            m_firstLimitSet = true;
        } else if (Held(RightMouseReleased)) {
            object->RemoveItem(LogicItemType::Rotation);
            m_angularEditing = false;
            if (m_bars.size() >= 3) {
                m_bars[2]->SetVarVisible("EditAngularMovement", true);
                m_bars[2]->SetVarVisible("NoAngularMovement", false);
            }
            SetSelectionBlocked(false);
            SetRightClickBlocked(false);
        }
        return;
    }
    // The side of the turn is read only near the first limit, within 15 units or about 4 degrees
    // at radius 200, and kept beyond that, so the angle can grow past 180. Moving down on the
    // right or up on the left makes m_turnDirection true. Straight above or below the centre the
    // earlier value stands.
    if ((m_handPoint - m_firstLimitPoint).Length() < 15.0f) {
        if (n.x > 0.0f) {
            m_turnDirection = (m_handPoint - m_firstLimitPoint).y < 0.0f;
        } else if (n.x < 0.0f) {
            m_turnDirection = !((m_handPoint - m_firstLimitPoint).y < 0.0f);
        }
    }
    const Vector3 toFirst = m_firstLimitPoint - centre;
    if (rotation != nullptr && toFirst.Length() > 1e-6f) {
        const Vector3 f = toFirst * (1.0f / toFirst.Length());
        const float a = std::acos(std::clamp(n.Dot(f), -1.0f, 1.0f)) * kDegrees;
        // p is the first direction turned a quarter in the chosen sense and tells which half
        // circle the hand is in, as acos alone stops at 180. With the first limit at (1, 0) and
        // m_turnDirection true, p is (0, -1): a hand at (0, -1) gives 90, one at (0, 1) gives 360
        // - 90 = 270.
        const Vector3 p = m_turnDirection ? Vector3(f.y, -f.x, f.z) : Vector3(-f.y, f.x, 0.0f);
        rotation->m_totalAngle = n.Dot(p) >= 0.0f ? a : 360.0f - a;
        rotation->m_clockWise = m_turnDirection;
    }
    if (Held(LeftMouseReleased)) {
        m_angularEditing = false;
        m_firstLimitSet = false;
        SetSelectionBlocked(false);
        SetRightClickBlocked(false);
        if (m_bars.size() >= 3) {
            m_bars[2]->SetVarVisible("EditAngularMovement", true);
            m_bars[2]->SetVarVisible("NoAngularMovement", true);
        }
    } else if (Held(RightMouseReleased)) {
        // A right click here takes back only the first limit: editing goes on with the blocks in
        // place, and the next left click sets a new start.
        if (rotation != nullptr) rotation->m_totalAngle = 0.0f;
        m_firstLimitSet = false;
    }
}

// ---- Drawing -------------------------------------------------------------------

void InteractableTool::Draw(Graphics& graphics) {
    DrawHelpers(graphics);
    if ((m_flags & ToolFlags::Path) != 0) {
        if (MoverItem* mover = CurrentMover()) mover->Draw(graphics);
    }
    // m_handPoint has no value until AngularEditUpdate has run with the cursor off the centre,
    // hence the extra flag.
    if ((m_flags & ToolFlags::Rotation) != 0 && m_angularEditing && m_handPointSet) {
        if (Object* object = CurrentObject()) {
            const Vector4& p = object->m_position;
            if (m_firstLimitSet) {
                graphics.DrawLine(p.x, p.y, p.z, m_firstLimitPoint.x, m_firstLimitPoint.y, m_firstLimitPoint.z, 2.0f, 1.0f,
                                  1.0f, 1.0f, 1.0f);
            }
            graphics.DrawLine(p.x, p.y, p.z, m_handPoint.x, m_handPoint.y, m_handPoint.z, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    if ((m_flags & ToolFlags::Sound) != 0) {
        if (Object* object = CurrentObject()) {
            const Vector4& p = object->m_position;
            // The radii come from the tool's fields, so the circles follow the bar even before
            // ApplyValues has stored them in the object.
            graphics.DrawCircle(p.x, p.y, p.z, 2.0f, m_innerRadius, m_innerRadius, 0.5f, 0.5f, 1.0f, 1.0f);
            graphics.DrawCircle(p.x, p.y, p.z, 2.0f, m_outerRadius, m_outerRadius, 0.5f, 0.5f, 1.0f, 1.0f);
        }
    }
}

void InteractableTool::DrawHelpers(Graphics& graphics) {
    RigidBodyTool::DrawHelpers(graphics);
    if ((m_flags & ToolFlags::GroundSnapping) == 0) return;
    // Outlines the land the object would be attached to, which is known only while the search in
    // SelectedUpdate has a target.
    if ((m_tileMode || m_scotchMode)) {
        if (PolygonShape* outline = OutlineOf(m_attachTarget.Get())) outline->DebugDraw(graphics, Vector4(1, 0, 0, 1));
    }
    Interactable* object = GetInteractable();
    if (!m_offsetEditing || object == nullptr) return;
    const Vector4& p = object->m_position;
    const float w = object->GetWidth() / 2.0f;
    const float h = object->GetHeight() / 2.0f;
    // A positive offset pushes its edge outwards: with the object at x 0, width 100 and left
    // offset 10, the left marker stands at -60. At the lower limit of -50 it stands at 0, on the
    // centre.
    const float lx = p.x - (w + object->m_leftOffset);
    const float rx = p.x + (w + object->m_rightOffset);
    const Vector4 blue(0, 0, 1, 1), red(1, 0, 0, 1);
    // The edge being dragged is red: left while Ctrl is held, right while Alt is.
    const Vector4 left = m_ctrlHeld ? red : blue;
    const Vector4 right = m_altHeld ? red : blue;
    graphics.DrawArrow(lx, p.y, p.z, lx, p.y + h, p.z, 2.0f, left.x, left.y, left.z, left.w);
    graphics.DrawArrow(lx, p.y, p.z, lx, p.y - h, p.z, 2.0f, left.x, left.y, left.z, left.w);
    graphics.DrawArrow(rx, p.y, p.z, rx, p.y + h, p.z, 2.0f, right.x, right.y, right.z, right.w);
    graphics.DrawArrow(rx, p.y, p.z, rx, p.y - h, p.z, 2.0f, right.x, right.y, right.z, right.w);
}

// ---- Particle effect section -------------------------------------------------------

void InteractableTool::BuildEffectSection() {
    // Rebuilds the per-effect variables and emit buttons from the items the object has now. The
    // bar holds raw addresses inside those items, so this has to run again whenever an effect item
    // is added or removed or another object becomes current.
    if (m_bars.size() < 2) return;
    TweakBar* parameters = m_bars[1].get();
    // The previous build's variables and buttons point at the former items
    // and entries: they go before anything else.
    for (const std::string& name : m_effectNames) parameters->RemoveVar(name);
    m_effectNames.clear();
    m_emitters.clear();
    Interactable* object = GetInteractable();
    if (object == nullptr) return;
    // Two effects that share a suffix (the shoot and the shield effect) would
    // share their variables' names: the later one gets names of its own under
    // the same labels, so both stay editable.
    auto freeName = [parameters](const std::string& name) { return parameters->FreeName(name); };
    auto label = [parameters](const std::string& free, const std::string& name) {
        if (free != name) parameters->SetLabel(free, name);
    };
    auto add = [this, parameters, &freeName, &label](const std::string& name, float* value, const std::string& group,
                                                     int minimum, bool hasMinimum, float step) {
        const std::string free = freeName(name);
        parameters->AddFloat(free.c_str(), value, "w");
        label(free, name);
        if (hasMinimum) parameters->SetMin(free, minimum);
        // A step of 0 means that the bar's own step is kept.
        if (step != 0.0f) parameters->SetStep(free, step);
        parameters->SetGroup(free, group);
        // The name actually registered is recorded, not the wanted one, because the next build
        // removes variables by this list.
        m_effectNames.push_back(free);
    };
    auto addColour = [this, parameters, &freeName, &label](const std::string& name, float* rgb,
                                                           const std::string& group) {
        const std::string free = freeName(name);
        // The bar reads and writes three floats from this address on, so the callers pass the
        // first component of a colour whose parts lie next to each other.
        bars::AddVarRW(parameters->GetBar(), free.c_str(), bars::kTypeColor3F, rgb, "");
        label(free, name);
        parameters->SetGroup(free, group);
        m_effectNames.push_back(free);
    };
    for (LogicItem* item : object->GetItems()) {
        auto* effect = dynamic_cast<ParticleEffectItem*>(item);
        if (effect == nullptr) continue;
        const EffectSection* section = nullptr;
        for (const EffectSection& s : kEffectSections) {
            if (s.kind == item->GetType()) section = &s;
        }
        if (section == nullptr) continue;
        const std::string suffix = section->suffix;
        const std::string group = section->effect;
        const ParticleEffectItem::EditorShows& shows = effect->m_editorShows;
        if (shows.scale) {
            add("ScaleX" + suffix, &effect->m_scale.x, group, 0, false, 0.0f);
            add("ScaleY" + suffix, &effect->m_scale.y, group, 0, false, 0.0f);
        }
        if (shows.gravity) {
            add("GravityX" + suffix, &effect->m_gravity.x, group, 0, false, 0.0f);
            add("GravityY" + suffix, &effect->m_gravity.y, group, 0, false, 0.0f);
        }
        if (shows.offset) {
            add("OffsetX" + suffix, &effect->m_offset.x, group, 0, false, 0.0f);
            add("OffsetY" + suffix, &effect->m_offset.y, group, 0, false, 0.0f);
            add("OffsetZ" + suffix, &effect->m_offset.z, group, 0, false, 0.0f);
        }
        if (shows.color) addColour("Color" + suffix, &effect->m_color.x, group);
        if (shows.bloom) add("Bloom" + suffix, &effect->m_bloom, group, 0, true, 0.01f);
        if (shows.force) add("Force" + suffix, &effect->m_force, group, 10, true, 10.0f);
        if (shows.count) add("Count" + suffix, &effect->m_count, group, 0, true, 0.0f);
        if (shows.lifeTime) add("LifeTime" + suffix, &effect->m_lifeTime, group, 0, true, 0.1f);
        if (shows.damping) add("Damping" + suffix, &effect->m_damping, group, 0, true, 0.01f);
        if (auto* shoot = dynamic_cast<ShootEffect*>(item)) add("SeparationSH", &shoot->m_separation, group, 0, true, 15.0f);
        if (auto* lanes = dynamic_cast<TubeLaneEffect*>(item)) {
            addColour("LaneColorATL", &lanes->m_colorA.x, group);
            addColour("LaneColorBTL", &lanes->m_colorB.x, group);
        }
        // The splash effect has its own emitter because its direction must be set before it is
        // emitted.
        auto emit = item->GetType() == LogicItemType::SplashEffect ? &InteractableTool::EmitSplash
                                                                    : &InteractableTool::EmitEffect;
        m_emitters.push_back({emit, this, item->GetType(), suffix, group});
    }
    // A second pass, because each button keeps the address of its entry: adding further entries to
    // m_emitters could move the earlier ones and leave their buttons pointing nowhere. For the
    // same reason the list must not change until the buttons are removed.
    for (EffectEmitterEntry& entry : m_emitters) {
        const std::string name = freeName("Emit" + entry.suffix);
        if (bars::AddButton(parameters->GetBar(), name.c_str(), &InteractableTool::EmitButton, &entry, "")) {
            label(name, "Emit" + entry.suffix);
            parameters->SetGroup(name, entry.effect);
            m_effectNames.push_back(name);
        }
    }
}

// The entry says which tool, which member function and which item kind to use. The item is looked
// up by kind at the click instead of being stored.
void InteractableTool::EmitButton(void* clientData) {
    auto* entry = static_cast<EffectEmitterEntry*>(clientData);
    (entry->tool->*entry->emit)(entry->kind);
}

void InteractableTool::EmitEffect(int32_t kind) {
    Interactable* object = GetInteractable();
    auto* effect = object != nullptr ? dynamic_cast<ParticleEffectItem*>(object->FindItem(kind)) : nullptr;
    if (effect != nullptr) effect->Emit();
}

void InteractableTool::EmitSplash(int32_t kind) {
    Interactable* object = GetInteractable();
    auto* splash = object != nullptr ? dynamic_cast<SplashEffect*>(object->FindItem(kind)) : nullptr;
    if (splash == nullptr) return;
    // No impact supplies a direction when the button is pressed, so the splash goes along positive
    // x; this overwrites the direction it held.
    splash->m_direction = Vector3(1.0f, 0.0f, 0.0f);
    splash->Emit();
}
