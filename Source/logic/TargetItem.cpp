/*
 * Decides whether its owner can be picked as a target and how far off the aim it lies. Block shuts
 * the item out for a number of frames, counted by a timer that Init obtains and Release gives back
 * over messages. Update lifts the block when the count is done, so it must keep running while a
 * block lasts.
 */
#include "logic/TargetItem.h"

#include <algorithm>
#include <cmath>

#include "engine/FrameTimer.h"
#include "engine/Message.h"
#include "objects/Interactable.h"

namespace {

constexpr float kRadiansToDegrees = 57.295776f;
constexpr float kBoxMargin = 1.0f;

}  // namespace

void TargetItem::Init() {
    // A repeated Init keeps the timer it has instead of asking for a second one.
    if (m_timer != nullptr) return;
    auto create = MakeMessage<MsgCreateTimer>();
    Broadcast(create);
    m_timer = create.timer;
}

void TargetItem::Release() {
    if (m_timer != nullptr) {
        auto destroy = MakeMessage<MsgDestroyTimer>();
        destroy.timer = m_timer;
        // Cleared before the broadcast, so the item no longer holds the timer when it is
        // destroyed.
        m_timer = nullptr;
        Broadcast(destroy);
    }
    m_blocked = 0;
    LogicItem::Release();
}

void TargetItem::Update(float) {
    if (!m_blocked) return;
    // Without a timer the block cannot be timed; it ends at once.
    if (m_timer == nullptr) {
        m_blocked = 0;
        return;
    }
    const bool countedOut = m_timer->m_mode == FrameTimer::kCountToLimit && m_timer->m_elapsed >= m_timer->m_limit;
    // An idle timer also ends the block, since it would never reach the limit.
    if (m_timer->IsIdle() || countedOut) {
        m_timer->Stop();
        m_blocked = 0;
    }
}

void TargetItem::Reset() {
    m_blocked = 0;
    if (m_timer != nullptr) m_timer->Stop();
}

void TargetItem::Block() {
    m_blocked = 1;
    if (m_timer == nullptr) return;
    m_timer->m_limit = kBlockFrames;
    // Blocking again while blocked starts the count over.
    m_timer->m_elapsed = 0;
    m_timer->m_mode = FrameTimer::kCountToLimit;
    m_timer->m_inUse = 0;
}

bool TargetItem::IsCandidate(float halfWidth, float halfHeight, const Vector3& centre, const Vector3& eye,
                             const Vector3& aim, bool keep, float maxAngle) {
    Interactable* owner = GetOwner();
    if (owner == nullptr || m_blocked) return false;
    const Vector3 position = owner->m_position.Xyz();
    // The box test covers x and y only; a half width of 50 lets in targets up to 51 away.
    if (std::fabs(position.x - centre.x) > halfWidth + kBoxMargin) return false;
    if (std::fabs(position.y - centre.y) > halfHeight + kBoxMargin) return false;
    // A target on the eye itself lies in no direction: it is straight ahead.
    const Vector3 toTarget = position - eye;
    const float length = toTarget.Length();
    const Vector3 v = length > 0.0f ? toTarget * (1.0f / length) : Vector3();
    // The aim must be of unit length. Aim (1, 0, 0) and a target at (3, 4, 0) from the eye give
    // 0.6, about 53 degrees.
    const float dot = length > 0.0f ? v.Dot(aim) : 1.0f;
    const float angle = std::acos(std::clamp(dot, -1.0f, 1.0f)) * kRadiansToDegrees;
    // keep waives the angle limit only, not the block or the box; a refusal leaves m_angle as it
    // was.
    if (!(angle < maxAngle) && !keep) return false;
    m_angle = angle;
    return true;
}
