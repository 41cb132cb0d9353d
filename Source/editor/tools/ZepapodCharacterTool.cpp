/*
 * Adapts the general pod tool to one character, with the differences taken from a table row that
 * is looked up by tool path. The base class does the loading and applying; each override calls it
 * first and then adds the character's own force scale, camera and charge setting. All force
 * changes, from the bar or the keys, end in WriteForce.
 */
#include "editor/tools/ZepapodCharacterTool.h"

#include <algorithm>

#include "platform/BarLayer.h"
#include "world/CameraTrigger.h"
#include "world/ZepaPod.h"

// The limits are in bar units, not the pod's own force. Through PodForce the frog's 1 to 15 become
// 21 to 63 and the snake's 0 to 15 become 900 to 2700; the pelican's value is stored as it is.
const ZepapodCharacterTool::Row ZepapodCharacterTool::kRows[3] = {
    {"Zepapod/ZepaFrog", "ZepapodFrog", ObjectType::Frog, 1.0f, 15.0f, false},
    {"Zepapod/ZepaPelican", "ZepapodPelican", ObjectType::Pelican, 1.0f, 4.0f, true},
    {"Zepapod/ZepaSnake", "ZepapodSnake", ObjectType::Snake, 0.0f, 15.0f, false},
};

namespace {

constexpr float kForceStep = 0.5f;

}  // namespace

const ZepapodCharacterTool::Row& ZepapodCharacterTool::CharacterRow() const {
    for (const Row& row : kRows) {
        if (m_toolPath == row.path) return row;
    }
    return kRows[0];
}

bool ZepapodCharacterTool::IsToolFor(Object* object) {
    if (!ZepapodTool::IsToolFor(object)) return false;
    const auto* pod = dynamic_cast<const ZepaPod*>(object);
    return pod != nullptr && !pod->m_challengePod && !pod->m_levelPod && pod->m_characterKind == CharacterRow().character;
}

void ZepapodCharacterTool::BuildBars() {
    const Row& row = CharacterRow();
    m_meshName = row.mesh;
    ZepapodTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->SetMax("Force", static_cast<int>(row.max));
    // The base has already set a minimum of 1, so only a differing row needs this.
    if (row.barMin != 1.0f) parameters->SetMin("Force", static_cast<int>(row.barMin));
    if (row.charge) {
        parameters->AddBool("Charge", &m_charge, "r");
        bars::AddButton(m_bars[2]->GetBar(), "Charge", &ZepapodCharacterTool::Charge, this, "");
    }
}

void ZepapodCharacterTool::InitNewObject() {
    ZepapodTool::InitNewObject();
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    // Set again after the base call, which gave the pod whatever m_character held before.
    // SetPodCamera reads m_character to choose the camera type, so it has to follow.
    m_character = CharacterRow().character;
    pod->m_characterKind = m_character;
    SetPodCamera(CameraTriggerKind::Target);
}

void ZepapodCharacterTool::Select(Object* object) {
    ZepapodTool::Select(object);
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    const Row& row = CharacterRow();
    // Must follow the base Select, which clears the remembered force; loading it here lets
    // WriteForce leave an untouched pod alone.
    LoadForce(row.character, pod->m_force);
    if (row.charge) {
        m_charge = pod->m_pelicanCharge;
        // The force is shown only for a charging pod.
        m_bars[1]->SetVarVisible("Force", m_charge);
    }
}

void ZepapodCharacterTool::WriteForce() {
    const int32_t character = CharacterRow().character;
    if (character != ObjectType::Pelican) {
        ApplyForceOfCharacter(character);
        return;
    }
    ZepaPod* pod = Pod();
    // Nothing is written while the shown value equals the loaded one, so merely selecting a pod
    // does not alter its force.
    if (pod == nullptr || !ForceChanged(character)) return;
    m_forceValue = std::min(m_forceValue, CharacterRow().max);
    pod->m_force = m_forceValue;
}

void ZepapodCharacterTool::ApplyValues() {
    ZepapodTool::ApplyValues();
    WriteForce();
}

void ZepapodCharacterTool::TweakCtrlKeyZKeyPressed() {
    m_forceValue = std::min(m_forceValue + kForceStep, CharacterRow().max);
    WriteForce();
}

void ZepapodCharacterTool::TweakCtrlKeyXKeyPressed() {
    m_forceValue = std::max(m_forceValue - kForceStep, 1.0f);
    WriteForce();
}

// The bar entry is read-only, so this button is what flips the value; the tool arrives as the
// client data.
void ZepapodCharacterTool::Charge(void* clientData) {
    auto* tool = static_cast<ZepapodCharacterTool*>(clientData);
    tool->m_charge = !tool->m_charge;
    tool->m_bars[1]->SetVarVisible("Force", tool->m_charge);
    if (ZepaPod* pod = tool->Pod()) pod->m_pelicanCharge = tool->m_charge;
}
