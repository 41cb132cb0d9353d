/*
 * Places switches on land or in the air and looks after their tie to a gate. A new switch that has
 * a parent is taken off it, and m_owner holds that parent until GiveBackToOwner restores it when a
 * slide or the tool ends. m_gate remembers the gate separately, so it can still be told if the
 * switch dies. ApplyValues compares m_inAir with m_placedInAir, and m_scale with m_shownScale, to
 * act just when the bar's value changes.
 */
#include "editor/tools/SwitchTool.h"

#include <algorithm>

#include "editor/Gizmo.h"
#include "world/Switch.h"
#include "world/SwitchGate.h"

namespace {

constexpr int kMaxResetTime = 45;
constexpr float kGroundDepth = -200.0f;
// How far in front of the gameplay plane a switch floats, in heights.
constexpr float kAirDepthFactor = 3.5f;

}  // namespace

SwitchTool::SwitchTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : TriggerTool(engine, cursor, input) {
    m_toolPath = "GenericSwitch";
    m_objectType = ObjectType::Switch;
    m_hiddenFromToolsBar = true;
    m_renderKind = 1;
    m_meshName = "DefaultSwitch";
    m_flags = ToolFlags::BoxSelect | ToolFlags::GroundSnapping;
    m_offerTileOnGround = false;
}

Switch* SwitchTool::EditedSwitch() const { return dynamic_cast<Switch*>(CurrentObject()); }

void SwitchTool::BuildBars() {
    TriggerTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddSeparator("", nullptr);
    parameters->AddBool("InAirSwitch", &m_inAir, "w");
    parameters->AddInt("ResetTime", &m_resetTime, "w");
    parameters->SetMin("ResetTime", 0);
    parameters->SetMax("ResetTime", kMaxResetTime);
    parameters->AddSeparator("", nullptr);
    parameters->AddFloat("SCALE", &m_scale, "w");
    parameters->SetMin("SCALE", 0);
    parameters->SetStep("SCALE", 0.1f);
}

void SwitchTool::RememberGate(Object* gate) {
    // A null object or a parent of another class clears the remembered gate.
    if (dynamic_cast<SwitchGate*>(gate) != nullptr) {
        m_gate = gate;
    } else {
        m_gate.Reset();
    }
}

void SwitchTool::PlaceInAir() {
    Switch* item = EditedSwitch();
    if (item == nullptr) return;
    item->m_direction = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    item->m_up = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    item->UpdateAngleFromUp();
    // A switch 20 high floats at -200 - 3.5 * 20 = -270. The cursor is put at the same depth
    // below, so both move in one plane.
    const float z = kGroundDepth - kAirDepthFactor * item->GetHeight();
    item->SetPosition(item->m_position.x, item->m_position.y, z, item->m_position.w);
    item->SetIsInAir(true);
    SetCursorDepth(z);
}

void SwitchTool::PlaceOnGround() {
    Switch* item = EditedSwitch();
    if (item == nullptr) return;
    item->m_direction = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
    item->m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    item->UpdateAngleFromUp();
    item->SetIsInAir(false);
    SetCursorDepth(kGroundDepth);
    ScotchOnGround(this);
}

void SwitchTool::GiveBackToOwner() {
    Object* owner = m_owner.Get();
    // Emptied before the checks, so a switch is handed back at most once and a further call does
    // nothing.
    m_owner.Reset();
    Switch* item = EditedSwitch();
    if (owner == nullptr || item == nullptr) return;
    item->SetParent(owner);
}

void SwitchTool::InitNewObject() {
    TriggerTool::InitNewObject();
    Switch* item = EditedSwitch();
    if (item == nullptr) return;
    m_resetTime = 0;
    item->m_resetTime = 0;
    // A gate's switch is its own while it is placed.
    m_owner.Reset();
    if (Object* parent = item->m_parent) {
        m_owner = parent;
        item->Detach();
        item->SetParent(nullptr);
    }
    RememberGate(m_owner.Get());
    ApplyObjectGlobals(item);
    m_scale = item->m_scale.x;
    // Equal to m_scale from the start, so opening the tool does not resize the switches of the
    // level; that waits for a change on the bar.
    m_shownScale = m_scale;
    if (m_inAir) {
        PlaceInAir();
        m_placedInAir = true;
    } else {
        ScotchOnGround(this);
        item->SetIsInAir(false);
        m_placedInAir = false;
    }
}

