/*
 * Edits a rotator pole's radius and turning direction. m_radius mirrors the pole's own radius:
 * InitNewObject and Select fill it, and an Alt-drag changes both together. The direction is
 * written straight to the pole by AimAtCursor, which SelectedUpdate repeats while Alt is held.
 */
#include "editor/tools/PoleRotatorTool.h"

#include <algorithm>

#include "editor/InputFlags.h"
#include "editor/tools/ToolMeshes.h"
#include "objects/ObjectType.h"
#include "world/RotatorPole.h"

namespace {
constexpr float kNewRadius = 75.0f;
constexpr float kMaxRadius = 300.0f;
}  // namespace

PoleRotatorTool::PoleRotatorTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : PoleTool(engine, cursor, input) {
    m_toolPath = "Pole/Rotator";
    m_objectType = ObjectType::RotatorPole;
    m_meshName = ToolMeshName(m_toolPath);
}

RotatorPole* PoleRotatorTool::EditedPole() const { return dynamic_cast<RotatorPole*>(CurrentObject()); }

void PoleRotatorTool::BuildBars() {
    PoleTool::BuildBars();
    m_bars[1]->AddSeparator("", nullptr);
    m_bars[1]->AddFloat("Radius", &m_radius, "r");
}

void PoleRotatorTool::InitNewObject() {
    PoleTool::InitNewObject();
    RotatorPole* pole = EditedPole();
    if (pole == nullptr) return;
    m_radius = kNewRadius;
    pole->m_radius = kNewRadius;
}

void PoleRotatorTool::Select(Object* object) {
    PoleTool::Select(object);
    if (RotatorPole* pole = EditedPole()) m_radius = pole->m_radius;
}

void PoleRotatorTool::AimAtCursor() {
    // True when the cursor is left of the pole or level with it in x: with the pole at 100, a
    // cursor at 80 gives true and one at 130 false.
    if (RotatorPole* pole = EditedPole()) pole->m_rotationDirection = m_cursor->x - pole->m_position.x <= 0.0f;
}

bool PoleRotatorTool::SelectedUpdate() {
    const bool fired = PoleTool::SelectedUpdate();
    if (Held(InputFlags::AltKeyHeld) && !m_collisionEditing) AimAtCursor();
    return fired;
}

void PoleRotatorTool::TweakAltKeyMouseMotion() {
    PoleTool::TweakAltKeyMouseMotion();
    RotatorPole* pole = EditedPole();
    if (m_collisionEditing || pole == nullptr) return;
    m_radius = std::min(m_radius + m_cursorDelta.y, kMaxRadius);
    // The lower bound is applied last, so it wins: a pole 80 wide never drags below 40, and one
    // wider than 600 goes past the maximum.
    m_radius = std::max(m_radius, pole->GetWidth() * 0.5f);
    pole->m_radius = m_radius;
}
