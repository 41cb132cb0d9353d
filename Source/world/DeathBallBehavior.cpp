/*
 * Steers a death ball by setting its velocity or adding force, one step per Update. The three
 * kinds share the engaged, going home and at home flags, the home point and the attack radius.
 * Follow and attack measure the player's distance from home to decide when to give up, then travel
 * back through StartReturn, ReturnStep and ArriveHome; stalk has no way back but Reset. Each step
 * looks the ball and player up again and does nothing if either is missing.
 */
#include "world/DeathBallBehavior.h"

#include <cmath>

#include "characters/Character.h"
#include "world/DeathBall.h"

namespace {

// The unit vector in x and y, zero for a zero vector.
Vector3 FlatUnit(const Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // The negated comparison also catches NaN, so a broken length gives a zero vector instead of
    // spreading into the velocity.
    if (!(length > 0.0f) || !std::isfinite(length)) return Vector3();
    return Vector3(v.x / length, v.y / length, 0.0f);
}

// The 3D unit vector, zero for a zero vector.
Vector3 Unit(const Vector3& v) {
    const float length = v.Length();
    if (!(length > 0.0f) || !std::isfinite(length)) return Vector3();
    return v * (1.0f / length);
}

}  // namespace

DeathBallBehavior& DeathBallBehavior::CopyTo(DeathBallBehavior& other) const {
    if (&other == this || other.GetType() != m_kind) return other;
    other.m_attackRadius = m_attackRadius;
    other.m_speedOrForce = m_speedOrForce;
    other.m_prepareTime = m_prepareTime;
    other.m_rumbleAngle = m_rumbleAngle;
    other.m_rumbleFrequency = m_rumbleFrequency;
    return other;
}

RigidBody* DeathBallBehavior::Ball() const { return dynamic_cast<RigidBody*>(m_owner.Get()); }

Character* DeathBallBehavior::Player() const {
    auto* ball = dynamic_cast<DeathBall*>(m_owner.Get());
    return ball != nullptr ? ball->GetPlayer() : nullptr;
}

bool DeathBallBehavior::PlayerWithin(const Vector3& p) const {
    Character* player = Player();
    if (player == nullptr) return false;
    // Squared distances avoid a square root. With a radius of 200 and a player 80 wide the reach
    // is 240, so a player 230 away counts as within, since 52900 is less than 57600.
    const float r = m_attackRadius + player->GetWidth() * 0.5f;
    const Vector3 d = player->m_position.Xyz() - p;
    return d.Dot(d) < r * r;
}

void DeathBallBehavior::StartReturn() {
    RigidBody* ball = Ball();
    if (ball == nullptr) return;
    m_engaged = 0;
    m_goingHome = 1;
    // Kept as it was at the start of the return, so that ReturnStep can tell when the ball has
    // passed home.
    m_homeDirection = m_home - ball->m_position.Xyz();
}

void DeathBallBehavior::ArriveHome() {
    RigidBody* ball = Ball();
    if (ball == nullptr) return;
    ball->m_velocity = Vector3();
    ball->SetPosition(m_home.x, m_home.y, m_home.z, ball->m_position.w);
    m_goingHome = 0;
    m_atHome = 1;
}

void DeathBallBehavior::ReturnStep(float s) {
    RigidBody* ball = Ball();
    if (ball == nullptr) return;
    const Vector3 toHome = m_home - ball->m_position.Xyz();
    // The dot product turns negative once home lies behind the ball. Returning from x = 100 to
    // home at 0 stores -100; at x = -3 the way home is +3, the product is -300 and the ball is put
    // on home. This way a fast ball cannot swing back and forth around it.
    if (m_homeDirection.Dot(toHome) < 0.0f) {
        ArriveHome();
        return;
    }
    const Vector3 u = Unit(toHome);
    ball->m_velocity = Vector3(s * u.x, s * u.y, 0.0f);
}

void DeathBallBehavior::Reset() {
    // The home point is left alone; only the flags go back to their starting state.
    m_engaged = 0;
    m_goingHome = 0;
    m_atHome = 1;
}

// ---- Follow ------------------------------------------------------------------

void FollowBehavior::Update(float) {
    RigidBody* ball = Ball();
    Character* player = Player();
    if (ball == nullptr || player == nullptr) return;
    const Vector3 here = ball->m_position.Xyz();
    if (m_engaged) {
        const Vector3 u = Unit(player->m_position.Xyz() - here);
        ball->m_velocity = Vector3(m_speedOrForce * u.x, m_speedOrForce * u.y, 0.0f);
        // The leash is measured from home, not from the ball, so the chase ends when the player
        // leaves the home area even if the ball is close.
        if (!PlayerWithin(m_home)) StartReturn();
    } else if (m_goingHome) {
        ReturnStep(m_speedOrForce);
        // Home is not saved again here, or each interrupted return would shift it towards the
        // player.
        if (PlayerWithin(m_home)) {
            m_goingHome = 0;
            m_engaged = 1;
        }
    } else if (PlayerWithin(here)) {
        m_home = here;
        m_engaged = 1;
        m_atHome = 0;
    }
}

