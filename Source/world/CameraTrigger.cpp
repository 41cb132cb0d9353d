/*
 * Turns the current character's entry into an area into a camera change. Update hands the touch
 * test to Evaluate; Fire then either starts the pose list or applies the single pose and registers
 * this trigger as the active one by broadcast. ApplyPose is the one way a pose reaches the camera
 * here, for single poses, cut scene steps and the return afterwards. StepCutScene advances a
 * running cut scene from Update, keeping its state in m_cutIndex, m_playing and the timer that
 * Init borrows.
 */
#include "world/CameraTrigger.h"

#include "characters/Character.h"
#include "characters/Frog.h"
#include "engine/Console.h"
#include "engine/FrameTimer.h"
#include "logic/CameraType.h"
#include "logic/TransitionCamera.h"
#include "physics/BoxShape.h"
#include "physics/Mass.h"
#include "physics/Shape.h"
#include "rendering/Graphics.h"

namespace {

// The gameplay plane, on which the editor draws a cut scene's path.
constexpr float kGameplayPlaneZ = -200.0f;

// The character kind whose camera a camera type is, or 0 for the others.
int32_t CharacterKindOfCamera(int32_t cameraType) {
    switch (cameraType) {
        case CameraType::Pelican:
            return ObjectType::Pelican;
        case CameraType::Frog:
            return ObjectType::Frog;
        case CameraType::Snake:
            return ObjectType::Snake;
        default:
            return 0;
    }
}

}  // namespace

void CameraTrigger::Init() {
    if (m_shapes.empty()) {
        if (auto* box = static_cast<BoxShape*>(AddShape(ShapeKind::Box))) {
            box->m_halfWidth = m_scale.x;
            box->m_halfHeight = m_scale.y;
            box->SetPosition(m_position);
        }
    }
    ComputeBounds();
    Interactable::Init();
    m_color.x = 0.0f;
    m_color.y = 0.0f;
    // The null test keeps a second Init from borrowing another timer. The answer comes back in the
    // message, so a null there means nobody supplied one.
    if (m_cameraKind == CameraTriggerKind::CutScene && m_timer == nullptr) {
        auto create = MakeMessage<MsgCreateTimer>();
        Broadcast(create);
        m_timer = create.timer;
        if (m_timer == nullptr) ConsoleLine("CameraTrigger", "no frame timer for the cut scene; it will not play");
    }
}

bool CameraTrigger::TouchedByCurrentCharacter() const {
    const Character* player = GetPlayer();
    for (const Shape* shape : m_sensorContacts) {
        if (Character::IsPlayerContact(player, shape)) return true;
    }
    return false;
}

void CameraTrigger::Update(float dt) {
    // Disabling the trigger also holds a cut scene that is already playing, since StepCutScene is
    // not reached.
    if (m_disabled) return;
    Interactable::Update(dt);
    Evaluate(TouchedByCurrentCharacter());
    if (m_playing) StepCutScene();
}

void CameraTrigger::Fire() {
    // The pose list decides here, not m_cameraKind. A cut scene does not register itself as the
    // active trigger, which is what lets StepCutScene find the earlier one at the end. Stopping
    // the timer drops a count left from an earlier run.
    if (!m_poses.empty()) {
        m_cutIndex = 0;
        if (m_timer != nullptr) m_timer->Stop();
        ApplyPose(m_poses.front());
        m_playing = 1;
        return;
    }
    auto active = MakeMessage<MsgGetCameraTrigger>();
    Broadcast(active);
    if (active.object == this) return;
    ApplyPose(m_pose);
    auto set = MakeMessage<MsgSetCameraTrigger>();
    set.object = this;
    Broadcast(set);
}

