/*
 * Extends the gate tool with a button that adds switches to the edited switch gate. AddSwitch
 * requests a switch by message, links it to the gate and then hands it over for further editing.
 */
#include "editor/tools/GateSwitchTool.h"

#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "platform/BarLayer.h"
#include "world/Switch.h"
#include "world/SwitchGate.h"

GateSwitchTool::GateSwitchTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : GateTool(engine, cursor, input) {
    m_toolPath = "Gate/SwitchGate";
    m_objectType = ObjectType::SwitchGate;
}

void GateSwitchTool::BuildBars() {
    GateTool::BuildBars();
    m_bars[2]->AddSeparator("", nullptr);
    bars::AddButton(m_bars[2]->GetBar(), "AddSwitch", &GateSwitchTool::AddSwitch, this, "");
}

void GateSwitchTool::AddSwitch(void* clientData) {
    auto* tool = static_cast<GateSwitchTool*>(clientData);
    auto* gate = dynamic_cast<SwitchGate*>(tool->CurrentObject());
    if (gate == nullptr) return;
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Switch;
    tool->Broadcast(create);
    auto* item = dynamic_cast<Switch*>(create.object);
    // Nothing on the gate has changed yet, so a failed creation leaves its list and count as they
    // were.
    if (item == nullptr) {
        ConsoleLine("Tool", "%s: no switch could be made", tool->m_toolPath.c_str());
        return;
    }
    gate->AddTrigger(item);
    item->SetParent(gate);
    gate->m_switches.emplace_back(item);
    // The count is kept by hand and has to grow with m_switches, one for each switch added.
    ++gate->m_switchCount;
    tool->HandOverObject(true, item);
}
