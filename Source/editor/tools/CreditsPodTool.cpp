/*
 * Specialises the pod tool by its path, mesh and kind flag, and adapts the bars each time a pod is
 * created or selected. The base class runs first in both cases, and nothing is changed when Pod
 * returns null.
 */
#include "editor/tools/CreditsPodTool.h"

#include "world/ZepaPod.h"

CreditsPodTool::CreditsPodTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : ZepapodTool(engine, cursor, input) {
    m_toolPath = "Zepapod/CreditsPod";
    // A pointer to member: InitNewObject applies it to the new pod, which sets that pod's
    // m_creditsPod.
    m_kindFlag = &ZepaPod::m_creditsPod;
    m_meshName = "ShopPod";
}

void CreditsPodTool::ShowCreditsBars() {
    m_bars[1]->SetVarVisible("CheckPoint", false);
    m_bars[1]->SetVarVisible("Type", false);
    m_bars[2]->SetVarVisible("NextLevel", true);
}

void CreditsPodTool::InitNewObject() {
    ZepapodTool::InitNewObject();
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    pod->*m_kindFlag = true;
    ShowCreditsBars();
}

void CreditsPodTool::Select(Object* object) {
    ZepapodTool::Select(object);
    if (Pod() != nullptr) ShowCreditsBars();
}
