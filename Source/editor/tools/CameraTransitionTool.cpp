/*
 * Extends the static camera tool with a flight speed and makes its poses type 3. m_cameraSpeed is
 * the working value: the bar and the wheel change it, ApplyValues caps it and writes it to the
 * trigger, and Select reads it back. Saving puts it into the pose and leaves the position and the
 * storing to the base class's StorePose.
 */
#include "editor/tools/CameraTransitionTool.h"

#include <algorithm>

#include "world/CameraTrigger.h"

namespace {

// The camera switch's transition camera.
constexpr int32_t kTransitionCameraType = 3;

}  // namespace

CameraTransitionTool::CameraTransitionTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : CameraStaticTool(engine, cursor, input) {
    m_toolPath = "Camera/Transtion";
    m_ownKind = CameraTriggerKind::Transition;
    m_cameraKind = m_ownKind;
    // Replaces the type the base constructor has just set; StorePose reads this member.
    m_poseCameraType = kTransitionCameraType;
}

void CameraTransitionTool::BuildBars() {
    CameraStaticTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddSeparator("", "");
    parameters->AddFloat("CamSpeed", &m_cameraSpeed, "w");
    parameters->SetStep("CamSpeed", kSpeedStep);
    parameters->SetMin("CamSpeed", 0);
    parameters->SetMax("CamSpeed", 1);
}

void CameraTransitionTool::InitNewObject() {
    CameraStaticTool::InitNewObject();
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    m_cameraSpeed = kMinWheelSpeed;
    trigger->m_pose.m_speed = m_cameraSpeed;
    // The base class sets only the position of a new pose, so the type is written here for a
    // trigger that has no saved pose yet.
    trigger->m_pose.m_cameraType = kTransitionCameraType;
}

void CameraTransitionTool::Select(Object* object) {
    CameraStaticTool::Select(object);
    if (CameraTrigger* trigger = Trigger()) m_cameraSpeed = trigger->m_pose.m_speed;
}

void CameraTransitionTool::ApplyValues() {
    CameraStaticTool::ApplyValues();
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    // The bar accepts values up to 1, so 0.8 becomes 0.45 here. The floor of 0.015 binds the wheel
    // alone.
    m_cameraSpeed = std::min(m_cameraSpeed, kMaxSpeed);
    trigger->m_pose.m_speed = m_cameraSpeed;
}

void CameraTransitionTool::TweakCtrlKeyMouseWheelUp() { m_cameraSpeed = std::min(m_cameraSpeed + kSpeedStep, kMaxSpeed); }

void CameraTransitionTool::TweakCtrlKeyMouseWheelDown() {
    m_cameraSpeed = std::max(m_cameraSpeed - kSpeedStep, kMinWheelSpeed);
}

void CameraTransitionTool::BuildCameraRecord(CameraPose& pose) {
    // Has to precede StorePose, which copies the pose away; a speed set afterwards would be lost.
    pose.m_speed = m_cameraSpeed;
    StorePose(pose);
}
