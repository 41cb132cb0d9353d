/*
 * Extends the gate tool so that a new gate receives a battle as its trigger. InitNewObject asks
 * for the battle by message and links it, and the AddEnemy button later finds it through the
 * gate's trigger list and hands it over.
 */
#include "editor/tools/GateBattleTool.h"

#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "objects/Trigger.h"
#include "platform/BarLayer.h"
#include "world/Gate.h"

GateBattleTool::GateBattleTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : GateTool(engine, cursor, input) {
    m_toolPath = "Gate/BattleGate";
    m_objectType = ObjectType::BattleGate;
}

void GateBattleTool::BuildBars() {
    GateTool::BuildBars();
    m_bars[2]->AddSeparator("", nullptr);
    bars::AddButton(m_bars[2]->GetBar(), "AddEnemy", &GateBattleTool::AddEnemy, this, "");
}

void GateBattleTool::InitNewObject() {
    GateTool::InitNewObject();
    Gate* gate = EditedGate();
    if (gate == nullptr) return;
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Battle;
    Broadcast(create);
    auto* battle = dynamic_cast<Trigger*>(create.object);
    // The cast also gives null when no object came back. The gate then stays in the level without
    // a trigger, a case AddEnemy checks for.
    if (battle == nullptr) {
        ConsoleLine("Tool", "%s: the gate's battle could not be made", m_toolPath.c_str());
        return;
    }
    // The battle stands at its gate and is set up as the level reader sets
    // up its battles.
    battle->SetPosition(gate->m_position.x, gate->m_position.y, gate->m_position.z, 0.0f);
    battle->Init();
    gate->AddTrigger(battle);
}

void GateBattleTool::AddEnemy(void* clientData) {
    // The pointer is the one BuildBars registered with the button, so the class named here must
    // match the class that registered it.
    auto* tool = static_cast<GateBattleTool*>(clientData);
    Gate* gate = tool->EditedGate();
    if (gate == nullptr) return;
    const std::vector<Trigger*> triggers = gate->GetTriggers();
    // A gate without its battle hands nothing over.
    if (triggers.empty()) return;
    tool->HandOverObject(false, triggers.front());
}
