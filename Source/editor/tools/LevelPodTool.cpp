/*
 * Copies a level pod's values between the pod and the members its bars edit. InitNewObject and
 * Select fill the members, ApplyValues writes them back, and Draw shows the splash radius and the
 * fail direction around the pod. The fail force is shown on a scale that depends on the fail
 * character, so Select also remembers the character and the number it showed, and ApplyFailForce
 * writes only when one of them has changed. The overrides that extend a base step call the base
 * first and then do nothing if there is no current pod.
 */
#include "editor/tools/LevelPodTool.h"

#include "engine/Console.h"
#include "engine/Matrix4.h"
#include "platform/BarLayer.h"
#include "rendering/Graphics.h"
#include "world/CameraTrigger.h"
#include "world/ZepaPod.h"

namespace {

// BuildBars passes the number of labels as a plain 4, so the array and that count have to change
// together.
const char* const kFailLabels[] = {"None", "Pelican", "Frog", "Snake"};

}  // namespace

LevelPodTool::LevelPodTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : ZepapodTool(engine, cursor, input) {
    m_toolPath = "Zepapod/LevelPod";
    m_kindFlag = &ZepaPod::m_levelPod;
    m_meshName = "LevelPod";
}

void LevelPodTool::BuildBars() {
    // The base call has to come first, because the lines below already use m_bars[1] and
    // m_bars[2].
    ZepapodTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddSeparator("", "");
    parameters->AddEnum("FailType", &m_failCharacter, kFailLabels, 4, "FailCharacterType", "w");
    parameters->AddFloat("FailForce", &m_failForce, "w");
    parameters->AddSeparator("", "");
    parameters->AddInt("MedalCount", &m_medalCount, "w");
    parameters->AddFloat("LevelSplashRadius", &m_levelSplashRadius, "w");
    parameters->SetMin("MedalCount", 1);
    parameters->SetMin("FailForce", 1);
    m_bars[2]->AddSeparator("", "");
    bars::AddButton(m_bars[2]->GetBar(), "SetLevelSplashCamera", &LevelPodTool::SetLevelSplashCamera, this, "");
}

void LevelPodTool::InitNewObject() {
    ZepapodTool::InitNewObject();
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    m_medalCount = 1;
    pod->m_medalCount = 1;
    // m_kindFlag is a pointer to member that the constructor set to m_levelPod, so this marks the
    // pod as a level pod. ApplyValues tests that same flag when it spreads the splash radius.
    pod->*m_kindFlag = true;
    ShowPodButtons(false);
    m_bars[2]->SetVarVisible("NextLevel", true);
    m_bars[1]->SetVarVisible("NextLevel", true);
    m_bars[1]->SetVarVisible("Force", true);
    m_bars[1]->SetVarVisible("CheckPoint", false);
    m_levelSplashRadius = pod->m_levelSplashRadius;
    pod->CreateLevelSplashCamera();
    m_failCharacter = ObjectType::Frog;
    m_failForce = 0.0f;
    // No character has been loaded for a new pod, so the first ApplyFailForce does not take the
    // starting force for an unedited one.
    m_loadedFailCharacter = -1;
    m_failDirection = Vector3(1.0f, 0.0f, 0.0f);
}

void LevelPodTool::Select(Object* object) {
    ZepapodTool::Select(object);
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    TweakBar* parameters = m_bars[1].get();
    m_medalCount = pod->m_medalCount;
    parameters->SetVarVisible("Force", true);
    m_levelSplashRadius = pod->m_levelSplashRadius;
    m_failDirection = pod->m_failDirection;
    // A zero vector stays zero however it is turned and would draw an arrow without length, so the
    // X axis stands in for it.
    if (m_failDirection.LengthSquared() == 0.0f) m_failDirection = Vector3(1.0f, 0.0f, 0.0f);
    m_failCharacter = pod->m_failType;
    if (m_character == ObjectType::Pelican) parameters->SetVarVisible("Force", false);
    LoadForceOfCharacter();
    // Only the Frog and Snake branch below records a loaded force; for other characters the marker
    // stays at -1.
    m_loadedFailCharacter = -1;
    if (m_failCharacter == ObjectType::Pelican) parameters->SetVarVisible("FailForce", false);
    if (m_failCharacter == ObjectType::Frog || m_failCharacter == ObjectType::Snake) {
        parameters->SetMax("FailForce", static_cast<int>(kScaledForceMax));
        m_failForce = ShownForce(m_failCharacter, pod->m_failForce);
        m_loadedFailForce = m_failForce;
        m_loadedFailCharacter = m_failCharacter;
    }
}