void SwitchTool::Select(Object* object) {
    TriggerTool::Select(object);
    Switch* item = EditedSwitch();
    if (item == nullptr) return;
    // A switch handed over for placing has left its gate already.
    RememberGate(item->m_parent != nullptr ? item->m_parent : m_owner.Get());
    // Brought into the bar's range. ApplyValues writes it back, so a stored 60 becomes 45 once the
    // switch is edited.
    m_resetTime = std::clamp(item->m_resetTime, 0, kMaxResetTime);
    m_scale = item->m_scale.x;
    m_shownScale = m_scale;
    m_inAir = item->m_isInAir;
    m_placedInAir = item->m_isInAir;
    m_cornerStyle = item->m_isInAir ? 1 : 0;
}

void SwitchTool::ApplyValues() {
    TriggerTool::ApplyValues();
    Switch* item = EditedSwitch();
    if (item == nullptr) return;
    item->m_resetTime = m_resetTime;
    const std::vector<Object*>& all = FetchObjects(0);
    if (!m_placing && !m_selected) return;
    // m_placedInAir is the state last carried out, so a change of the bar's flag runs the move
    // once and not on each call.
    if (m_inAir && !m_placedInAir) {
        // The slide on the land ends, as a cancelled slide does.
        if (Gizmo* polygon = FindGizmo(GizmoType::Polygon); polygon != nullptr && polygon->IsActive()) {
            // m_inAir is already true here, so this call gives the switch back to its owner
            // instead of setting it on the ground again. It runs before the gizmo is stopped,
            // while its status is still that of the slide.
            OnPolygonSlideClosed(*polygon->GetStatus());
            polygon->Stop();
        }
        m_shapeCommand = "Void";
        PlaceInAir();
        m_placedInAir = true;
    } else if (m_placedInAir && !m_inAir) {
        PlaceOnGround();
        m_placedInAir = false;
    }
    // One size for every switch of the level, once the size is changed.
    if (m_scale == m_shownScale) return;
    m_shownScale = m_scale;
    for (Object* object : all) {
        if (object->IsDead() || dynamic_cast<Switch*>(object) == nullptr) continue;
        object->SetSize(m_scale, m_scale, m_scale);
    }
}

// Changes the tool's copy, held between 0 and 45; ApplyValues carries it to the switch.
void SwitchTool::TweakCtrlKeyMouseWheelUp() { m_resetTime = std::min(m_resetTime + 1, kMaxResetTime); }

void SwitchTool::TweakCtrlKeyMouseWheelDown() { m_resetTime = std::max(m_resetTime - 1, 0); }

void SwitchTool::OnPolygonSlideDone(GizmoStatus& status) {
    // Read before the base call, which may end the placing.
    const bool wasPlacing = m_placing;
    TriggerTool::OnPolygonSlideDone(status);
    Switch* item = EditedSwitch();
    if (item != nullptr) {
        // The switch leaves the parent the slide gave it before it goes back to its owner. In the
        // other order this would cut the tie to the owner.
        item->Detach();
        item->SetParent(nullptr);
    }
    GiveBackToOwner();
    if (wasPlacing) {
        // The slide's gizmo still runs this frame; it would hold Stop back.
        StopGizmos();
        Stop();
    } else if (m_selected) {
        Deselect();
    }
}

void SwitchTool::OnPolygonSlideClosed(GizmoStatus& status) {
    TriggerTool::OnPolygonSlideClosed(status);
    Switch* item = EditedSwitch();
    if (item != nullptr) {
        item->Detach();
        item->SetParent(nullptr);
    }
    // A switch that slides again stays out of its owner until that slide
    // ends; one that goes into the air is the owner's at once.
    if (m_inAir) {
        GiveBackToOwner();
    } else {
        ScotchOnGround(this);
    }
}

void SwitchTool::Stop() {
    TriggerTool::Stop();
    // While a gizmo is still active the owner and the gate are kept, for the Stop that comes after
    // it has ended.
    if (IsGizmoActive()) return;
    GiveBackToOwner();
    m_gate.Reset();
}

void SwitchTool::ForgetKilledObjects() {
    // Taken before the base call, since afterwards a switch that died can't be told from one that
    // was never held.
    const bool held = CurrentObject() != nullptr || m_selected || m_placing;
    TriggerTool::ForgetKilledObjects();
    if (!held || CurrentObject() != nullptr) return;
    // The held switch died: it goes back to no one, and its gate counts one
    // switch less.
    m_owner.Reset();
    // Fetched before m_gate is cleared; a gate that is gone as well yields null and needs no
    // recount.
    auto* gate = dynamic_cast<SwitchGate*>(m_gate.Get());
    m_gate.Reset();
    if (gate == nullptr) return;
    gate->ForgetDeadSwitches();
}
