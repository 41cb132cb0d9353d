/*
 * Moves three levitation values between the tool and the level's hornets. A new hornet's own
 * values are loaded into the tool, and applying writes the tool's values back to the hornets.
 */
#include "editor/tools/HornetTool.h"

#include "editor/tools/ToolMeshes.h"
#include "logic/LevitationItem.h"
#include "objects/Interactable.h"
#include "objects/ObjectType.h"

HornetTool::HornetTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : EnemyTool(engine, cursor, input) {
    m_toolPath = "Enemy/Hornet";
    m_objectType = ObjectType::Hornet;
    m_meshName = ToolMeshName(m_toolPath);
    m_flags = ToolFlags::Path | ToolFlags::Priority | ToolFlags::Levitation;
    m_offersEnemySpeed = false;
}

void HornetTool::InitNewObject() {
    EnemyTool::InitNewObject();
    Interactable* hornet = GetInteractable();
    auto* levitation = hornet != nullptr ? dynamic_cast<LevitationItem*>(hornet->FindItem(LogicItemType::Levitation))
                                         : nullptr;
    // A hornet without a levitation item leaves the tool's values as they were.
    if (levitation == nullptr) return;
    m_levitationForce = levitation->m_force;
    m_levitationFrequency = levitation->m_frequency;
    m_levitationDamping = levitation->m_damping;
}

void HornetTool::ApplyValues() {
    EnemyTool::ApplyValues();
    if (GetInteractable() == nullptr) return;
    // The edited object only decides whether anything is applied. The values then go to each
    // fetched hornet that has the item, not just the edited one.
    for (Object* object : FetchObjects(m_objectType)) {
        auto* hornet = dynamic_cast<Interactable*>(object);
        auto* levitation =
            hornet != nullptr ? dynamic_cast<LevitationItem*>(hornet->FindItem(LogicItemType::Levitation)) : nullptr;
        if (levitation == nullptr) continue;
        levitation->m_force = m_levitationForce;
        levitation->m_frequency = m_levitationFrequency;
        levitation->m_damping = m_levitationDamping;
    }
}
