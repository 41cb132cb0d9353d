/*
 * Ties a trigger to one of three character cameras by converting between a target number from 1 to
 * 3 and a camera type from 4 to 6. SetTarget writes the type straight into the trigger's pose,
 * whether a button was pressed or a new trigger took over the character in play. Select goes the
 * other way and reads the target from the stored type. Both end by refreshing which buttons show.
 */
#include "editor/tools/CameraTargetTool.h"

#include "characters/Character.h"
#include "platform/BarLayer.h"
#include "world/CameraTrigger.h"

namespace {

// Indexed by the target number, with none at 0. kTargetButtons has no such entry and runs one
// behind: target 2 is label 2 but button 1.
const char* const kTargetLabels[] = {"None", "Pelican", "Frog", "Snake"};
const char* const kTargetButtons[] = {"Pelican", "Frog", "Snake"};

// The character cameras are types 4, 5 and 6 for the kinds 1, 2 and 3.
constexpr int32_t kFirstCharacterCamera = 4;

}  // namespace

CameraTargetTool::CameraTargetTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : CameraTool(engine, cursor, input) {
    m_toolPath = "Camera/Target";
    m_ownKind = CameraTriggerKind::Target;
    m_cameraKind = m_ownKind;
}

void CameraTargetTool::BuildBars() {
    CameraTool::BuildBars();
    m_bars[1]->AddSeparator("SepTarget", "");
    m_bars[1]->AddEnum("Target", &m_target, kTargetLabels, 4, "TargetType", "r");
    bars::AddButton(m_bars[2]->GetBar(), "Pelican", &CameraTargetTool::Pelican, this, "");
    bars::AddButton(m_bars[2]->GetBar(), "Frog", &CameraTargetTool::Frog, this, "");
    bars::AddButton(m_bars[2]->GetBar(), "Snake", &CameraTargetTool::Snake, this, "");
}

void CameraTargetTool::ShowTargetButtons() {
    // For target 2 the pass with i = 1 hides "Frog" and the others show; target 0 matches no pass,
    // so all three show.
    for (int i = 0; i < 3; ++i) m_bars[2]->SetVarVisible(kTargetButtons[i], m_target != i + 1);
}

void CameraTargetTool::SetTarget(int target) {
    m_target = target;
    CameraTrigger* trigger = Trigger();
    if (trigger != nullptr && target >= 1 && target <= 3) {
        // Target 3 gives 4 + 3 - 1 = 6. Target 0 skips this block and leaves the pose's camera
        // type as it was.
        m_poseCameraType = kFirstCharacterCamera + target - 1;
        trigger->m_pose.m_cameraType = m_poseCameraType;
    }
    ShowTargetButtons();
}

void CameraTargetTool::InitNewObject() {
    CameraTool::InitNewObject();
    if (Trigger() == nullptr) return;
    auto current = MakeMessage<MsgGetCharacter>();
    Broadcast(current);
    // Without a character in play the target stays none until one is chosen.
    const int kind = current.character != nullptr ? current.character->GetType() : 0;
    SetTarget(kind >= 1 && kind <= 3 ? kind : 0);
}

void CameraTargetTool::Select(Object* object) {
    CameraTool::Select(object);
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    m_poseCameraType = trigger->m_pose.m_cameraType;
    // The inverse of the sum in SetTarget: type 5 gives 5 - 4 + 1 = 2.
    const int target = m_poseCameraType - kFirstCharacterCamera + 1;
    if (target >= 1 && target <= 3) m_target = target;
    ShowTargetButtons();
}

void CameraTargetTool::BuildCameraRecord(CameraPose& pose) {
    // A character camera keeps no place of its own: nothing is stored.
    pose.m_position = Vector4();
}

// The buttons call plain functions, so the tool arrives through the client data pointer that
// BuildBars registered.
void CameraTargetTool::Pelican(void* clientData) { static_cast<CameraTargetTool*>(clientData)->SetTarget(1); }
void CameraTargetTool::Frog(void* clientData) { static_cast<CameraTargetTool*>(clientData)->SetTarget(2); }
void CameraTargetTool::Snake(void* clientData) { static_cast<CameraTargetTool*>(clientData)->SetTarget(3); }
