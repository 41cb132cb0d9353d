/*
 * Turns the editor camera's place into a pose stored relative to the trigger. While a capture
 * runs, CapturePosition refreshes m_cameraPosition each frame; saving then passes a pose to
 * BuildCameraRecord, and StorePose writes it to the trigger or, when m_cutScenePose is set, to the
 * end of its cut scene. m_cameraPosition is therefore a world position during a capture but an
 * offset from the trigger after Select.
 */
#include "editor/tools/CameraStaticTool.h"

#include "world/CameraTrigger.h"

namespace {

// The camera switch's cut camera.
constexpr int32_t kCutCameraType = 2;

}  // namespace

CameraStaticTool::CameraStaticTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : CameraTool(engine, cursor, input) {
    m_toolPath = "Camera/Static";
    m_ownKind = CameraTriggerKind::Static;
    m_cameraKind = m_ownKind;
    m_poseCameraType = kCutCameraType;
}

void CameraStaticTool::BuildBars() {
    CameraTool::BuildBars();
    m_bars[1]->AddVector3Components("Position", &m_cameraPosition, "r");
    m_bars[2]->SetVarVisible("RegisterParameters", true);
}

void CameraStaticTool::InitNewObject() {
    CameraTool::InitNewObject();
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    m_cameraPosition = Vector3();
    // With m_cameraPosition at zero the offset is the negated trigger position: a trigger at (300,
    // 50, -200) stores (-300, -50, 200).
    trigger->m_pose.m_position = RelativeToTrigger(*trigger);
}

void CameraStaticTool::Select(Object* object) {
    CameraTool::Select(object);
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    m_cameraPosition = trigger->m_pose.m_position.Xyz();
    m_bars[2]->SetVarVisible("RegisterParameters", true);
}

void CameraStaticTool::CapturePosition() {
    m_cameraPosition = EditorCameraPosition();
}

Vector4 CameraStaticTool::RelativeToTrigger(const CameraTrigger& trigger) const {
    const Vector4& p = trigger.m_position;
    return Vector4(m_cameraPosition.x - p.x, m_cameraPosition.y - p.y, m_cameraPosition.z - p.z, 0.0f - p.w);
}

void CameraStaticTool::StorePose(CameraPose& pose) {
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    pose.m_position = RelativeToTrigger(*trigger);
    // Read from the member and not from the constant, so that a subclass with another type in its
    // constructor can share this method.
    pose.m_cameraType = m_poseCameraType;
    if (TweakBar* notice = NoticeBar()) notice->SetVisible(false);
    if (m_cutScenePose) {
        AppendCutScenePose(pose);
    } else {
        trigger->m_pose = pose;
    }
}

void CameraStaticTool::BuildCameraRecord(CameraPose& pose) { StorePose(pose); }
