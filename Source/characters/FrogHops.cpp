// The frog's moves on the ground and in the air: hops, high jumps, lunges and
// wall jumps, the turns of its facing and of its body toward the land ahead,
// and the feedback of a landing.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "characters/Frog.h"
#include "characters/FrogSteps.h"
#include "engine/GameEngine.h"
#include "engine/MathUtil.h"
#include "engine/Matrix4.h"
#include "physics/BoxShape.h"
#include "physics/CircleShape.h"
#include "physics/GravityGenerator.h"
#include "physics/LineShape.h"
#include "physics/Mass.h"
#include "physics/PolygonShape.h"
#include "world/Land.h"

#include <SDL.h>

namespace {

using frog::Expired;
using frog::kRadiansToDegrees;
using frog::SafeAcosDegrees;
using frog::StartTimer;

// Brings a difference of angles into [-180, 180].
float Wrap180(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees < -180.0f) degrees += 360.0f;
    // Both ends are kept: exactly 180 and exactly -180 come back unchanged, so a half turn keeps
    // its sign. 350 becomes -10, the short way round.
    return degrees;
}

}  // namespace

// ---- Hops and jumps -------------------------------------------------------

void Frog::ProcessInput() {
    const Vector3 stick = GetMoveInput();
    const bool feet = FeetTouching();
    const bool body = BodyTouching();
    // The wall test comes before the hop. StartWallJump raises its flag only on a steep contact,
    // and the return after it keeps the ordinary hop from also firing off that wall.
    if (feet && !body) {
        if (m_wallJump) return;
        StartWallJump();
        if (m_wallJump) return;
    }
    // The lunge and high jump flags are cleared first because Jump only ever sets them; otherwise
    // the next hop would inherit the last one's kind. The landing effect plays only if the
    // previous hop was still under way.
    if (HasInput(stick) && feet && !body) {
        if (m_jumping) PlayLandingEffect();
        m_lunge = false;
        m_highJump = false;
        Jump();
        PlayHeld("frog_jump");
    } else if (!HasInput(stick) && !m_wallJump && m_jumping && !m_falling && !m_highJump) {
        // Letting go of the stick cuts a plain hop short. Clearing m_jumping makes the cut happen
        // once per hop, while m_jumpReleased keeps IsJumping true.
        m_velocity = m_velocity * m_jumpDeceleration;
        m_jumping = false;
        m_jumpReleased = true;
    }
}

// Starts from the surface direction t, which is +x on flat ground, and turns it by an angle that
// depends on how far the stick points along the normal. The result is for a hop to the right; Jump
// mirrors it for the left.
Vector3 Frog::ComputeJumpDirection(float angle) {
    const Vector3 stick = GetMoveInput();
    const Vector3 n = m_contactNormal;
    const Vector3 t(n.y, -n.x, n.z);
    const float f = stick.Dot(n);
    if (f <= -0.8f) {
        angle -= m_lungeAngle;
    } else {
        // Blends linearly toward the high jump angle: with a base of 40, a high angle of 80 and f
        // at 0.5 the result is 60.
        if (f >= 0.0f) angle += (m_highJumpAngle - angle) * f;
        if (n.y > 0.0f) angle -= std::fabs(n.x) * m_jumpHillFactor;
    }
    return Matrix4::TurnAboutZ(t, angle);
}

