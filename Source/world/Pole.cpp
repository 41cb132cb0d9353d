/*
 * Takes a pole from touch to grab and back to rest. Fire checks that the frog has chosen this pole
 * and that its tongue tip is among the sensor contacts, then starts the mover and broadcasts the
 * attach message. The mover's movement type doubles as state: LetGoOfMover turns ForthBack into
 * Returning, and the next grab turns it back. EaseStep runs on every update, in edit mode too, and
 * swings m_up to vertical while m_easing is set.
 */
#include "world/Pole.h"

#include <algorithm>
#include <cmath>

#include "characters/Frog.h"
#include "engine/MathUtil.h"
#include "engine/Matrix4.h"
#include "logic/LogicItem.h"
#include "logic/MoverItem.h"
#include "logic/PolygonMoverItem.h"
#include "physics/CircleShape.h"
#include "physics/Mass.h"

namespace {

// For a unit up vector this counts a tilt below about 0.8 degrees as upright.
constexpr float kUprightLow = 0.9999f;
constexpr float kUprightHigh = 1.0001f;

bool Upright(float y) { return y >= kUprightLow && y <= kUprightHigh; }

}  // namespace

Pole::Pole(GameEngine& engine) : Trigger(engine) {
    SetFlag(ObjectFlags::Sensor, true);
    m_scale = Vector3(1.5f, 1.5f, 1.5f);
    m_mode = TriggerMode::Contact;
}

void Pole::Start() {
    Interactable::Start();
    // A pole on a path waits at its start until the frog grabs it.
    if (MoverItem* mover = FindMover()) {
        const int32_t type = mover->m_movementType;
        if (type == MovementType::ForthBack || type == MovementType::ForthStop ||
            type == MovementType::ForthContinue) {
            PauseMover(true);
        }
    }
}

void Pole::EaseStep() {
    if (!m_easing) return;
    if (Upright(m_up.y)) {
        m_easing = 0;
        m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
        return;
    }
    const Vector3 up = m_up.Xyz();
    Vector3 axis = up.Cross(Vector3(0.0f, 1.0f, 0.0f));
    // A pole hanging straight down has no axis toward upright: it turns
    // about the view axis instead.
    if (axis.Length() < 1e-6f) axis = Vector3(0.0f, 0.0f, 1.0f);
    // The clamp keeps rounding from pushing y past 1, where acos would return NaN. Each step takes
    // a fifteenth of what is left, so a 90 degree tilt turns by 6, then by 5.6 of the remaining
    // 84. The steps keep shrinking, so it is the Upright test that ends the easing by snapping
    // m_up to exactly vertical.
    const float remaining = std::acos(std::clamp(m_up.y, -1.0f, 1.0f)) * 57.29578f;
    const Vector3 turned =
        Matrix4::AxisAngle(Vector4(axis.x, axis.y, axis.z, 0.0f), remaining / 15.0f).RotateVector(up);
    m_up = Vector4(turned.x, turned.y, turned.z, 0.0f);
    if (Upright(m_up.y)) {
        m_easing = 0;
        m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    }
}

void Pole::Update(float dt) {
    // In edit mode the pole neither fires nor moves its items.
    if (!m_editor) Trigger::Update(dt);
    EaseStep();
}

Frog* Pole::PlayerFrog() const {
    Character* player = GetPlayer();
    if (player == nullptr || player->GetType() != ObjectType::Frog) return nullptr;
    return static_cast<Frog*>(player);
}

// A ForthBack mover is only relabelled and keeps running, while a ForthStop mover is paused where
// it is until Fire resumes it. Other movement types carry on unchanged.
void Pole::LetGoOfMover() {
    MoverItem* mover = FindMover();
    if (mover == nullptr) return;
    if (mover->m_movementType == MovementType::ForthBack) {
        mover->m_movementType = MovementType::Returning;
    } else if (mover->m_movementType == MovementType::ForthStop) {
        PauseMover(true);
    }
}

void Pole::Fire() {
    Trigger::Fire();
    Frog* frog = PlayerFrog();
    if (frog == nullptr) return;
    Object* current = frog->m_currentPole.Get();
    if (current == nullptr) {
        // Not aimed at yet: fire again next frame while still touched.
        m_triggered = 0;
        return;
    }
    // The frog has chosen another pole, so m_triggered stays set here, unlike in the two cases
    // that clear it to try again.
    if (current != this) return;
    Mass* tip = frog->m_tongueTip.Get();
    const Shape* tipCircle = tip != nullptr ? static_cast<const Shape*>(tip->m_circle) : nullptr;
    // The trigger can fire on some other contact, so the tip's own circle has to be found among
    // the sensor contacts before the grab counts.
    const bool reached = tipCircle != nullptr &&
                         std::find(m_sensorContacts.begin(), m_sensorContacts.end(), tipCircle) != m_sensorContacts.end();
    if (!reached) {
        m_triggered = 0;
        return;
    }
    // Undoes the pause made by Start or LetGoOfMover.
    PauseMover(false);
    OnGrabbed();
    if (MoverItem* mover = FindMover(); mover != nullptr && mover->m_movementType == MovementType::Returning) {
        mover->m_movementType = MovementType::ForthBack;
        // Grabbed on its way back, a polygon path is walked round whole.
        if (auto* polygon = dynamic_cast<PolygonMoverItem*>(mover); polygon != nullptr && polygon->m_polygon != nullptr) {
            polygon->m_polygon->m_openPath = 0;
        }
    }
}

void Pole::OnGrabbed() {
    auto attach = MakeMessage<MsgFrogAttachToPole>();
    attach.pole = this;
    Broadcast(attach);
}
