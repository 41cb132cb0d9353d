/*
 * Runs the stages of a boss fight and the bat's own behaviour between them. A boss waits until its
 * stage trigger has fired, then rides a polygon mover along the stage's points; at the end of the
 * path it stops and Engage hands over to the particular boss. The bat then runs a small state
 * machine: it chases the player, flies along a curve when the player is too far off, and goes back
 * to waiting when stunned. Bat::Update relies on Boss::Update running first, since that call
 * decides whether the mover or the state machine drives the bat.
 */
#include "world/Boss.h"

#include <cmath>

#include "characters/Character.h"
#include "engine/FrameTimer.h"
#include "engine/Matrix4.h"
#include "logic/LogicItem.h"
#include "logic/PolygonMoverItem.h"
#include "world/Bat.h"
#include "world/Gorilla.h"

PolygonMoverItem* Boss::Mover() const { return dynamic_cast<PolygonMoverItem*>(FindItem(LogicItemType::PolygonMover)); }

void Boss::Init() {
    Interactable::Init();
    auto* mover = dynamic_cast<PolygonMoverItem*>(GetOrAddItem(LogicItemType::PolygonMover));
    m_velocity = Vector3();
    if (mover == nullptr) return;
    // The mover stays paused until a stage starts it, so the boss does not drift while it waits.
    mover->m_paused = 1;
    mover->SetMovementType(MovementType::BackForth);
    mover->m_polygon->m_openPath = 1;
}

void Boss::Start() {
    Interactable::Start();
    m_stageIndex = 0;
    m_stageTrigger = m_stages.empty() ? nullptr : m_stages.front().trigger.Get();
}

void Boss::Reset() { Interactable::Reset(); }

void Boss::OnDestroy() {
    GiveBackTimer(m_timer);
    Enemy::OnDestroy();
}

void Boss::Update(float dt) {
    Interactable::Update(dt);
    PolygonMoverItem* mover = Mover();
    if (m_isWaiting) {
        // A boss without stages (or whose stage trigger is gone) waits.
        Trigger* trigger = m_stageTrigger.Get();
        // The waiting flag is cleared only after all these checks pass, so a stage that cannot
        // start yet is tried again next frame.
        if (trigger == nullptr || !trigger->m_triggered || mover == nullptr) return;
        if (m_stageIndex < 0 || m_stageIndex >= static_cast<int32_t>(m_stages.size())) return;
        const BossStage& stage = m_stages[static_cast<std::size_t>(m_stageIndex)];
        if (stage.points.empty()) return;
        m_isWaiting = false;
        // The polygon is emptied first, or the new stage's points would be added to the path of an
        // earlier one.
        mover->m_polygon->Clear();
        for (const Vector3& point : stage.points) mover->m_polygon->AddPoint(point);
        mover->m_polygon->Close(false);
        mover->m_paused = 0;
        // The end of the stage is read from a direction of 1, so a value left over from an earlier
        // run would end this one at once.
        mover->m_direction = 0;
        const Vector3& first = stage.points.front();
        SetPosition(first.x, first.y, first.z, m_position.w);
        m_isRunning = true;
        return;
    }
    // The stage ends when the mover has reached the end of its path.
    if (m_isRunning && mover != nullptr && mover->m_direction == 1) {
        m_velocity = Vector3();
        mover->m_paused = 1;
        m_isRunning = false;
        Engage();
    }
}

// ---- Bat ---------------------------------------------------------------------

void Bat::Init() {
    Boss::Init();
    SetMesh("Bat");
    if (m_timer == nullptr) m_timer = BorrowTimer("bat");
}

void Bat::Reset() {
    Boss::Reset();
    m_isTurningOver = false;
}

void Bat::Engage() { m_batState = State::Chase; }

void Bat::Update(float dt) {
    Boss::Update(dt);
    // When Boss::Update has just ended the path, Engage has already set the chase, so the first
    // chase step runs in the same frame.
    if (!m_isRunning) {
        switch (m_batState) {
            case State::Chase: Chase(); break;
            case State::BeginPath: BeginPath(); break;
            case State::FollowPath: FollowPath(); break;
            case State::Stunned: Stunned(); break;
            case State::Idle: break;
        }
    }
    if (m_isTurningOver) TurnOverStep();
}

