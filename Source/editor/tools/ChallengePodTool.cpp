/*
 * Pairs two pods into a challenge, an entrance and an exit, through m_partner links that point
 * both ways. A new pod plays both roles until LinkObject splits them, releasing former partners
 * first so that the links stay mutual. ApplyValues gives character, camera and force to a pod that
 * is an exit and copies the next level to the partner. Draw and DrawHelpers both add the line that
 * joins the pair.
 */
#include "editor/tools/ChallengePodTool.h"

#include "rendering/Graphics.h"
#include "world/CameraTrigger.h"
#include "world/ZepaPod.h"

namespace {

constexpr float kLinkStep = 10.0f;

}  // namespace

ChallengePodTool::ChallengePodTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : ZepapodTool(engine, cursor, input) {
    m_toolPath = "Zepapod/ChallengePod";
    m_kindFlag = &ZepaPod::m_challengePod;
    m_meshName = "ChallengePod";
}

void ChallengePodTool::InitNewObject() {
    ZepapodTool::InitNewObject();
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    m_character = ObjectType::Frog;
    pod->m_challengePod = true;
    pod->m_challengeEntrance = true;
    pod->m_challengeExit = true;
    pod->m_characterKind = m_character;
    ShowPodButtons(false);
    m_bars[2]->SetVarVisible("NextLevel", true);
    m_bars[1]->SetVarVisible("CheckPoint", false);
    m_bars[1]->SetVarVisible("NextLevel", true);
    m_bars[1]->SetVarVisible("Type", false);
}

void ChallengePodTool::Select(Object* object) {
    ZepapodTool::Select(object);
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    // The force belongs to the exit, so for a pure entrance the field is hidden and nothing is
    // loaded.
    if (!pod->m_challengeExit) {
        m_bars[1]->SetVarVisible("Force", false);
        return;
    }
    LoadForceOfCharacter();
}

void ChallengePodTool::ApplyValues() {
    ZepapodTool::ApplyValues();
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    // A lone pod is also an exit and passes this test; only the entrance of a linked pair is
    // skipped.
    if (pod->m_challengeExit) {
        pod->m_characterKind = m_character;
        SetPodCamera(CameraTriggerKind::Target);
        ApplyForceOfCharacter(m_character);
    }
    // Copies from the selected pod to the other whichever end is selected, so the pair shares the
    // value edited last.
    if (ZepaPod* partner = pod->m_partner.Get()) partner->m_nextLevel = pod->m_nextLevel;
}

// Clears only this pod's side of the link; the caller has to overwrite or reset the partner's
// side.
void ChallengePodTool::Release(ZepaPod& pod) {
    pod.m_partner.Reset();
    pod.m_challengeEntrance = true;
    pod.m_challengeExit = true;
}

void ChallengePodTool::LinkObject(Object* other) {
    ZepaPod* pod = Pod();
    auto* exit = dynamic_cast<ZepaPod*>(other);
    if (pod == nullptr || exit == nullptr || exit == pod) return;
    // A Ctrl-drag that turned the pod this frame is no link.
    if (m_tweakCounter >= 0) return;
    // Both old partners leave their challenges: neither keeps a link to a
    // pod that no longer links back.
    if (ZepaPod* old = pod->m_partner.Get(); old != nullptr && old != exit) Release(*old);
    // With A linked to B and C to D, linking A to C releases B and D. Linking A to B again
    // releases neither and only sets the roles anew.
    if (ZepaPod* old = exit->m_partner.Get(); old != nullptr && old != pod) Release(*old);
    pod->m_partner = exit;
    exit->m_partner = pod;
    exit->m_challengeExit = true;
    exit->m_challengeEntrance = false;
    pod->m_challengeExit = false;
    pod->m_challengeEntrance = true;
    m_bars[1]->SetVarVisible("Type", false);
}

void ChallengePodTool::DrawLink(Graphics& graphics) {
    ZepaPod* pod = Pod();
    ZepaPod* partner = pod != nullptr ? pod->m_partner.Get() : nullptr;
    if (partner == nullptr) return;
    // Linking leaves one exit in a pair, so testing the selected pod settles both roles.
    const ZepaPod* exit = pod->m_challengeExit ? pod : partner;
    const ZepaPod* entrance = exit == pod ? partner : pod;
    const Vector3 from = exit->m_position.Xyz();
    const Vector3 toward = entrance->m_position.Xyz() - from;
    const float length = toward.Length();
    // Guards the division below; written as a negation, it also turns away a length that is not a
    // number.
    if (!(length > 0.0f)) return;
    const Vector3 unit = toward * (1.0f / length);
    Vector3 previous = from;
    for (float t = 0.0f; t < length; t += kLinkStep) {
        const Vector3 point = from + unit * t;
        // Used for green and blue while red stays at 1: over a length of 25, t = 0, 10 and 20 give
        // 1, 0.6 and 0.2.
        const float fade = 1.0f - t / length;
        graphics.DrawLine(previous.x, previous.y, previous.z, point.x, point.y, point.z, 2.0f, 1.0f, fade, fade, 1.0f);
        previous = point;
    }
}

void ChallengePodTool::Draw(Graphics& graphics) {
    ZepapodTool::Draw(graphics);
    DrawLink(graphics);
}

void ChallengePodTool::DrawHelpers(Graphics& graphics) {
    ZepapodTool::DrawHelpers(graphics);
    DrawLink(graphics);
}
