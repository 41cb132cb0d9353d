/*
 * Adds two buttons to the camera tool that pass the selected trigger on under the static or the
 * transition kind. The tool's own kind is the cut scene, which it uses both as its fixed and as
 * its starting camera kind.
 */
#include "editor/tools/CameraCutSceneTool.h"

#include "platform/BarLayer.h"
#include "world/CameraTrigger.h"

CameraCutSceneTool::CameraCutSceneTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : CameraTool(engine, cursor, input) {
    m_toolPath = "Camera/CutScene";
    m_ownKind = CameraTriggerKind::CutScene;
    m_cameraKind = m_ownKind;
    m_takesEveryKind = true;
}

void CameraCutSceneTool::BuildBars() {
    CameraTool::BuildBars();
    bars::AddButton(m_bars[2]->GetBar(), "AddCutCamera", &CameraCutSceneTool::AddCutCamera, this, "");
    bars::AddButton(m_bars[2]->GetBar(), "AddTransCamera", &CameraCutSceneTool::AddTransCamera, this, "");
}

// Only the position is reset, to a default vector; the other fields of the pose stay as the caller
// set them.
void CameraCutSceneTool::BuildCameraRecord(CameraPose& pose) { pose.m_position = Vector4(); }

void CameraCutSceneTool::AddCutCamera(void* clientData) {
    static_cast<CameraCutSceneTool*>(clientData)->ReselectTrigger(CameraTriggerKind::Static);
}

void CameraCutSceneTool::AddTransCamera(void* clientData) {
    static_cast<CameraCutSceneTool*>(clientData)->ReselectTrigger(CameraTriggerKind::Transition);
}