// Chooses between a wall jump, a lunge and a hop from f, the stick's share along the contact
// normal, and g, its share along the surface. StartWallJump must have set m_wallJump beforehand
// for the first case, which then leaves straight along the normal.
void Frog::Jump() {
    const Vector3 stick = GetMoveInput();
    const Vector3 n = m_contactNormal;
    const Vector3 t(n.y, -n.x, n.z);
    const float f = stick.Dot(n);
    const float g = stick.Dot(t);
    const Vector3 d = m_wallJump ? n : ComputeJumpDirection(m_jumpOrientation);
    float s = m_speed;
    m_rotating = false;
    if (!m_wallJump) {
        if (f > 0.0f) {
            // Any f above 0 changes the speed, in proportion to the stick's height, but only f
            // above 0.2 counts as a high jump and so alters later steering.
            s += m_highJumpPush * stick.y;
            if (f > 0.2f) m_highJump = true;
        }
        if (f < -0.8f) {
            m_lunge = true;
            s += m_lungePush;
        }
    }
    auto takeOff = [&](const Vector3& v) { m_velocity = Vector3(v.x, v.y, 0.0f); };
    if (m_wallJump) {
        // The wall jump adds a force and keeps the velocity the frog has, whereas the other two
        // kinds replace the velocity outright.
        AddForce(m_wallJumpForce * 10.0f * d.x, m_wallJumpForce * 10.0f * d.y, 0.0f);
    } else if (m_lunge) {
        if (m_facingRight) {
            takeOff(d * (s * 150.0f));
            m_mouthOffset = MouthInWorld();
        } else {
            // Turning by twice the angle between the normal and d mirrors d across the normal: a
            // direction 50 degrees to one side turns by 100 and ends 50 degrees to the other.
            const float mirror = 2.0f * SafeAcosDegrees(n.Dot(d));
            takeOff(Matrix4::TurnAboutZ(d, mirror) * (s * 150.0f));
        }
    } else {
        // A high jump keeps the side it faces inside a dead zone on g.
        bool right = g > 0.0f;
        // With g at 0.05 a frog facing left stays left and one facing right stays right, so an
        // almost upright stick does not flip it.
        if (m_highJump) right = m_facingRight ? g > -0.1f : g > 0.1f;
        if (right) {
            takeOff(d * (s * 150.0f));
            if (!m_facingRight) m_turning = true;
            m_facingRight = true;
        } else {
            // A half turn about the normal keeps the part of d along the normal and reverses the
            // part along the surface, so left and right hops are equally steep.
            const Vector3 mirrored = Matrix4::AxisAngle(n, 180.0f).RotateVector(d);
            takeOff(mirrored * (s * 150.0f));
            if (m_facingRight) m_turning = true;
            m_facingRight = false;
        }
        m_mouthOffset = MouthInWorld();
    }
    m_jumping = true;
    StartTimer(m_jumpTimer, 100);
    // The tuned time may be negative; converted to unsigned without the clamp it would become a
    // huge count.
    unsigned int fall = static_cast<unsigned int>(std::max(0, m_fallingTime));
    if (m_wallJump || f <= -0.8f) {
        fall = 1;
    } else if (f > 0.2f) {
        // The bar takes any value: the sum stops at the int's ends.
        const double tilted = static_cast<double>(m_fallingTime) + static_cast<double>(m_fallingTimeOffset) * stick.y;
        // With a falling time of 500, an offset of 200 and the stick at half height the timer gets
        // 600.
        fall = static_cast<unsigned int>(SaturatingInt(tilted, 0, 2147483647));
    }
    StartTimer(m_fallTimer, fall);
}

// Only marks the wall jump and starts its wait; the push itself comes from Jump when it runs with
// m_wallJump set. A zero normal means there is no surface to judge, so nothing starts.
void Frog::StartWallJump() {
    const Vector3 n = m_contactNormal;
    if (m_wallJump || (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f)) return;
    // For a wall jump angle of 60 the limit is 0.5, so a normal with y at 0.44 counts as a wall
    // and one at 0.7 does not. Overhangs, with y below 0, count as well.
    if (n.y <= std::cos(DegreesToRadians(m_wallJumpAngle))) {
        m_wallJump = true;
        m_wallJumpWaiting = true;
        m_wallJumpSide = -m_up.x >= 0.0f ? 1.0f : -1.0f;
        StartTimer(m_wallJumpTimer, 75);
    }
}

