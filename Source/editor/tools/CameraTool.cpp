/*
 * Runs what the camera trigger tools share: sizing, selection and a two-step pose capture.
 * RegisterParameters starts the capture, SelectedUpdate then calls the subclass's CapturePosition
 * each frame, and SaveParameters ends it and hands a copy of the trigger's pose to
 * BuildCameraRecord, which has to store it. AppendCutScenePose serves poses meant for a cut scene
 * and passes the trigger on through ReselectTrigger. The trigger is not kept in a field of its own
 * but looked up through Trigger() each time.
 */
#include "editor/tools/CameraTool.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "platform/BarLayer.h"
#include "world/CameraTrigger.h"

namespace {

// Bound to m_cameraKind in BuildBars, so the order has to match the camera kind values and the
// count passed there has to match the entries.
const char* const kKindLabels[] = {"None", "Cut", "Transition", "Target", "TargetZoom", "CutScene"};

// BuildBars registers the pointer as a CameraTool*, so casting back to that type is exact, and
// virtual calls still reach the subclass.
CameraTool* ToolOf(void* clientData) { return static_cast<CameraTool*>(clientData); }

}  // namespace

CameraTool::CameraTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "Camera";
    m_objectType = ObjectType::CameraTrigger;
    m_renderKind = 0;
    m_flags = 0;
}

// Null both when nothing is selected and when the selected object is not a camera trigger, so one
// test covers both cases.
CameraTrigger* CameraTool::Trigger() const { return dynamic_cast<CameraTrigger*>(CurrentObject()); }

bool CameraTool::IsToolFor(Object* object) {
    if (!InteractableTool::IsToolFor(object)) return false;
    if (m_takesEveryKind) return true;
    const auto* trigger = dynamic_cast<const CameraTrigger*>(object);
    return trigger != nullptr && trigger->m_cameraKind == m_ownKind;
}

TweakBar* CameraTool::NoticeBar() const {
    // The index is -1 until BuildBars has added the bar; callers have to accept null.
    return m_noticeBarIndex >= 0 ? m_bars[static_cast<std::size_t>(m_noticeBarIndex)].get() : nullptr;
}

// ---- Bars ----------------------------------------------------------------------

void CameraTool::BuildBars() {
    // Has to come first: the bars taken by index below, 1 for parameters and 2 for buttons, must
    // already exist.
    InteractableTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    TweakBar* buttons = m_bars[2].get();
    parameters->AddEnum("Type", &m_cameraKind, kKindLabels, 6, "CameraType", "r");
    parameters->AddInt("CutTime", &m_cutTime, "r");
    bars::AddButton(buttons->GetBar(), "RegisterParameters", &CameraTool::RegisterParameters, this, "");
    bars::AddButton(buttons->GetBar(), "SaveParameters", &CameraTool::SaveParameters, this, "");
    parameters->SetVarVisible("CutTime", false);
    buttons->SetVarVisible("RegisterParameters", false);
    buttons->SetVarVisible("SaveParameters", false);

    // The notice that blinks over the Buttons bar while a pose is taken.
    TweakBar* notice = AddBar("!!" + GetShortName() + "!!");
    // Relies on AddBar appending the new bar, which makes it the last entry.
    m_noticeBarIndex = static_cast<int>(m_bars.size()) - 1;
    notice->SetSize(150, 57);
    notice->SetColor(100);
    notice->MakeTransparent();
    // The notice's height is subtracted so that it ends where the Buttons bar begins: with that
    // bar at 400 and a height of 57 it starts at 343.
    notice->SetPosition(m_bars[0]->Position(0), buttons->Position(1) - notice->Size(1));
    notice->SetVisible(false);
}

void CameraTool::ShowBars(bool on) {
    InteractableTool::ShowBars(on);
    if (on) return;
    if (TweakBar* notice = NoticeBar(); notice != nullptr && notice->IsVisible()) notice->SetVisible(false);
}

// ---- Objects -------------------------------------------------------------------

void CameraTool::InitNewObject() {
    InteractableTool::InitNewObject();
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    m_radius = kMinRadius;
    trigger->SetWidth(m_radius);
    trigger->SetHeight(m_radius);
    m_cameraKind = m_ownKind;
    trigger->m_cameraKind = m_ownKind;
}

