/*
 * Chooses the spot the camera eases toward from the state of the frog: its pole, its fall, its
 * game over or its plain offset. It also offers a variable on the engine bar, at most once until
 * RemoveTweak clears the flag.
 */
#include "logic/FrogCamera.h"

#include "characters/Frog.h"
#include "engine/GameEngine.h"

namespace {

constexpr int32_t kFrogKind = 2;
// The float type id of the engine bar's variables.
constexpr int32_t kTweakTypeFloat = 12;

}  // namespace

void FrogCamera::RemoveTweak() {
    if (!m_tweakAdded) return;
    m_engine->GetTweakBar().RemoveVar("VelocityPush");
    m_tweakAdded = false;
}

void FrogCamera::FindTarget() {
    FindCharacter(kFrogKind, "FrogCamera");
    // FindTarget can run again to look for the frog without adding the variable twice.
    if (m_tweakAdded) return;
    auto add = MakeMessage<MsgAddTweakVar>();
    add.variable = &m_velocityPush;
    add.path = kVelocityPushPath;
    add.mode[0] = 'w';
    add.type = kTweakTypeFloat;
    m_engine->Bus().Broadcast(add);
    m_tweakAdded = true;
}

Vector4 FrogCamera::GetTargetPoint() {
    Object* frog = m_target.Get();
    if (frog == nullptr) return TargetCamera::GetTargetPoint();
    // Only z takes the camera offset, so the point looked at stays level with the frog in x and y.
    return Vector4(frog->m_position.x, frog->m_position.y, frog->m_position.z + frog->m_cameraOffset.z, 0.0f);
}

void FrogCamera::Follow(Object& target) {
    auto* frog = dynamic_cast<Frog*>(&target);
    if (frog == nullptr) {
        TargetCamera::Follow(target);
        return;
    }
    // The camera stays where it is while a respawn is armed.
    if (frog->m_respawnArmed) return;

    const Vector3 at = frog->m_position.Xyz();
    Vector3 desired = at + frog->m_cameraOffset;
    Object* pole = frog->m_currentPole.Get();
    // The order of the cases decides: riding wins over falling, and falling wins over game over.
    if (frog->m_ridingGear && pole != nullptr) {
        desired = pole->m_position.Xyz() + frog->m_cameraOffset;
    } else if (frog->m_falling && !frog->IsJumping()) {
        // With a velocity of -200 in y and a push of 0.5, the camera aims 100 below its usual
        // spot.
        desired = at + frog->m_cameraOffset + frog->m_velocity * frog->m_velocityPush;
    } else if (frog->m_isGameOver) {
        desired = at + Vector3(0.0f, 0.0f, kGameOverDistance);
    }
    m_lastDifference = desired - m_position.Xyz();
    EaseToward(desired, frog->m_cameraSlowDown);
}
