/*
 * Edits gates: their opening values, shared by all gates that have a movement, and the side they
 * face. Choosing a side is a mode kept in m_choosingSide, entered when a new gate's slide ends or
 * from the ChooseSide button. While it is on, PlacingUpdate and SelectedUpdate both go to
 * ChooseSideUpdate instead of the base class, until a mouse button ends it.
 */
#include "editor/tools/GateTool.h"

#include "editor/Aiming.h"
#include "editor/Gizmo.h"
#include "editor/InputFlags.h"
#include "platform/BarLayer.h"
#include "world/Gate.h"

using namespace InputFlags;

GateTool::GateTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : BarrageTool(engine, cursor, input) {
    m_toolPath = "Gate/NormalGate";
    m_objectType = ObjectType::Gate;
}

Gate* GateTool::EditedGate() const { return dynamic_cast<Gate*>(CurrentObject()); }

void GateTool::BuildBars() {
    BarrageTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddSeparator("", nullptr);
    for (auto [name, value] : {std::pair{"OpenSpeed", &m_openSpeed}, std::pair{"CloseSpeed", &m_closeSpeed},
                               std::pair{"AreaOfEffect", &m_areaOfEffect}}) {
        parameters->AddFloat(name, value, "w");
        parameters->SetMin(name, 0);
    }
    bars::AddButton(m_bars[2]->GetBar(), "ChooseSide", &GateTool::ChooseSide, this, "");
}

void GateTool::ReadValues() {
    Gate* gate = EditedGate();
    const GateMovement* movement = gate != nullptr ? gate->m_movement : nullptr;
    // A gate without a movement has none of the three values.
    m_openSpeed = movement != nullptr ? movement->m_openSpeed : 0.0f;
    m_closeSpeed = movement != nullptr ? movement->m_closeSpeed : 0.0f;
    m_areaOfEffect = movement != nullptr ? gate->m_areaOfEffect : 0.0f;
}

void GateTool::InitNewObject() {
    BarrageTool::InitNewObject();
    Gate* gate = EditedGate();
    if (gate == nullptr) return;
    // The movement has to exist before ReadValues runs, or the bar would show three zeros.
    gate->CreateMovement();
    ApplyObjectGlobals(gate);
    ReadValues();
    m_choosingSide = false;
}

void GateTool::Select(Object* object) {
    BarrageTool::Select(object);
    ReadValues();
    m_choosingSide = false;
}

void GateTool::ApplyValues() {
    BarrageTool::ApplyValues();
    if (EditedGate() == nullptr) return;
    // Every gate of the level, of all three kinds, opens alike.
    for (Object* object : FetchObjects(0)) {
        auto* gate = dynamic_cast<Gate*>(object);
        // Gates without a movement are passed over entirely, their area of effect too, in line
        // with ReadValues.
        if (gate == nullptr || gate->IsDead() || gate->m_movement == nullptr) continue;
        gate->m_movement->m_openSpeed = m_openSpeed;
        gate->m_movement->m_closeSpeed = m_closeSpeed;
        gate->m_areaOfEffect = m_areaOfEffect;
    }
}

void GateTool::OnPolygonSlideDone(GizmoStatus& status) {
    // A new gate chooses its side before it is fixed.
    if (m_placing) {
        BeginChoosingSide();
        return;
    }
    BarrageTool::OnPolygonSlideDone(status);
}

void GateTool::ChooseSide(void* clientData) {
    auto* tool = static_cast<GateTool*>(clientData);
    if (tool->EditedGate() == nullptr) return;
    tool->BeginChoosingSide();
    if (tool->m_bars.size() >= 3) tool->m_bars[2]->SetVarVisible("ChooseSide", false);
}

void GateTool::BeginChoosingSide() {
    Gate* gate = EditedGate();
    if (gate == nullptr) return;
    m_choosingSide = true;
    // Kept so that a right click can undo the turning that ChooseSideUpdate does on every update.
    m_savedDirection = gate->m_direction;
    // Left and right clicks confirm and cancel the mode, so their usual uses are blocked until it
    // ends.
    SetSelectionBlocked(true);
    SetRightClickBlocked(true);
}

void GateTool::ChooseSideUpdate() {
    Gate* gate = EditedGate();
    if (gate == nullptr) {
        m_choosingSide = false;
        return;
    }
    // With the cursor on the gate there is no side to read.
    Vector3 d;
    if (AimToward(gate->m_position.Xyz(), m_cursor->Xyz(), AimTurn::None, d)) {
        const Vector4& up = gate->m_up;
        // The x and y terms are the z part of the cross product of d and up, whose sign tells on
        // which side of the up axis the cursor lies. With up 0, 1, 0, a cursor to the right gives
        // d 1, 0, 0 and side 1, and one to the left gives -1. A result of exactly zero counts as
        // 1.
        const float side = -up.x * d.y + up.y * d.x + up.z * d.z < 0.0f ? -1.0f : 1.0f;
        gate->m_direction = Vector4(0.0f, 0.0f, side, 0.0f);
    }
    const bool left = Held(LeftMouseReleased);
    const bool right = Held(RightMouseReleased);
    if (!left && !right) return;
    // Left is tested first, so it wins when both buttons are released in the same update.
    if (left) {
        if (m_placing) {
            // A gate being placed is fixed here, the step that OnPolygonSlideDone put off when it
            // started the mode.
            ReleaseObject();
        } else if (m_bars.size() >= 3) {
            m_bars[2]->SetVarVisible("ChooseSide", true);
        }
    } else {
        // Back to sliding, facing as before.
        gate->m_direction = m_savedDirection;
        SlideOnParent();
    }
    SetSelectionBlocked(false);
    SetRightClickBlocked(false);
    m_choosingSide = false;
}

bool GateTool::PlacingUpdate() {
    if (m_choosingSide) {
        ChooseSideUpdate();
        // Returning false without calling the base class stops the gate from sliding along while
        // its side is being chosen.
        return false;
    }
    return BarrageTool::PlacingUpdate();
}

bool GateTool::SelectedUpdate() {
    if (m_choosingSide) {
        ChooseSideUpdate();
        return false;
    }
    return BarrageTool::SelectedUpdate();
}

void GateTool::Draw(Graphics& graphics) {
    if (Gate* gate = EditedGate()) gate->DebugDraw(graphics);
}

void GateTool::DrawHelpers(Graphics& graphics) {
    // The gate is drawn among the helpers only while a side is being chosen, so that its turning
    // can be seen.
    if (!m_choosingSide) return;
    if (Gate* gate = EditedGate()) gate->DebugDraw(graphics);
}
