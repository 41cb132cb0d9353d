/*
 * Edits the longest tongue length of a swinger pole. m_length mirrors the pole's value, filled by
 * InitNewObject and Select, and an Alt-drag writes both; neither a new pole nor a drag goes below
 * kShortestTongue.
 */
#include "editor/tools/PoleSwingerTool.h"

#include <algorithm>

#include "editor/tools/ToolMeshes.h"
#include "objects/ObjectType.h"
#include "world/SwingerPole.h"

namespace {
constexpr float kShortestTongue = 230.0f;
}  // namespace

PoleSwingerTool::PoleSwingerTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : PoleTool(engine, cursor, input) {
    m_toolPath = "Pole/Swinger";
    m_objectType = ObjectType::SwingerPole;
    m_meshName = ToolMeshName(m_toolPath);
}

SwingerPole* PoleSwingerTool::EditedPole() const { return dynamic_cast<SwingerPole*>(CurrentObject()); }

void PoleSwingerTool::BuildBars() {
    PoleTool::BuildBars();
    m_bars[1]->AddFloat("Length", &m_length, "r");
}

void PoleSwingerTool::InitNewObject() {
    PoleTool::InitNewObject();
    SwingerPole* pole = EditedPole();
    if (pole == nullptr) return;
    m_length = kShortestTongue;
    pole->m_maxTongueLength = kShortestTongue;
}

void PoleSwingerTool::Select(Object* object) {
    PoleTool::Select(object);
    if (SwingerPole* pole = EditedPole()) m_length = pole->m_maxTongueLength;
}

void PoleSwingerTool::AimAtCursor() { FixObject(); }

// With the pole at y 500, a cursor at y 100 gives 400. One at y 400 gives 100, which is raised to
// 230, as is the negative distance of a cursor above the pole.
void PoleSwingerTool::TweakAltKeyMouseMotion() {
    SwingerPole* pole = EditedPole();
    if (pole == nullptr) return;
    // How far the cursor is below the pole.
    m_length = std::max(pole->m_position.y - m_cursor->y, kShortestTongue);
    pole->m_maxTongueLength = m_length;
}