void Bat::Chase() {
    Character* player = GetPlayer();
    if (player == nullptr) return;
    const Vector3 d = player->m_position.Xyz() - m_position.Xyz();
    const float distance = d.Length();
    // Scales the difference to the chase speed: for (300, 400, 0) the distance is 500, and a speed
    // of 1000 gives (600, 800, 0). At distance zero the old velocity stays, which avoids a
    // division by zero.
    if (distance > 0.0f) m_velocity = d * (m_chaseSpeed / distance);
    if (!m_isTurningOver) {
        // The bat faces its way of flight when the signs of velocity x and direction z differ;
        // equal signs start a half turn.
        if (m_velocity.x > 0.0f && m_direction.z > 0.0f) {
            m_isTurningOver = true;
            m_turnSign = 1;
            m_turnStepCount = 0;
        } else if (m_velocity.x < 0.0f && m_direction.z < 0.0f) {
            m_isTurningOver = true;
            m_turnSign = -1;
            m_turnStepCount = 0;
        }
    }
    // This test comes before the contacts, so a bat that gives up counts no hit in that frame.
    if (distance > m_giveUpDistance) {
        m_batState = State::BeginPath;
        return;
    }
    if (!m_sensorContacts.empty()) {
        ++m_hitCount;
        // No hits per stun: never stunned.
        if (m_hitsPerStun > 0 && m_hitCount % m_hitsPerStun == 0) {
            m_isStunned = true;
            if (m_hitCount / m_hitsPerStun == 3) m_isDefeated = true;
        }
        m_batState = m_isStunned ? State::Stunned : State::Idle;
    }
}

void Bat::BeginPath() {
    if (!m_flightCurve.m_controlPoints.empty()) {
        const Vector3 first = m_flightCurve.m_controlPoints.front();
        // The whole curve is moved so that its first point lies on the bat, which then starts
        // along it without a jump.
        m_flightCurve.Move(m_position.x - first.x, m_position.y - first.y, m_position.z - first.z);
    }
    m_batState = State::FollowPath;
    FollowPath();
}

void Bat::FollowPath() {
    if (m_flightCurve.m_segments.empty()) {
        m_batState = State::Chase;
        return;
    }
    const BezierSegment& segment = m_flightCurve.m_segments.front();
    // Progress is read from the bat's position and not from a clock: the nearest point on the
    // first segment gives the tangent to fly along, and near parameter 1 the chase resumes.
    m_pathParameter = segment.ClosestParameter(m_position.Xyz());
    m_pathPoint = segment.PointAt(m_pathParameter);
    m_pathTangent = segment.TangentAt(m_pathParameter);
    if (m_pathParameter >= 0.99f && m_pathParameter < 1.01f) m_batState = State::Chase;
    m_velocity = m_pathTangent * m_pathSpeed;
}

void Bat::Stunned() {
    if (!m_isDefeated && !m_isWaiting) m_isWaiting = true;
}

void Bat::TurnOverStep() {
    const Matrix4 turn =
        Matrix4::AxisAngle(Vector4(0.0f, 1.0f, 0.0f, 0.0f), static_cast<float>(m_turnSign) * m_batTurnSpeed);
    m_direction = turn * m_direction;
    m_up = turn * m_up;
    // The turn ends on the first step beyond 180 degrees: at 45 a step, the fourth gives exactly
    // 180 and goes on, and the fifth ends it. The z direction is then set to exactly 1 or -1 to
    // remove the overshoot.
    ++m_turnStepCount;
    // A bat that does not turn ends the half turn at once.
    if (m_batTurnSpeed > 0.0f && static_cast<float>(m_turnStepCount) * m_batTurnSpeed <= 180.0f) return;
    m_direction.z = m_direction.z >= 0.0f ? 1.0f : -1.0f;
    // The flight curve's first segment is mirrored about its first point
    // for the new facing.
    if (!m_flightCurve.m_segments.empty()) {
        BezierSegment& segment = m_flightCurve.m_segments.front();
        Vector3 p[4];
        for (int i = 0; i < 4; ++i) p[i] = segment.m_controlPoints[i];
        // With the first point at x 100, a point at 130 goes to 70.
        for (Vector3& point : p) point.x = 2.0f * p[0].x - point.x;
        // p[0] is its own mirror image: the loop above leaves it in place.
        segment.SetControlPoints(p[0], p[1], p[2], p[3]);
    }
    m_isTurningOver = false;
}

// ---- Gorilla -----------------------------------------------------------------

void Gorilla::Init() {
    Boss::Init();
    // The null test keeps a repeated Init from borrowing a second timer; Boss::OnDestroy gives the
    // one held back.
    if (m_timer == nullptr) m_timer = BorrowTimer("gorilla");
}