// Pushes sideways according to the kind of jump. A plain hop cannot be steered while m_jumping is
// set, a frog launched from a pole not at all, and a lunge only with the stick raised to 0.6 or
// more.
void Frog::ApplyAirControl() {
    const Vector3 stick = GetMoveInput();
    if (m_launchedFromPole || !HasInput(stick)) return;
    float push = 0.0f;
    if (m_lunge) {
        if (stick.y < 0.6f) return;
        push = stick.x > 0.0f ? m_airControl : -m_airControl;
    } else if (m_highJump) {
        if (m_facingRight) {
            push = stick.x > -0.1f ? m_airControl : (stick.x > 0.0f ? m_airControl : -m_airControl);
        } else {
            push = stick.x < 0.1f ? -m_airControl : (stick.x > 0.0f ? m_airControl : -m_airControl);
        }
    } else {
        if (m_jumping && !m_wallJump) return;
        push = stick.x > 0.0f ? m_airControl : -m_airControl;
    }
    AddForce(push, 0.0f, 0.0f);
    // The scaling is applied again on each steered call, so a factor below 1 makes the speed level
    // off where the loss equals the push.
    m_velocity.x *= m_airControlTopSpeed;
}

// ---- Turning --------------------------------------------------------------

void Frog::TurnByStick() {
    if (!HasInput(GetMoveInput())) return;
    // The stick only has to be out; the side comes from the velocity, with standing still counted
    // as right. m_facingRight flips at once, while m_direction catches up through the turn steps.
    const bool wantRight = m_velocity.x >= 0.0f;
    if (wantRight == m_facingRight) return;
    m_facingRight = wantRight;
    m_turning = true;
    m_mouthOffset = MouthInWorld();
}

namespace {

// Turns the direction about the up vector one step; true when it arrived.
bool TurnStepToward(Vector4& direction, const Vector4& up, float step, float target) {
    const Vector3 turned = Matrix4::AxisAngle(up, step).RotateVector(direction.Xyz());
    direction = Vector4(turned.x, turned.y, turned.z, 0.0f);
    // Facing is read from z alone, 1 for right and -1 for left. The 0.01 window is about 8 degrees
    // wide on either side of the target.
    return direction.z > target - 0.01f && direction.z < target + 0.01f;
}

}  // namespace

void Frog::TurnRightStep() {
    // A speed of 0 or less would never arrive; the turn ends at once.
    if (!(m_orientationSpeed > 0.0f) || TurnStepToward(m_direction, m_up, m_orientationSpeed, 1.0f)) {
        // Snaps to the exact axis, so the remainder of the last step and rounding do not carry
        // into the next turn.
        m_turning = false;
        m_direction = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    }
}

void Frog::TurnLeftStep() {
    if (!(m_orientationSpeed > 0.0f) || TurnStepToward(m_direction, m_up, -m_orientationSpeed, -1.0f)) {
        m_turning = false;
        m_direction = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
    }
}

// ---- Body orientation -----------------------------------------------------

void Frog::AlignToGround() {
    const Vector3 n = m_contactNormal;
    float a = SafeAcosDegrees(n.y);
    if (n.x > 0.0f) a = 360.0f - a;
    // The contact angle may be the mirror of the known slope: with 330 measured and a slope of 30,
    // 360 - 330 matches, so 30 is kept and the body does not swing to the other side.
    if (std::fabs(a - m_slopeAngle) > 1.0f && std::fabs((360.0f - a) - m_slopeAngle) <= 1.0f) a = m_slopeAngle;
    const float diff = Wrap180(a - m_angle);
    // Covers a fifth of what remains on each call, which eases the body in: 20 degrees off gives a
    // step of 4, then 3.2.
    m_turnStep = diff / 5.0f;
    Rotate(diff / 5.0f);
}

void Frog::UpdateJumpTurn() {
    AddForce(0.0f, -m_jumpGravity, 0.0f);
    if (!m_wallJump) TurnByStick();
    // StartLandingTurn raises m_rotating when it finds a landing, hence the second test below.
    // Without one, the body eases toward the last known slope.
    if (!m_rotating) StartLandingTurn(m_velocity.y > 0.0f ? 30 : 20, 0);
    if (!m_rotating) {
        m_turnStep = Wrap180(m_slopeAngle - m_angle) / 5.0f;
        Rotate(m_turnStep);
        return;
    }
    if (std::fabs(m_slopeAngle - m_angle) > 0.01f) StepLandingTurn();
}