// ---- Stalk -------------------------------------------------------------------

void StalkBehavior::Update(float) {
    RigidBody* ball = Ball();
    Character* player = Player();
    if (ball == nullptr || player == nullptr) return;
    ball->m_damping = 0.8f;
    const Vector3 here = ball->m_position.Xyz();
    if (m_engaged) {
        const Vector3 u = FlatUnit(player->m_position.Xyz() - here);
        // The direction is flat, so a difference in depth takes nothing from the force. No branch
        // clears m_engaged.
        ball->AddForce(m_speedOrForce * u.x, m_speedOrForce * u.y, 0.0f);
    } else if (PlayerWithin(here)) {
        m_home = here;
        m_engaged = 1;
        m_atHome = 0;
    }
}

// ---- Attack ------------------------------------------------------------------

AttackBehavior::AttackBehavior(Object* owner) : DeathBallBehavior(Kind::Attack, owner) {
    // The base constructor has already stored the owner, so Ball() can be used here.
    if (RigidBody* ball = Ball()) ball->m_damping = 1.0f;
}

void AttackBehavior::Reset() {
    DeathBallBehavior::Reset();
    m_preparing = 0;
    m_hasAimPoint = 0;
    // The next Engage saves a new home from wherever the ball is then.
    m_homeSaved = 0;
    if (RigidBody* ball = Ball()) ball->m_damping = 1.0f;
}

void AttackBehavior::Engage() {
    RigidBody* ball = Ball();
    if (ball == nullptr) return;
    ball->m_damping = 1.0f;
    // Home is saved on the first engagement only; later rumbles start where a dash ended and must
    // not move it.
    if (!m_homeSaved) {
        m_home = ball->m_position.Xyz();
        m_homeSaved = 1;
    }
    m_preparing = 1;
    m_prepareClock = 0.0f;
}

void AttackBehavior::Update(float dt) {
    RigidBody* ball = Ball();
    Character* player = Player();
    if (ball == nullptr || player == nullptr) return;
    const Vector3 here = ball->m_position.Xyz();
    if (m_preparing) {
        m_prepareClock += dt;
        ball->Rotate(m_rumbleAngle * std::sin(m_rumbleFrequency * m_prepareClock));
        // The aim point is taken once, in the first step past half the time, and then held. With a
        // preparation of 2 seconds the player has about the last second to leave it.
        if (m_prepareClock > m_prepareTime * 0.5f && !m_hasAimPoint) {
            m_aimPoint = player->m_position.Xyz();
            m_hasAimPoint = 1;
        }
        if (m_prepareClock > m_prepareTime) {
            m_engaged = 1;
            m_atHome = 0;
            m_preparing = 0;
            m_hasAimPoint = 0;
            Vector3 d = Unit(m_aimPoint - here);
            // Flattened after normalising, so the dash stays in the plane and is slower than
            // m_speedOrForce when the aim point differs in depth.
            d.z = 0.0f;
            m_dashDirection = d;
            ball->m_velocity = m_dashDirection * m_speedOrForce;
            ball->SetDirection(0.0f, 1.0f, 0.0f, 0.0f);
        }
    } else if (m_engaged) {
        // A dash stopped short of its aim point (a wall, a pod in the way) ends
        // where it stopped; waiting to pass the point would hold the ball
        // engaged against the obstacle for good.
        const bool stopped = ball->m_velocity.Length() < kStopSpeed;
        // The dot product stays at zero or above until the ball passes the aim point. Until then
        // the player leaving the home area does not cut the dash short.
        if (m_dashDirection.Dot(m_aimPoint - here) >= 0.0f && !stopped) return;
        ball->m_damping = 0.25f;
        if (ball->m_velocity.Length() < kStopSpeed) {
            ball->m_velocity = Vector3();
            // With every state flag now clear, the next step either engages again, if the player
            // is near the ball, or starts the return.
            m_engaged = 0;
        }
        if (!PlayerWithin(m_home)) {
            StartReturn();
            ball->m_damping = 1.0f;
        }
    } else if (m_goingHome) {
        ReturnStep(m_speedOrForce);
        if (PlayerWithin(m_home)) {
            ball->m_velocity = Vector3();
            m_goingHome = 0;
            // Engage works from the middle of a return too, as the saved home is kept. The
            // velocity is cleared first so that the ball rumbles in place.
            Engage();
        }
    } else if (PlayerWithin(here)) {
        Engage();
    } else if (!m_atHome && !m_goingHome) {
        StartReturn();
    }
}
