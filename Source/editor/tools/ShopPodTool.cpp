/*
 * Adapts the pod tool to shop pods. New pods are flagged through m_kindFlag, and the chosen
 * character is written to the pod, with a camera of the Target kind, both on selection and
 * whenever values are applied.
 */
#include "editor/tools/ShopPodTool.h"

#include "world/CameraTrigger.h"
#include "world/ZepaPod.h"

ShopPodTool::ShopPodTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : ZepapodTool(engine, cursor, input) {
    m_toolPath = "Zepapod/ShopPod";
    m_kindFlag = &ZepaPod::m_shopPod;
    m_meshName = "ShopPod";
}

void ShopPodTool::InitNewObject() {
    ZepapodTool::InitNewObject();
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    // A pointer to member: with the constructor's choice this sets the pod's m_shopPod.
    pod->*m_kindFlag = true;
    pod->m_characterKind = m_character;
    m_bars[1]->SetVarVisible("CheckPoint", false);
    m_bars[1]->SetVarVisible("Type", true);
    m_bars[1]->SetVarVisible("NextLevel", true);
    m_bars[2]->SetVarVisible("NextLevel", true);
}

void ShopPodTool::ApplyCharacter() {
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    pod->m_characterKind = m_character;
    SetPodCamera(CameraTriggerKind::Target);
}

void ShopPodTool::Select(Object* object) {
    ZepapodTool::Select(object);
    if (Pod() == nullptr) return;
    // Set after the base call, so that these choices have the last word on which bar rows show.
    m_bars[1]->SetVarVisible("CheckPoint", false);
    m_bars[1]->SetVarVisible("NextLevel", true);
    m_bars[2]->SetVarVisible("NextLevel", true);
    ApplyCharacter();
    LoadForceOfCharacter();
}

void ShopPodTool::ApplyValues() {
    ZepapodTool::ApplyValues();
    if (Pod() == nullptr) return;
    ApplyCharacter();
    // Follows ApplyCharacter, so the pod already has the character whose force is applied.
    ApplyForceOfCharacter(m_character);
}