void CameraTrigger::ApplyPose(const CameraPose& pose) {
    Character* player = GetPlayer();
    const int32_t kind = CharacterKindOfCamera(pose.m_cameraType);
    // Another character's camera is no camera for this one.
    if (kind != 0 && (player == nullptr || player->GetType() != kind)) return;

    if (player != nullptr) {
        const bool zoom = m_cameraKind == CameraTriggerKind::TargetZoom;
        // Any kind but TargetZoom puts the kept offset back, which undoes what an earlier zoom
        // trigger set on this character.
        player->m_cameraOffset = zoom ? Vector3(pose.m_position.x, pose.m_position.y, pose.m_zoom)
                                      : player->m_keptCameraOffset;
        player->m_cameraOffsetPosed = zoom;
    }

    auto camera = MakeMessage<MsgSwitchCamera>();
    // Poses are stored relative to the trigger: a trigger at (100, 50, 0) with a pose at (20, -10,
    // -500) asks for a camera at (120, 40, -500).
    camera.x = m_position.x + pose.m_position.x;
    camera.y = m_position.y + pose.m_position.y;
    camera.z = m_position.z + pose.m_position.z;
    camera.angle = 0.0f;
    camera.speed = pose.m_speed;
    camera.target = player;
    camera.cameraType = pose.m_cameraType;
    Broadcast(camera);
}

void CameraTrigger::StepCutScene() {
    if (m_timer == nullptr || m_poses.empty()) {
        m_playing = 0;
        return;
    }
    // An idle timer means that the current pose has not begun its count yet. The count starts only
    // here, so flight time is not taken from the pose's own time.
    if (m_timer->IsIdle()) {
        auto active = MakeMessage<MsgGetCamera>();
        Broadcast(active);
        auto* transition = dynamic_cast<TransitionCamera*>(active.camera);
        // A flight's pose is shown for its time only once it has arrived.
        if (transition != nullptr && !transition->HasArrived()) return;
        // A cut time of -1 is none: the next pose follows at once.
        const int32_t cutTime = m_poses[static_cast<std::size_t>(m_cutIndex)].m_cutTime;
        m_timer->StartCountToLimit(cutTime > 0 ? static_cast<unsigned int>(cutTime) : 0u);
    }
    if (!m_timer->StopAtLimit()) return;

    ++m_cutIndex;
    // With three poses the index runs 0, 1, 2 and ends the scene at 3. It stays past the end until
    // Fire sets it to 0 again.
    if (static_cast<std::size_t>(m_cutIndex) >= m_poses.size()) {
        m_playing = 0;
        // Back to the camera the level had before the cut scene.
        auto active = MakeMessage<MsgGetCameraTrigger>();
        Broadcast(active);
        // With no active camera trigger the cast gives null, no switch is sent and the last pose's
        // camera is left in place.
        if (auto* trigger = dynamic_cast<CameraTrigger*>(active.object)) trigger->ApplyPose(trigger->m_pose);
        return;
    }
    ApplyPose(m_poses[static_cast<std::size_t>(m_cutIndex)]);
}

void CameraTrigger::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    auto* target = dynamic_cast<CameraTrigger*>(clone);
    if (target == nullptr) return;
    // The timer and the playing state are not copied here: the timer is borrowed by one trigger,
    // and a clone gets its own in Init.
    target->m_cameraKind = m_cameraKind;
    target->m_pose = m_pose;
    target->m_poses = m_poses;
    if (IsEditorOn()) target->SetVisible(true);
}

void CameraTrigger::DebugDraw(Graphics& graphics) {
    DrawShapes(graphics);
    if (m_cameraKind != CameraTriggerKind::CutScene) return;
    // The first line starts at the trigger itself, at its own depth; later ones join the poses on
    // the gameplay plane, whatever their z.
    float fromX = m_position.x;
    float fromY = m_position.y;
    float fromZ = m_position.z;
    for (const CameraPose& pose : m_poses) {
        const float x = m_position.x + pose.m_position.x;
        const float y = m_position.y + pose.m_position.y;
        graphics.DrawLine(fromX, fromY, fromZ, x, y, kGameplayPlaneZ, 3.0f, 0.0f, 1.0f, 0.0f, 0.5f);
        graphics.DrawCircle(x, y, kGameplayPlaneZ, 2.0f, 30.0f, 30.0f, 1.0f, 0.0f, 0.0f, 1.0f);
        fromX = x;
        fromY = y;
        fromZ = kGameplayPlaneZ;
    }
}

void CameraTrigger::ReleaseTimer() {
    if (m_timer == nullptr) return;
    auto destroy = MakeMessage<MsgDestroyTimer>();
    destroy.timer = m_timer;
    Broadcast(destroy);
    m_timer = nullptr;
}

void CameraTrigger::OnDestroy() {
    // The timer goes back while the object can still broadcast, before the base class tears it
    // down.
    ReleaseTimer();
    Trigger::OnDestroy();
}