void Frog::UpdateFallingTurn() {
    // Launch and UpdateGearRelease start this same timer with 200, which holds off the search for
    // a landing so the frog can spin freely at first.
    if (!m_rotating && (m_turnTimer == nullptr || m_turnTimer->HasExpired() || m_turnTimer->IsIdle())) {
        StartLandingTurn(20, 5);
    }
    if (m_rotating) StepLandingTurn();
}

void Frog::UpdateTumble() {
    if (!m_rotating) {
        // Until a landing is found the frog copies the turn of the swing body; afterwards the
        // planned turn takes over and the swing body is put away when it ends.
        AlignToSwingBody();
        StartLandingTurn(15, 5);
        return;
    }
    if (StepLandingTurn()) {
        m_tumbling = false;
        HideSwingBody();
    }
}

bool Frog::StepLandingTurn() {
    Rotate(m_turnStep);
    // The rotation comes before this test, so the final counted step is still applied. With no
    // timer, only a touch can end the turn.
    const bool counted = m_turnTimer != nullptr && m_turnTimer->StopAtLimit();
    if (!counted && m_touched == 0) return false;
    m_turnStep = 0.0f;
    m_rotating = false;
    return true;
}

void Frog::StartLandingTurn(int lookAhead, int lead) {
    float b = 0.0f;
    if (!PredictLanding(lookAhead, b)) return;
    m_rotating = true;
    m_slopeAngle = b;
    // The slope angle describes a line, not which side of it is solid. For a surface facing down
    // the body must end half a turn further: with b at 0 and the body at 170 the difference is 10.
    float diff = m_landingNormal.y > 0.0f ? b - m_angle : 180.0f - m_angle + b;
    diff = Wrap180(diff);
    // The lead ends the turn that many frames before the predicted landing: 20 and 5 give 15
    // steps. The minimum of 1 prevents a division by zero.
    const int frames = std::max(1, lookAhead - lead);
    m_turnStep = diff / static_cast<float>(frames);
    // Leftover spin would add to the planned steps and carry the body past the slope.
    m_angularVelocity = 0.0f;
    if (m_turnTimer != nullptr) m_turnTimer->StartCountToLimit(static_cast<unsigned int>(frames));
}