// The comparison needs both halves: a Frog force shown as 5 and left at 5 is skipped, but the same
// 5 after a switch to Snake is written, because it now counts on another character's scale.
void LevelPodTool::ApplyFailForce() {
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    TweakBar* parameters = m_bars[1].get();
    if (m_failCharacter == ObjectType::Pelican) {
        parameters->SetVarVisible("FailForce", false);
        return;
    }
    if (m_failCharacter != ObjectType::Frog && m_failCharacter != ObjectType::Snake) return;
    parameters->SetMax("FailForce", static_cast<int>(kScaledForceMax));
    // A value that still shows what the pod held is not written back.
    if (m_failCharacter == m_loadedFailCharacter && m_failForce == m_loadedFailForce) return;
    PodForce(m_failCharacter, m_failForce, pod->m_failForce);
}

void LevelPodTool::ApplyValues() {
    ZepapodTool::ApplyValues();
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    pod->m_characterKind = m_character;
    pod->m_failType = m_failCharacter;
    SetPodCamera(CameraTriggerKind::Target);
    TweakBar* parameters = m_bars[1].get();
    parameters->SetVarVisible("Force", m_character != ObjectType::Pelican);
    ApplyForceOfCharacter(m_character);
    ApplyFailForce();
    pod->m_medalCount = m_medalCount;
    pod->m_failDirection = m_failDirection;
    // The splash radius is shared: each living level pod among the fetched objects gets it, not
    // just the one being edited.
    for (Object* object : m_fetchedObjects) {
        auto* other = dynamic_cast<ZepaPod*>(object);
        if (other != nullptr && !other->IsDead() && other->m_levelPod) other->m_levelSplashRadius = m_levelSplashRadius;
    }
}

void LevelPodTool::TweakCtrlKeyMouseWheelUp() { ++m_medalCount; }

void LevelPodTool::TweakCtrlKeyMouseWheelDown() {
    // Never below one medal, also when a typed count went below it.
    if (m_medalCount > 1) --m_medalCount;
}

void LevelPodTool::TweakAltKeyMouseMotion() {
    // The vertical cursor movement is the angle of a turn about the Z axis. The w of 0 below makes
    // the vector a direction, which a matrix turns but does not shift.
    const Matrix4 turn = Matrix4::AxisAngle(Vector3(0.0f, 0.0f, 1.0f), m_cursorDelta.y);
    const Vector4 turned = turn * Vector4(m_failDirection.x, m_failDirection.y, m_failDirection.z, 0.0f);
    m_failDirection = Vector3(turned.x, turned.y, turned.z);
}

void LevelPodTool::Draw(Graphics& graphics) {
    ZepapodTool::Draw(graphics);
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    const Vector4& p = pod->m_position;
    graphics.DrawCircle(p.x, p.y, p.z, 2.0f, m_levelSplashRadius, m_levelSplashRadius, 1.0f, 1.0f, 1.0f, 1.0f);
    // With a direction of length 1 the arrow ends one pod width from the centre.
    const Vector3 tip = p.Xyz() + m_failDirection * pod->GetWidth();
    graphics.DrawArrow(p.x, p.y, p.z, tip.x, tip.y, tip.z, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f);
}

// Static because the bar button hands back only the untyped pointer that BuildBars gave it, which
// is the tool.
void LevelPodTool::SetLevelSplashCamera(void* clientData) {
    auto* tool = static_cast<LevelPodTool*>(clientData);
    ZepaPod* pod = tool->Pod();
    Object* splash = pod != nullptr ? pod->GetLevelSplashCamera() : nullptr;
    if (splash == nullptr) {
        ConsoleLine("LevelPodTool", "the pod has no level splash camera to edit");
        return;
    }
    tool->HandOverObject(false, splash);
}