void CameraTool::Select(Object* object) {
    InteractableTool::Select(object);
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    m_cameraKind = trigger->m_cameraKind;
    // The radius drag goes on from the trigger's own size.
    m_radius = std::clamp(trigger->GetWidth(), kMinRadius, kMaxRadius);
    // Selecting drops a capture in progress without saving it, so its frames cannot go on into the
    // newly selected trigger.
    m_registering = false;
    // Cleared here, so TakeObject has to run after Select for its cut scene mark to last.
    m_cutScenePose = false;
    m_bars[1]->SetVarVisible("CutTime", false);
    m_bars[2]->SetVarVisible("SaveParameters", false);
}

void CameraTool::TakeObject(Object* object, Tool* sender) {
    // A trigger handed over stays selected; only the cut scene tool's hand
    // over asks for a pose of its cut scene.
    if (object == nullptr || object != CurrentObject()) return;
    if (sender == nullptr || sender->GetShortName() != "CutScene") return;
    m_cutScenePose = true;
    m_cutTime = kCutTime;
    m_bars[1]->SetVarVisible("CutTime", true);
}

void CameraTool::TweakAltKeyMouseMotion() {
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    // The clamped sum is what is kept, so overshoot does not pile up: 980 plus 50 stops at 1000,
    // and dragging back shrinks the trigger at once.
    m_radius = std::clamp(m_radius + m_cursorDelta.y, kMinRadius, kMaxRadius);
    trigger->SetWidth(m_radius);
    trigger->SetHeight(m_radius);
}

bool CameraTool::SelectedUpdate() {
    const bool fired = InteractableTool::SelectedUpdate();
    if (!m_registering || Trigger() == nullptr) return fired;
    CapturePosition();
    // The notice toggles every 50 frames, so it is on for 50 and off for 50. RegisterParameters
    // zeroes the counter to give the first phase its full length.
    if (++m_noticeFrames >= kNoticeBlink) {
        m_noticeFrames = 0;
        if (TweakBar* notice = NoticeBar()) notice->SetVisible(!notice->IsVisible());
    }
    return fired;
}

Vector3 CameraTool::EditorCameraPosition() {
    auto position = MakeMessage<MsgGetCameraPosition>();
    Broadcast(position);
    // The answer is read out of the message itself, so a receiver has to fill it in before
    // Broadcast returns.
    return Vector3(position.x, position.y, position.z);
}

// ---- Poses ---------------------------------------------------------------------

void CameraTool::RegisterParameters(void* clientData) {
    CameraTool* tool = ToolOf(clientData);
    if (tool->Trigger() == nullptr) return;
    tool->m_registering = true;
    tool->m_noticeFrames = 0;
    if (TweakBar* notice = tool->NoticeBar()) notice->SetVisible(true);
    tool->m_bars[2]->SetVarVisible("RegisterParameters", false);
    tool->m_bars[2]->SetVarVisible("SaveParameters", true);
}

void CameraTool::SaveParameters(void* clientData) {
    CameraTool* tool = ToolOf(clientData);
    CameraTrigger* trigger = tool->Trigger();
    // The capture ends and the buttons swap back before the null test, so losing the trigger
    // midway does not leave the bar waiting for a save.
    tool->m_registering = false;
    tool->m_bars[2]->SetVarVisible("RegisterParameters", true);
    tool->m_bars[2]->SetVarVisible("SaveParameters", false);
    if (trigger == nullptr) return;
    // The pose starts as the trigger's own: what a kind does not set keeps
    // the value the trigger had, never an unset one.
    CameraPose pose = trigger->m_pose;
    tool->BuildCameraRecord(pose);
}

void CameraTool::AppendCutScenePose(CameraPose& pose) {
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    pose.m_cutTime = m_cutTime;
    // The mark is good for one pose; later saves go to the trigger's own pose until TakeObject
    // sets it again.
    m_cutScenePose = false;
    trigger->m_poses.push_back(pose);
    m_bars[1]->SetVarVisible("CutTime", false);
    ReselectTrigger(CameraTriggerKind::CutScene);
}

void CameraTool::ReselectTrigger(int32_t cameraKind) {
    CameraTrigger* trigger = Trigger();
    if (trigger == nullptr) return;
    // IsToolFor compares this kind, so it has to change before the broadcast looks for a tool to
    // take the trigger.
    trigger->m_cameraKind = cameraKind;
    // Let go first, so that the tool box hands the trigger on even while this
    // tool holds it selected.
    m_selected = false;
    m_currentObject.Reset();
    auto select = MakeMessage<MsgSelectWithTool>();
    select.activate = 0;
    select.object = trigger;
    select.sender = this;
    Broadcast(select);
}