// Moves a copy of the position ahead and tests which candidate shape it would have entered. The
// first hit in list order wins, and the angle and normal are written only on a hit.
bool Frog::PredictLanding(int frames, float& angle) {
    Vector3 p = m_position.Xyz();
    PredictPosition(p, static_cast<unsigned int>(std::max(0, frames)));
    const Vector3 here = m_position.Xyz();
    bool hit = false;
    for (Shape* shape : m_candidateShapes) {
        if (shape == nullptr || (shape->m_owner != nullptr && shape->m_owner->IsDead())) continue;
        const int32_t kind = shape->GetType();
        if (kind == ShapeKind::Polygon) {
            auto* polygon = static_cast<PolygonShape*>(shape);
            for (LineShape& edge : polygon->m_edges) {
                const Vector3 toFrog = here - edge.m_midpoint;
                // An edge counts only if the frog is now in front of it and the predicted point
                // lies behind it, so the path crosses the edge's line.
                if (edge.m_normal.Dot(Vector3(toFrog.x, toFrog.y, 0.0f)) <= 0.0f) continue;
                // Keeps out edges whose line is crossed far from the edge itself: a length of 100
                // and a radius of 20 allow 70 from the midpoint.
                const float reach = edge.m_length * 0.5f + m_boundingCircle.radius;
                if (Vector3(toFrog.x, toFrog.y, 0.0f).Length() > reach) continue;
                const Vector3 toP = p - edge.m_midpoint;
                if (edge.m_normal.Dot(Vector3(toP.x, toP.y, 0.0f)) >= 0.0f) continue;
                angle = SegmentAngle(edge);
                m_landingNormal = edge.m_normal;
                hit = true;
                break;
            }
        } else if (kind == ShapeKind::Circle) {
            auto* circle = static_cast<CircleShape*>(shape);
            const Vector3 c = circle->GetPosition().Xyz();
            const Vector3 q(c.x - p.x, c.y - p.y, 0.0f);
            const float distance = q.Length();
            // A point exactly at the centre has no outward direction, and dividing by its distance
            // would fail.
            if (distance < circle->m_radius && distance > 0.0f) {
                // The surface line at the landing point is at right angles
                // to the radius; its normal points out of the circle.
                const Vector3 outward = q * (-1.0f / distance);
                Vector3 tangent(outward.y, -outward.x, 0.0f);
                float b = std::fabs(tangent.x) < 1e-6f ? 90.0f : std::atan(tangent.y / tangent.x) * kRadiansToDegrees;
                // The arctangent lies between -90 and 90; -30 becomes 330, matching the 0 to 360
                // range of SegmentAngle.
                if (b < 0.0f) b += 360.0f;
                angle = b;
                m_landingNormal = outward;
                hit = true;
            }
        } else if (kind == ShapeKind::Box) {
            auto* box = static_cast<BoxShape*>(shape);
            const Vector3 centre = box->GetPosition().Xyz();
            const Vector3 l = Matrix4::TurnAboutZ(Vector3(p.x - centre.x, p.y - centre.y, 0.0f), -box->m_angle);
            if (std::fabs(l.x) <= box->m_halfWidth && std::fabs(l.y) <= box->m_halfHeight) {
                Vector3 c(l.x > 0.0f ? box->m_halfWidth : -box->m_halfWidth,
                          l.y >= 0.0f ? box->m_halfHeight : -box->m_halfHeight, 0.0f);
                c = Matrix4::TurnAboutZ(c, box->m_angle);
                float b = std::fabs(c.x) < 1e-6f ? 90.0f : std::atan(c.y / c.x) * kRadiansToDegrees;
                if (b < 0.0f) b += 360.0f;
                angle = b;
                m_landingNormal = Vector3(c.y, -c.x, c.z);
                if ((here - centre).Dot(m_landingNormal) < 0.0f) m_landingNormal = m_landingNormal * -1.0f;
                hit = true;
            }
        }
        if (hit) break;
    }
    if (!hit) return false;
    m_predictedLandingFrames = frames;
    // Once the landing clip has replaced the jump clip this test fails, so later predictions do
    // not restart it.
    if (std::string(CurrentClipName()) == "frog_jump") PlayHeld("frog_land", 0.4999995f);
    return true;
}

// ---- Feedback -------------------------------------------------------------

void Frog::PlayLandingEffect() {
    PlayHopSound();
    Vector3 at = m_position.Xyz() - m_contactNormal * (GetHeight() * 0.25f);
    Vector3 direction = m_contactNormal;
    // A tongue hit moves the effect to the tip. The flag is used up even if the tip is gone, in
    // which case the effect stays at the frog.
    if (m_tongueImpact) {
        if (Mass* tip = m_tongueTip.Get()) {
            at = tip->m_position.Xyz();
            direction = tip->m_contactNormal;
        }
        m_tongueImpact = false;
    }
    EmitImpact(at, direction, GetWidth() * 0.85f, GetDepth() * 0.65f);
}

void Frog::PlayHopSound() {
    // The empty test also protects the remainder below from a division by zero.
    if (m_inMenu || m_hopSounds.empty()) return;
    std::srand(SDL_GetTicks());
    const std::size_t pick = static_cast<std::size_t>(std::rand()) % m_hopSounds.size();
    // The null-safe sound call: a sound the map lacks plays nothing.
    PlaySound(m_hopSounds[pick].c_str());
}

void Frog::RestoreWorldGravity() {
    auto add = MakeMessage<MsgAddGravity>();
    add.body = this;
    Broadcast(add);
    // The local generator is kept but its pull is zeroed, so it no longer acts beside the world's
    // gravity.
    if (m_localGravity != nullptr) {
        m_localGravity->m_gravity.x = 0.0f;
        m_localGravity->m_gravity.y = 0.0f;
    }
}
