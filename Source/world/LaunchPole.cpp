/*
 * Launches the frog that touches the cannon and shakes the cannon's size for a moment. Update
 * advances the wobble, finds the frog, and then either launches it at once or puts it inside to
 * wait. m_launched stops a second launch until the frog has gone. In the editor plain distance
 * replaces sensor contact.
 */
#include "world/LaunchPole.h"

#include <cmath>

#include "characters/Frog.h"
#include "engine/GameEngine.h"
#include "logic/LogicItem.h"
#include "logic/TargetItem.h"
#include "physics/Shape.h"

namespace {

// The frog counts as at the cannon in the editor inside this box.
constexpr float kEditorReach = 30.0f;

}  // namespace

void LaunchPole::Init() {
    Interactable::Init();
    m_animFrequency = 30.0f;
    m_animAmplitude = 0.2f;
    m_animDamping = -0.1f;
    AddTweakFloat("Cannon/AnimFrequency", &m_animFrequency);
    AddTweakFloat("Cannon/AnimAmplitude", &m_animAmplitude);
    AddTweakFloat("Cannon/AnimDamping", &m_animDamping);
    AddSound("FrogCannonLaunch");
}

void LaunchPole::StartLaunchAnimation() {
    if (IsEditorOn()) return;
    // A launch during a wobble starts again from the size at rest.
    if (m_wobbling) EndWobble();
    m_restScale = m_scale;
    m_wobbleTime = 0.0f;
    m_previousWobble = 0.0f;
    m_signChanges = 0;
    m_wobbling = true;
    PlaySound("FrogCannonLaunch");
}

// Call this just while a wobble runs: m_restScale starts at zero, so ending a wobble that never
// began would set the size to nothing.
void LaunchPole::EndWobble() {
    m_wobbling = false;
    // The offsets of the frames do not add up to exactly nothing: the size
    // at rest comes back, so the cannon never shrinks launch by launch.
    SetSize(m_restScale.x, m_restScale.y, m_restScale.z);
}

void LaunchPole::MarkLaunched() {
    m_launched = true;
    m_triggered = 1;
    if (auto* target = dynamic_cast<TargetItem*>(FindItem(LogicItemType::Target))) target->Block();
}

void LaunchPole::OnGrabbed() {
    auto attach = MakeMessage<MsgFrogAttachToPole>();
    attach.launchForce = m_force;
    // The up vector turned a quarter counterclockwise: up (0, 1) launches toward (-1, 0).
    attach.launchDirectionX = -m_up.y;
    attach.launchDirectionY = m_up.x;
    attach.pole = this;
    Broadcast(attach);
}

void LaunchPole::Update(float dt) {
    Pole::Update(dt);
    if (m_wobbling) {
        const float s = std::sin(m_animFrequency * m_wobbleTime) * m_animAmplitude;
        if ((m_previousWobble > 0.0f && s < 0.0f) || (m_previousWobble < 0.0f && s > 0.0f)) ++m_signChanges;
        // Two sign changes make one full swing. At frequency 30 each step adds 0.48 to the angle:
        // the sine turns negative at 3.36 and positive again at 6.72, so the fifteenth update ends
        // the wobble. The step is fixed, so the length is counted in frames, not in dt.
        if (m_signChanges >= 2) {
            EndWobble();
        } else {
            const float size = m_scale.z + s;
            SetSize(size, size, size);
            m_wobbleTime += 0.016f;
            m_previousWobble = s;
        }
    }

    Frog* frog = nullptr;
    if (IsEditorOn()) {
        auto character = MakeMessage<MsgGetCharacter>();
        character.kind = ObjectType::Frog;
        Broadcast(character);
        frog = dynamic_cast<Frog*>(character.character);
    } else {
        frog = PlayerFrog();
    }
    if (frog == nullptr) return;

    const bool near = frog->m_position.Xyz().IsWithin(m_position.Xyz(), kEditorReach);
    if (m_launched) {
        if (IsEditorOn() ? !near : m_inSensorContact == 0) m_launched = false;
    }
    if (m_launched) return;
    if (IsEditorOn()) {
        if (!near) return;
        OnGrabbed();
        frog->ResetModes();
        frog->Launch(false, 0.0f);
        // The flag is set directly, without MarkLaunched, so an editor launch neither triggers the
        // cannon nor blocks its target item.
        m_launched = true;
        return;
    }
    if (m_inSensorContact == 0 || m_sensorContacts.empty()) return;
    // Just the first contact is looked at; a frog behind another body in the list is not launched
    // yet.
    const Shape* first = m_sensorContacts.front();
    if (first == nullptr || first->m_owner != frog) return;
    PauseMover(false);
    // The frog lets go of its pole before the message attaches it to this one.
    frog->ReleasePole();
    OnGrabbed();
    if (m_onTrigger) {
        frog->EnterCannon();
    } else {
        frog->ResetModes();
        frog->Launch(false, 0.0f);
        MarkLaunched();
    }
}

void LaunchPole::Reset() {
    Pole::Reset();
    if (m_wobbling) EndWobble();
    m_launched = false;
}

void LaunchPole::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    if (auto* pole = dynamic_cast<LaunchPole*>(clone)) {
        pole->m_force = m_force;
        pole->m_onTrigger = m_onTrigger;
    }
}
