/*
 * Adds a distance and an offset, measured from the editor camera, to the character camera
 * triggers. During a capture CapturePosition recomputes all three values; saving packs them into
 * the pose, with front and up in the x and y of m_position, and Select unpacks them the same way.
 * The choice of character stays with the base class.
 */
#include "editor/tools/CameraTargetZoomTool.h"

#include <cmath>

#include "world/CameraTrigger.h"

namespace {

constexpr float kGameplayPlaneZ = -200.0f;

}  // namespace

CameraTargetZoomTool::CameraTargetZoomTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : CameraTargetTool(engine, cursor, input) {
    m_toolPath = "Camera/TargetZoom";
    m_ownKind = CameraTriggerKind::TargetZoom;
    m_cameraKind = m_ownKind;
}

void CameraTargetZoomTool::BuildBars() {
    CameraTargetTool::BuildBars();
    m_bars[1]->AddFloat("Zoom", &m_zoom, "r");
    m_bars[1]->AddFloat("Front", &m_front, "r");
    m_bars[1]->AddFloat("Up", &m_up, "r");
    m_bars[2]->SetVarVisible("RegisterParameters", true);
}

void CameraTargetZoomTool::InitNewObject() {
    CameraTargetTool::InitNewObject();
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    m_zoom = kNewZoom;
    trigger->m_pose.m_zoom = m_zoom;
}

void CameraTargetZoomTool::Select(Object* object) {
    CameraTargetTool::Select(object);
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    m_zoom = trigger->m_pose.m_zoom;
    m_front = trigger->m_pose.m_position.x;
    m_up = trigger->m_pose.m_position.y;
    m_bars[2]->SetVarVisible("RegisterParameters", true);
}

void CameraTargetZoomTool::CapturePosition() {
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    const Vector3 camera = EditorCameraPosition();
    // The distance to the plane at z = -200, whichever side the camera is on: z = -900 and z = 500
    // both give 700.
    m_zoom = std::fabs(kGameplayPlaneZ - camera.z);
    m_front = camera.x - trigger->m_position.x;
    m_up = camera.y - trigger->m_position.y;
}

void CameraTargetZoomTool::BuildCameraRecord(CameraPose& pose) {
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    pose.m_position = Vector4(m_front, m_up, 0.0f, 0.0f);
    pose.m_zoom = m_zoom;
    // The whole pose replaces the trigger's below, so the type is taken from the trigger to keep
    // the character chosen through SetTarget.
    pose.m_cameraType = trigger->m_pose.m_cameraType;
    if (TweakBar* notice = NoticeBar()) notice->SetVisible(false);
    trigger->m_pose = pose;
}
