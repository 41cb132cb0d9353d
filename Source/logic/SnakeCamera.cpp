/*
 * Keeps the camera to one side of the snake and eases it toward the snake's camera offset. A sharp
 * change of the head's x heading picks the side and starts a swing, during which x is set straight
 * from the snake's position instead of eased. Without a live snake target, or while m_respawnArmed
 * is set, the camera holds its place.
 */
#include "logic/SnakeCamera.h"

#include <cmath>

#include "characters/Snake.h"

namespace {

constexpr int32_t kSnakeKind = 3;

}  // namespace

void SnakeCamera::FindTarget() {
    auto* snake = dynamic_cast<Snake*>(FindCharacter(kSnakeKind, "SnakeCamera"));
    if (snake == nullptr) return;
    m_position.x = snake->m_position.x + kStartOffsetX;
    m_position.y = snake->m_position.y;
    m_position.z = snake->m_position.z;
    m_side = -1.0f;
    // Starting from the present heading keeps the first update from taking it for a fresh turn.
    m_previousHeading = snake->GetHeadDirection().x;
    m_lookOffset = 0.0f;
    m_swinging = 0;
}

Vector4 SnakeCamera::GetTargetPoint() {
    Object* snake = m_target.Get();
    if (snake == nullptr) return TargetCamera::GetTargetPoint();
    const float height = dynamic_cast<Snake*>(snake) != nullptr ? static_cast<Snake*>(snake)->m_cameraHeightOffset : 0.0f;
    return Vector4(snake->m_position.x, snake->m_position.y + height, snake->m_position.z + snake->m_cameraOffset.z,
                   0.0f);
}

void SnakeCamera::Update(float) {
    m_lastStep = Vector3();
    auto* snake = dynamic_cast<Snake*>(m_target.Get());
    if (snake == nullptr || snake->m_respawnArmed) {
        FinishUpdate();
        return;
    }

    const Vector3 at = snake->m_position.Xyz();
    const Vector3& offset = snake->m_cameraOffset;
    const float slowDown = snake->m_cameraSlowDown;
    const float zoomSlowDown = snake->m_cameraZoomSlowDown;
    if (snake->m_isGameOver) {
        ApplyStep(Vector3((at.x - m_position.x) * slowDown, (at.y - m_position.y) * slowDown,
                          (at.z + kGameOverDistance - m_position.z) * zoomSlowDown));
        FinishUpdate();
        return;
    }

    const float heading = snake->GetHeadDirection().x;
    // A heading that is not finite is not stored, so the next good one is still compared with the
    // last good one.
    if (std::isfinite(heading)) {
        if (heading < -kTurnHeading && m_previousHeading > -kTurnHeading) {
            m_swinging = 1;
            m_side = -1.0f;
            // Taking the present x gap as the swing's start keeps the camera from jumping.
            m_lookOffset = m_position.x - at.x;
        } else if (heading > kTurnHeading && m_previousHeading < kTurnHeading) {
            // Only the crossing counts: 0.1 then 0.3 starts a swing, while 0.3 then 0.5 does not.
            m_swinging = 1;
            m_side = 1.0f;
            m_lookOffset = m_position.x - at.x;
        }
        m_previousHeading = heading;
    }

    const float goal = m_side * offset.x;
    float stepX = 0.0f;
    if (m_swinging) {
        // The offset is applied before this update's swing is added, so each swing step shows one
        // update later.
        m_position.x = at.x + m_lookOffset;
        const float swing = m_side * kSwingRate * slowDown;
        m_lookOffset += swing;
        // At a slow-down of 0.1 the swing moves 8.5 units per update, so going from -100 to a goal
        // of 100 takes 24 updates.
        const bool passed = m_side > 0.0f ? m_lookOffset > goal : m_lookOffset < goal;
        // A swing that cannot move would hold the camera beside the snake
        // for ever; it ends at its goal.
        if (passed || swing == 0.0f || !std::isfinite(swing)) {
            m_lookOffset = goal;
            m_swinging = 0;
        }
    } else {
        stepX = (at.x + goal - m_position.x) * slowDown;
    }
    ApplyStep(Vector3(stepX, (at.y + offset.y - m_position.y) * slowDown,
                      (at.z + offset.z - m_position.z) * zoomSlowDown));
    FinishUpdate();
}
