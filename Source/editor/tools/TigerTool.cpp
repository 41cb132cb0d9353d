/*
 * Sets up the enemy tool for tigers and adds one hiss duration to its bars. The duration is read
 * from the tiger in hand on creation or selection, and ApplyValues writes it to the tigers that
 * FetchObjects returns.
 */
#include "editor/tools/TigerTool.h"

#include "editor/tools/ToolMeshes.h"
#include "objects/ObjectType.h"
#include "world/Tiger.h"

TigerTool::TigerTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : EnemyTool(engine, cursor, input) {
    m_toolPath = "Enemy/Tiger";
    m_objectType = ObjectType::Tiger;
    m_meshName = ToolMeshName(m_toolPath);
    PatrolLand();
}

void TigerTool::BuildBars() {
    EnemyTool::BuildBars();
    m_bars[1]->AddSeparator("", nullptr);
    m_bars[1]->AddInt("HissTime", &m_hissTime, "w");
    m_bars[1]->SetMin("HissTime", 0);
}

void TigerTool::InitNewObject() {
    EnemyTool::InitNewObject();
    if (auto* tiger = dynamic_cast<Tiger*>(CurrentObject())) m_hissTime = tiger->m_hissDuration;
}

void TigerTool::Select(Object* object) {
    EnemyTool::Select(object);
    if (auto* tiger = dynamic_cast<Tiger*>(CurrentObject())) m_hissTime = tiger->m_hissDuration;
}

void TigerTool::ApplyValues() {
    EnemyTool::ApplyValues();
    // m_hissTime starts at 0 and is filled only from a tiger in hand, so the loop is not reached
    // without a current object.
    if (CurrentObject() == nullptr) return;
    for (Object* object : FetchObjects(m_objectType)) {
        if (auto* tiger = dynamic_cast<Tiger*>(object)) tiger->m_hissDuration = m_hissTime;
    }
}
