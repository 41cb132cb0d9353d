/*
 * Runs a switch through its press, its time down and its release, and lets three kinds act on
 * their targets at those moments. Fire starts the timer, Update counts it and calls SwitchOff when
 * it runs out, and Reset puts the switch back up. The kinds call the base step first and then
 * show, hide, start or stop their targets, with SwitchOff undoing what Fire did.
 */
#include "world/Switch.h"

#include "physics/BoxShape.h"
#include "physics/CircleShape.h"
#include "physics/Collision.h"
#include "world/CreateSwitch.h"
#include "world/DestroySwitch.h"
#include "world/MoveSwitch.h"

namespace {
constexpr const char* kUpMesh = "DefaultSwitch";
constexpr const char* kDownMesh = "SwitchOn";
// An in-air switch sits just in front of the gameplay plane.
constexpr float kInAirZ = -198.5f;
}  // namespace

Switch::Switch(GameEngine& engine) : Trigger(engine) {
    m_type = ObjectType::Switch;
    m_mode = TriggerMode::Contact;
    m_pressed = 0;
}

void Switch::SetIsInAir(bool inAir) {
    m_isInAir = inAir;
    // The old shapes go first, so repeated calls leave one shape, not a pile of them.
    RemoveAllShapes();
    Shape* shape = AddShape(inAir ? ShapeKind::Circle : ShapeKind::Box);
    if (shape != nullptr) {
        if (inAir) {
            // A depth of 40 gives a radius of 20. The circle's z is the fixed in-air value,
            // whatever the z of the switch.
            static_cast<CircleShape*>(shape)->m_radius = GetDepth() / 2.0f;
            shape->SetPosition(Vector4(m_position.x, m_position.y, kInAirZ, 0.0f));
        } else {
            auto* box = static_cast<BoxShape*>(shape);
            box->m_halfWidth = GetWidth() / 2.0f;
            box->m_halfHeight = GetHeight() / 2.0f;
            // The angle must be brought up to date from the up vector before the box takes it.
            UpdateAngleFromUp();
            box->m_angle = m_angle;
            shape->SetPosition(m_position);
        }
    }
    ComputeBoundingRadius();
}

void Switch::Fire() {
    Trigger::Fire();
    // Each press starts its time from zero, so an earlier press does not shorten it.
    m_pressedTime = 0.0f;
    m_pressed = 1;
    SetMesh(kDownMesh);
}

void Switch::Update(float dt) {
    Trigger::Update(dt);
    if (!m_pressed) return;
    // A pressed switch counts as triggered after the player stepped off, so
    // it cannot fire again while down.
    m_triggered = 1;
    // The time is tested before this frame's dt is added, and must exceed the limit. With a reset
    // time of 3 and steps of 0.5, the switch is still down at 3.0 and pops up in the update that
    // finds 3.5.
    if (m_resetTime > 0 && m_pressedTime > static_cast<float>(m_resetTime)) {
        m_pressed = 0;
        SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        SwitchOff();
    }
    m_pressedTime += dt;
}

void Switch::Reset() {
    Trigger::Reset();
    SetMesh(kUpMesh);
    m_pressed = 0;
    m_triggered = 0;
}

Object* Switch::RayPick(float& t) {
    if (!m_isInAir) return Trigger::RayPick(t);
    Vector3 point;
    float hit = 0.0f;
    if (!PickOnPlane(point, hit, m_position.x, m_position.y, m_position.z, 0.0f, 0.0f, -1.0f)) return nullptr;
    // In the air the pick area is width by depth: 60 by 40 gives half sizes of 30 and 20, turned
    // by the switch's angle.
    if (!PointInOrientedBox(Vector4(point.x, point.y, point.z, 1.0f), 1.0f, m_position, GetWidth() / 2.0f,
                            GetDepth() / 2.0f, m_angle)) {
        return nullptr;
    }
    // The caller's t is written only on a hit; a miss leaves it as it was.
    t = hit;
    return this;
}

// ---- The three kinds that act on their targets ------------------------------------

void CreateSwitch::Start() {
    Switch::Start();
    HideTargets(false, false);
}

void CreateSwitch::Reset() {
    Switch::Reset();
    ShowTargets(false);
}

void CreateSwitch::OnDestroy() {
    // The targets are left showing, not hidden for good.
    std::vector<Interactable*> targets = LiveTargets();
    Trigger::OnDestroy();
    for (Interactable* target : targets) {
        target->SetActive(true);
        target->SetVisible(true);
    }
}

void CreateSwitch::Fire() {
    Switch::Fire();
    ShowTargets(false);
}

void CreateSwitch::SwitchOff() { HideTargets(true, true); }

void DestroySwitch::Start() {
    Switch::Start();
    ShowTargets(false);
}

void DestroySwitch::Reset() {
    Switch::Reset();
    ShowTargets(false);
}

void DestroySwitch::OnDestroy() {
    // Gathered before the base teardown, which unlinks the targets.
    std::vector<Interactable*> targets = LiveTargets();
    Trigger::OnDestroy();
    for (Interactable* target : targets) {
        target->SetActive(true);
        target->SetVisible(true);
    }
}

void DestroySwitch::Fire() {
    Switch::Fire();
    HideTargets(true, false);
}

// The reverse of Fire: the targets hidden by the press come back when the switch pops up.
void DestroySwitch::SwitchOff() { ShowTargets(true); }

void MoveSwitch::Start() {
    Switch::Start();
    DeactivateTargets(false, false);
}

void MoveSwitch::OnDestroy() {
    std::vector<Interactable*> targets = LiveTargets();
    Trigger::OnDestroy();
    // Only the active flag is restored, because this kind deactivates its targets and does not
    // hide them.
    for (Interactable* target : targets) target->SetActive(true);
}

void MoveSwitch::Fire() {
    Switch::Fire();
    ActivateTargets();
}

void MoveSwitch::SwitchOff() { DeactivateTargets(true, true); }
