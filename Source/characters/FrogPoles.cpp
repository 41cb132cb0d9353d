// The frog on poles: the swing under a swinger pole, the ride around a
// rotator gear, and the flight out of a launch pole, a pod or a trampoline.

#include <algorithm>
#include <cmath>

#include "characters/Frog.h"
#include "characters/FrogSteps.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "engine/Matrix4.h"
#include "objects/Model.h"
#include "physics/Mass.h"
#include "physics/RigidTriangle.h"
#include "physics/Rope.h"
#include "rendering/AnimationClip.h"
#include "rendering/MeshRenderable.h"
#include "world/Land.h"
#include "world/LaunchPole.h"
#include "world/Pole.h"

namespace {

using frog::kTongueSegmentLength;
using frog::SafeAcosDegrees;
using frog::StartTimer;
using frog::StopTimer;
using frog::TurnAbout;

// The swing body's point the rope's frog end hangs on.
constexpr int32_t kSwingPoint = 2;

// A null object or one that is not a rigid body counts as standing still, so callers can add the
// result without testing.
Vector3 VelocityOf(const Object* object) {
    const auto* body = dynamic_cast<const RigidBody*>(object);
    return body != nullptr ? body->m_velocity : Vector3();
}

}  // namespace

// ---- The mode reset and the swing body ------------------------------------------

void Frog::HideSwingBody() {
    // The body is only switched off, not destroyed; AlignSwingBody switches the same one on again
    // for the next swing.
    if (RigidTriangle* swing = m_swingBody.Get()) {
        swing->SetActive(false);
        swing->SetVisible(false);
    }
}

// Ends the tumble in a single call, for moves that cannot wait until UpdateTumble has found a
// landing and finished its turn.
void Frog::EndTumble() {
    AlignToSwingBody();
    HideSwingBody();
    m_tumbling = false;
}

// Brings the frog out of whatever it was doing before it travels to a pole. It leaves
// m_movingToLaunchPole set, so a caller that wants no such flight must clear the flag afterwards.
void Frog::ResetModes() {
    if (m_turning) {
        // A half-finished turn is completed at once, so the drawn direction agrees with
        // m_facingRight.
        m_direction = Vector4(0.0f, 0.0f, m_facingRight ? 1.0f : -1.0f, 0.0f);
        m_turning = false;
    }
    if (m_tumbling) EndTumble();
    ClearTongueSegments();
    m_currentLand.Reset();
    StopTimer(m_spareTimer);
    RestoreWorldGravity();
    m_falling = m_jumping = m_jumpReleased = m_highJump = m_lunge = m_wallJump = m_wallJumpWaiting = false;
    m_rotating = m_launchedFromPole = m_attachedToPole = false;
    m_movingToLaunchPole = true;
}

// ---- Launch poles, pods and trampolines -------------------------------------

void Frog::AttachToPole(const msg::FrogAttachToPole& payload) {
    m_launchForce = payload.launchForce;
    m_gearRadius = payload.radius;
    m_launchDirection = Vector3(payload.launchDirectionX, payload.launchDirectionY, 0.0f);
    m_maxTongueLength = payload.tongueLength;
    m_launchPoint = Vector3(payload.launchPointX, payload.launchPointY, 0.0f);
    // The sign comes from the pole's direction alone: a tuned speed of -3 and a nonzero direction
    // give 3, a zero direction gives -3.
    m_rideRotatorSpeed = payload.direction != 0 ? std::fabs(m_rotatorSpeed) : -std::fabs(m_rotatorSpeed);
    m_attachedToPole = true;
    m_currentPole = payload.pole;
    // Out of reach of everything, so the tip touches nothing more.
    if (Mass* tip = m_tongueTip.Get()) tip->SetPosition(100000000.0f, 0.0f, 0.0f, 0.0f);
}

void Frog::MoveToLaunchPole() {
    Object* pole = m_currentPole.Get();
    if (pole == nullptr) {
        // The pole went (a reset during the flight): the flight ends here.
        m_movingToLaunchPole = false;
        RestoreWorldGravity();
        return;
    }
    const Vector3 d = pole->m_position.Xyz() - m_position.Xyz();
    const float distance = d.Length();
    // The direction is taken afresh on each call, so the flight follows a moving pole at constant
    // speed: an offset of (30, 40) and a speed of 100 give (60, 80). At distance 0 the velocity is
    // left alone to avoid a division by zero.
    if (distance > 0.0f) m_velocity = d * (m_launchSequenceSpeed / distance);
}

void Frog::EnterCannon() {
    m_inCannon = true;
    m_attachedToPole = false;
    ResetModes();
    // Must come after ResetModes, which sets this flag; otherwise the frog would still count as
    // flying toward the pole it has entered.
    m_movingToLaunchPole = false;
    // Remembers a trigger that is already down, so that the pull that brought the frog here does
    // not fire it at once. UpdateCannon clears this when the trigger comes up, and the next pull
    // launches.
    m_heldOnCannonEntry = m_rightTriggerHeld;
    m_velocity = Vector3();
    SetVisible(false);
}

void Frog::RideCannon() {
    Object* pole = m_currentPole.Get();
    if (pole == nullptr) return;
    // Pins the frog to the pole and copies the pole's velocity, so a moving cannon carries it
    // along. If the pole is gone the frog stays where it is.
    SetPosition(pole->m_position.x, pole->m_position.y, pole->m_position.z, pole->m_position.w);
    if (auto* body = dynamic_cast<RigidBody*>(pole)) m_velocity = body->m_velocity;
}

void Frog::UpdateCannon() {
    // The trigger held on the way in must be let go before it fires.
    if (m_rightTriggerHeld && !m_heldOnCannonEntry) {
        Launch(false, 0.0f);
    } else if (m_heldOnCannonEntry && !m_rightTriggerHeld) {
        m_heldOnCannonEntry = false;
    }
}

// Lets go of a gear or a swing from outside their own update steps. Unlike ReleaseSwing it leaves
// no tumble behind: the swing body is hidden at once and the turn is cancelled.
void Frog::ReleasePole() {
    if (m_ridingGear) {
        m_ridingGear = false;
        if (auto* pole = dynamic_cast<Pole*>(m_currentPole.Get())) {
            pole->m_easing = 1;
            pole->LetGoOfMover();
        }
        StopSound("FrogGearSpin", false);
    }
    if (m_swinging) {
        // The retraction ends the swing.
        StartTongueRetract();
        m_swinging = m_reeling = m_attachedToPole = false;
        m_turnStep = 0.0f;
        m_rotating = m_tumbling = false;
        HideSwingBody();
    }
}

// Handles three cases: a trampoline, which only adds spin; a living pole, whose own direction aims
// the shot; and a pole that no longer exists, where the direction and point stored by AttachToPole
// stand in. The spin argument matters only for the trampoline.
void Frog::Launch(bool byTrampoline, float spin) {
    // The count of 200 keeps UpdateFallingTurn from planning a landing turn straight away, which
    // would zero the spin given here.
    StartTimer(m_turnTimer, 200);
    Object* pole = m_currentPole.Get();
    if (byTrampoline) {
        // The pad has set the velocity already; the frog only spins.
        m_torque += 40.0f * spin;
    } else if (pole != nullptr) {
        const auto* body = dynamic_cast<RigidBody*>(pole);
        const Vector4 p = body != nullptr ? body->PredictDirection(0.016f) : pole->m_up;
        // The push is at right angles to p, a quarter turn from it: p at (1, 0) gives a force
        // along (0, 1).
        AddForce(150.0f * m_launchForce * -p.y, 150.0f * m_launchForce * p.x, 0.0f);
        m_torque += 40.0f * m_launchForce;
        // Drops the speed of the approach, so the strength of the shot does not depend on how the
        // frog arrived.
        m_velocity = Vector3();
    } else {
        AddForce(150.0f * m_launchForce * m_launchDirection.x, 150.0f * m_launchForce * m_launchDirection.y, 0.0f);
        m_torque += 40.0f * m_launchForce;
        m_velocity = Vector3();
    }
    // A launch can come before the tongue is back in the mouth. The retraction is then ended here
    // in one go, rope, drawn pieces and flags together, so nothing trails behind the frog.
    if (m_tongueRetracting) {
        if (Rope* tongue = m_tongue.Get()) tongue->OnDestroy();
        ClearTongueSegments();
        m_tongueRetracting = false;
        m_reeling = false;
        m_noCollideGroups.clear();
        if (Mass* tip = m_tongueTip.Get()) tip->IgnoreCollisionWith(this);
    }
    m_angularVelocity = 0.0f;
    if (std::string(CurrentClipName()) != "frog_jump") {
        PlayHeld("frog_jump");
        MeshRenderable* mesh = GetMeshRenderable();
        if (!byTrampoline && mesh != nullptr && mesh->m_currentClip != nullptr) {
            // Shows the end pose of the jump instead of the take-off: a clip of 1 second starts at
            // 0.96667. The lower bound of 0 covers clips shorter than the hold time.
            mesh->m_time = std::max(0.0f, mesh->m_currentClip->m_duration - kHoldBeforeEnd);
        }
    }
    if (!byTrampoline) {
        if (pole == nullptr) {
            SetPosition(m_launchPoint.x, m_launchPoint.y, m_position.z, m_position.w);
        } else {
            if (auto* cannon = dynamic_cast<LaunchPole*>(pole)) {
                cannon->StartLaunchAnimation();
                // Reads m_inCannon, so the flag may only be cleared further down.
                if (m_inCannon) cannon->MarkLaunched();
            }
            if (auto* any = dynamic_cast<Pole*>(pole)) any->LetGoOfMover();
            SetPosition(pole->m_position.x, pole->m_position.y, pole->m_position.z, pole->m_position.w);
            // Set only when a living pole fired the frog; ApplyAirControl then ignores the stick
            // for this flight.
            m_launchedFromPole = true;
        }
    }
    m_movingToLaunchPole = m_inCannon = false;
    m_falling = true;
    // Undoes the hiding done by EnterCannon; for a frog that was never hidden it changes nothing.
    SetVisible(true);
    ClearTongueTarget();
    m_grabPoint = Vector3();
}

// ---- Swinger poles ----------------------------------------------------------------

void Frog::AlignSwingBody() {
    RigidTriangle* swing = m_swingBody.Get();
    if (swing == nullptr) return;
    // This is the frog's sideways axis: with up along +y and the direction along +z it is +x, and
    // it flips when the frog faces left.
    const Vector3 across = m_up.Xyz().Cross(m_direction.Xyz());
    float angle = SafeAcosDegrees(swing->m_direction.Xyz().Dot(across));
    if (across.x > 0.0f) angle = -angle;
    swing->Rotate(angle);
    // Hands over the frog's own velocity and inverse mass, so the swing begins with the momentum
    // of the jump. The body is shown only for debug drawing.
    swing->SetVelocity(m_velocity.x, m_velocity.y, m_velocity.z);
    swing->SetActive(true);
    swing->SetVisible(m_debugDraw);
    swing->SetInverseMass(m_inverseMass);
    swing->SetDamping(0.992f);
}

// Turns the frog until its up vector is at right angles to the swing body's direction and returns
// the angle used, so that FollowSwingBody can turn the mouth offset by the same amount.
float Frog::AlignToSwingBody() {
    RigidTriangle* swing = m_swingBody.Get();
    if (swing == nullptr) return 0.0f;
    const float c = swing->m_direction.Xyz().Dot(m_up.Xyz());
    if (c >= 0.9999f && c < 1.0001f) return 0.0f;
    // An angle of 90 between the two vectors means no turn. At 100 the difference is 10, applied
    // as -10 when the frog faces right and 10 when it faces left.
    float a = SafeAcosDegrees(c) - 90.0f;
    if (m_direction.z >= 0.0f) a = -a;
    Rotate(a);
    return a;
}

// Turns the flown tongue into a physical rope between the swing body and the pole. The steps are
// to settle the facing, sample the path, place the swing body, build the links, and only then
// switch modes. If no link results, the tongue retracts and the caller gets false.
bool Frog::StartSwing() {
    if (m_turning) {
        m_direction = Vector4(0.0f, 0.0f, m_facingRight ? 1.0f : -1.0f, 0.0f);
        m_turning = false;
        // Taken after the facing is settled, because the swing's own copy of the offset is made
        // from it below.
        m_mouthOffset = MouthInWorld();
    }
    m_currentLand.Reset();
    if (m_spareTimer != nullptr) m_spareTimer->Stop();
    RestoreWorldGravity();
    ClearTongueSegments();
    m_angularVelocity = 0.0f;
    m_tonguePosition = m_grabPoint;
    // The swing needs a separate copy: FollowSwingBody turns it along with the body, while
    // m_mouthOffset keeps its value.
    m_swingMouthOffset = m_mouthOffset;

    Rope* tongue = m_tongue.Get();
    RigidTriangle* swing = m_swingBody.Get();
    Mass* point = swing != nullptr ? swing->PointMass(kSwingPoint) : nullptr;
    Object* poleObject = m_currentPole.Get();
    if (tongue != nullptr && swing != nullptr && point != nullptr && poleObject != nullptr) {
        SampleFlickPath(1.0f);
        float length = kTongueSegmentLength * static_cast<float>(m_pathDirections.size());
        // Toward the pole, for a path too short to give a direction of its own.
        Vector3 toPole = (poleObject->m_position.Xyz() - m_pathStart).Normalized();
        // If the path starts on the pole itself there is no direction toward it, so straight up is
        // used.
        if (toPole.LengthSquared() == 0.0f) toPole = Vector3(0.0f, 1.0f, 0.0f);
        auto placeSwingBody = [&] {
            // A body that is still tumbling from the last swing already has its turn and speed, so
            // it is only moved. The shift brings its hanging point exactly onto the start of the
            // path.
            if (!m_tumbling) AlignSwingBody();
            const Vector3 at = point->m_position.Xyz();
            swing->Translate(m_pathStart.x - at.x, m_pathStart.y - at.y, m_pathStart.z - at.z);
            m_rodAnchor = m_mouthOffset;
        };
        // A rope shorter than allowed by more than one link is grown to the full length; otherwise
        // the links follow the flown path directly and any excess is reeled in later.
        if (length < m_maxTongueLength - kTongueSegmentLength) {
            // The length is a whole number of links, so this means there are none. The frog is
            // moved one link away from the tip to make room for the first.
            if (length < kTongueSegmentLength) {
                const Vector3 towardTip = (m_tonguePosition - m_pathStart).Normalized();
                const Vector3 back = towardTip * (kTongueSegmentLength - length);
                m_pathStart -= back;
                SetPosition(m_position.x - back.x, m_position.y - back.y, m_position.z - back.z, m_position.w);
                length = kTongueSegmentLength;
            }
            placeSwingBody();
            // The flown path first, then the surplus folded to and fro along
            // its last direction.
            RopeGrowPath path;
            path.duration = 1;
            path.startPosition = m_pathStart;
            path.startBody = point;
            const Vector3 last = m_pathDirections.empty() ? toPole : m_pathDirections.back();
            bool reversed = false;
            for (float run = 0.0f; run < m_maxTongueLength; run += kTongueSegmentLength) {
                const std::size_t index = static_cast<std::size_t>(run / kTongueSegmentLength);
                // With links of 10, three flown directions and a maximum of 60, the first two
                // steps use the path and the other four alternate between the last direction and
                // its reverse. That makes six links, with the surplus folded up.
                if (run + kTongueSegmentLength < length && index < m_pathDirections.size()) {
                    path.directions.push_back(m_pathDirections[index]);
                } else {
                    path.directions.push_back(reversed ? -last : last);
                    reversed = !reversed;
                }
            }
            tongue->SetGrowPath(path);
            // One growth step for each direction builds the whole rope now, before the next
            // physics step sees it.
            for (std::size_t i = 0; i < path.directions.size(); ++i) tongue->GrowStep();
        } else {
            if (length > m_maxTongueLength) {
                m_reelCount = 0;
                // Counts the links to take back: a length of 100 with a maximum of 80 and links of
                // 10 gives 2 + 1 = 3. UpdateSwing removes them one per call, which pulls the frog
                // in gradually.
                m_reelTarget = static_cast<int>(std::lround((length - m_maxTongueLength) / kTongueSegmentLength)) + 1;
                m_reeling = true;
            }
            placeSwingBody();
            for (const Vector3& d : m_pathDirections) {
                tongue->AppendSegment(point, d.x, d.y, d.z, m_pathStart.x, m_pathStart.y, m_pathStart.z);
            }
        }
    } else {
        ConsoleLine("Frog", "no swing: the tongue, the swing body or the pole is missing");
    }

    // Covers both a missing part and a rope that came out empty, so the code below can rely on a
    // tongue with at least one link.
    const uint32_t links = tongue != nullptr ? tongue->LinkCount() : 0;
    if (links == 0) {
        // Nothing to hang on: the frog lets go as when the trigger was not held.
        m_pathDirections.clear();
        m_reeling = false;
        if (auto* pole = dynamic_cast<Pole*>(poleObject)) pole->m_easing = 1;
        m_attachedToPole = false;
        if (swing != nullptr) {
            swing->SetActive(false);
            swing->SetVisible(false);
        }
        BuildRetractingTongue(m_flightParameter);
        return false;
    }
    // Never more links reeled in than leave one to hang on.
    m_reelTarget = std::min(m_reelTarget, static_cast<int>(links) - 1);
    // A rope with a single link has nothing to spare, so reeling is called off.
    if (m_reelTarget <= 0) m_reeling = false;

    // One drawn piece is made for each link, in the same order; ReelInOneLink depends on this
    // pairing.
    for (uint32_t i = 0; i < links; ++i) AddTongueSegment(i + 1 == links);
    tongue->SetThickness(7);
    if (RigidBody* end = tongue->GetEndMass()) end->m_inverseMass = 0.0f;
    tongue->SetInverseMass(m_tongueMass);
    tongue->SetDamping(0.992f);

    // m_tumbling is cleared only now because placing the swing body had to know whether a tumble
    // was still going on.
    m_rotating = m_jumping = m_falling = m_tumbling = m_launchedFromPole = m_jumpReleased = false;
    m_highJump = m_wallJump = false;
    m_swinging = true;

    tongue->SetNoCollide(true);
    if (swing != nullptr) {
        // Repeated for a body that was tumbling, since AlignSwingBody was skipped for it and it
        // would keep its old speed.
        swing->SetVelocity(m_velocity.x, m_velocity.y, m_velocity.z);
        swing->DisableCollision();
    }
    IgnoreTongueCollisions();
    m_pathDirections.clear();
    return true;
}

void Frog::ReelInOneLink() {
    Rope* tongue = m_tongue.Get();
    if (tongue == nullptr || tongue->LinkCount() <= 1) {
        m_reeling = false;
        return;
    }
    tongue->RemoveFirstSegment();
    ++m_reelCount;
    // The last link always stays: the frog hangs on it.
    if (m_reelCount >= m_reelTarget || tongue->LinkCount() <= 1) m_reeling = false;
    // Applied again after the rope has changed, so the remaining masses keep the tuned value.
    tongue->SetInverseMass(m_tongueMass);
    if (!m_tongueSegments.empty()) {
        // The first drawn piece goes with the first link; otherwise the tongue would be drawn
        // longer than the rope.
        if (Model* piece = m_tongueSegments.front().Get()) piece->Kill();
        m_tongueSegments.erase(m_tongueSegments.begin());
    }
}

// Runs one step of the swing: reel in, carry the rope along with the pole, then push as the stick
// asks. Without stick input the push is skipped and the frog swings freely.
void Frog::UpdateSwing() {
    // Comes first, because the link count read below must already include the removal.
    if (m_reeling) ReelInOneLink();
    Rope* tongue = m_tongue.Get();
    RigidTriangle* swing = m_swingBody.Get();
    const uint32_t links = tongue != nullptr ? tongue->LinkCount() : 0;
    if (links == 0) return;
    // A rope of n links has masses 0 to n, so this index is the end at the pole.
    RigidBody* end = tongue->GetMass(links);
    Object* pole = m_currentPole.Get();
    if (end != nullptr && pole != nullptr) {
        // The pole may move: the rope and the body go along.
        const Vector3 d0 = pole->m_position.Xyz() - end->m_position.Xyz();
        end->SetPosition(pole->m_position.x, pole->m_position.y, pole->m_position.z, end->m_position.w);
        // Mass 0 is left out because the rope was started on the swing body's hanging point, which
        // moves when the body itself is shifted.
        for (uint32_t i = 1; i < links; ++i) {
            if (RigidBody* mass = tongue->GetMass(i)) mass->Translate(d0.x, d0.y, d0.z);
        }
        if (swing != nullptr) swing->Translate(d0.x, d0.y, d0.z);
    }
    const Vector3 stick = GetMoveInput();
    RigidBody* a = tongue->GetMass(0);
    if (!HasInput(stick) || a == nullptr || end == nullptr) return;
    const Vector3 d = end->m_position.Xyz() - a->m_position.Xyz();
    const float length = d.Length();
    const float span = std::sqrt(d.x * d.x + d.y * d.y);
    // Rope ends on one spot give no direction to push along.
    if (length <= 0.0f || span <= 0.0f) return;
    // The rope direction turned by a quarter: hanging straight below the pole, d points along +y
    // and this along +x, so a positive sign pushes right.
    const Vector3 across(d.y / length, -d.x / length, d.z / length);
    const float rope = tongue->m_length;
    const Vector3 frogAt = m_position.Xyz();
    const Vector3 endAt = end->m_position.Xyz();
    float sign = 0.0f;
    if (stick.x > 0.0f) {
        // This is the sine of the rope's lean to the right. Pushing right stops at 0.4, about 24
        // degrees past the vertical, so the stick alone cannot drive the swing ever higher. The
        // position test also refuses the push when the frog is above the pole on that side.
        const float c = -d.x / span;
        if (c < 0.4f && (endAt.x >= frogAt.x || frogAt.y <= endAt.y)) sign = 1.0f;
    } else {
        const float c = d.x / span;
        if (c < 0.4f && (endAt.x <= frogAt.x || frogAt.y <= endAt.y)) sign = -1.0f;
    }
    if (sign == 0.0f) return;
    // Longer ropes get a stronger push: at a length of 270 and a swing force of 100 the body
    // receives 200 and each rope mass 160. Below 230 both fall under the tuned force.
    const float bodyForce = sign * ((rope - 230.0f) * 2.5f + m_swingForce);
    const float ropeForce = sign * ((rope - 230.0f) * 1.5f + m_swingForce);
    if (swing != nullptr) swing->AddForce(across.x * bodyForce, across.y * bodyForce, across.z * bodyForce);
    for (uint32_t i = 0; i <= links; ++i) {
        if (RigidBody* mass = tongue->GetMass(i)) mass->AddForce(across.x * ropeForce, across.y * ropeForce, across.z * ropeForce);
    }
}

// The physics moves the swing body and the frog copies it: first the velocity, then the turn, then
// a position that puts its mouth on the hanging point.
void Frog::FollowSwingBody() {
    Rope* tongue = m_tongue.Get();
    RigidTriangle* swing = m_swingBody.Get();
    const uint32_t links = tongue != nullptr ? tongue->LinkCount() : 0;
    if (links == 0 || swing == nullptr) return;
    m_velocity = swing->m_velocity;
    const float a = AlignToSwingBody();
    // The offset has to turn by the same angle as the frog, or the mouth would drift away from the
    // start of the rope.
    m_swingMouthOffset = Matrix4::TurnAboutZ(m_swingMouthOffset, a);
    if (Mass* point = swing->PointMass(kSwingPoint)) {
        const Vector4 at = point->m_position;
        SetPosition(at.x - m_swingMouthOffset.x, at.y - m_swingMouthOffset.y, at.z, at.w);
    }
    // The early return for 0 links keeps this unsigned subtraction from wrapping round.
    RigidBody* before = tongue->GetMass(links - 1);
    RigidBody* end = tongue->GetMass(links);
    Object* pole = m_currentPole.Get();
    if (before != nullptr && end != nullptr && pole != nullptr) {
        const Vector3 along = (end->m_position.Xyz() - before->m_position.Xyz()).Normalized();
        // Points the pole along the last link, so it appears to follow the rope. A link of no
        // length leaves the old direction.
        if (along.LengthSquared() > 0.0f) pole->m_up = Vector4(along, 0.0f);
    }
}

// Lets go in mid-swing and leaves the swing body active, because UpdateTumble takes the frog's
// turn from it until a landing is found.
void Frog::ReleaseSwing() {
    m_attachedToPole = m_swinging = m_reeling = false;
    m_tumbling = true;
    SetNoCollide(false);
    if (auto* pole = dynamic_cast<Pole*>(m_currentPole.Get())) {
        pole->m_easing = 1;
        pole->LetGoOfMover();
    }
    // The frog flies on with the speed it had on the rope.
    if (RigidTriangle* swing = m_swingBody.Get()) m_velocity = swing->m_velocity;
}

// ---- Rotator poles ---------------------------------------------------------------

void Frog::GrabGear() {
    if (m_turning) {
        m_direction = Vector4(0.0f, 0.0f, m_facingRight ? 1.0f : -1.0f, 0.0f);
        m_turning = false;
    }
    m_currentLand.Reset();
    if (m_spareTimer != nullptr) m_spareTimer->Stop();
    RestoreWorldGravity();
    if (Object* pole = m_currentPole.Get()) {
        const Vector3 out = (m_position.Xyz() - pole->m_position.Xyz()).Normalized();
        // Remembers where the frog sits around the gear; UpdateGearRide measures the gear's turn
        // from here. A frog exactly on the pole has no such direction and keeps the old one.
        if (out.LengthSquared() > 0.0f) m_gearDirection = out;
    }
    m_tonguePosition = m_grabPoint;
    // Both flags are set together: the ride starts with the approach, which UpdateGearRide ends
    // once the frog is within 5 units of the radius.
    m_ridingGear = m_approachingGear = true;
    m_jumping = m_falling = m_rotating = m_jumpReleased = m_launchedFromPole = m_highJump = m_wallJump = false;
    if (!m_inMenu) PlaySound("FrogGearSpin");
    if (m_tumbling) EndTumble();
    m_angularVelocity = 0.0f;
    m_velocity = Vector3();
    // Has to come after RestoreWorldGravity, which asks for gravity again. UpdateGearRelease gives
    // it back when the ride ends.
    RemoveGravity();
}

void Frog::UpdateGearRide() {
    Object* pole = m_currentPole.Get();
    if (pole == nullptr) return;
    const Vector3 polePosition = pole->m_position.Xyz();
    const Vector3 poleVelocity = VelocityOf(pole);
    Vector3 r = polePosition - m_position.Xyz();
    float distance = r.Length();
    // A quarter turn of the line to the pole: directly above the pole r points down and this
    // points to -x, so a positive speed goes round counterclockwise. At distance 0 it is zero,
    // which avoids a division.
    const Vector3 across = distance > 0.0f ? Vector3(r.y, -r.x, r.z) * (1.0f / distance) : Vector3();
    m_tonguePosition = polePosition;
    const float speed = m_rotatorSpeedFactor * m_rideRotatorSpeed;
    auto feetToPole = [&] {
        const Vector3 out = Vector3(-r.x, -r.y, 0.0f).Normalized();
        if (out.LengthSquared() == 0.0f) return;
        // No turn is needed when the up vector is at right angles to the line out from the pole;
        // an angle of 100 leaves 10 to correct, with the sign taken from the facing.
        float a = SafeAcosDegrees(out.Dot(m_up.Xyz())) - 90.0f;
        if (m_direction.z <= 0.0f) a = -a;
        Rotate(a);
    };
    auto moveAlongR = [&](float step) {
        if (distance <= 0.0f) return;
        const Vector3 move = r * (step / distance);
        SetPosition(m_position.x + move.x, m_position.y + move.y, m_position.z + move.z, m_position.w);
    };
    if (!m_approachingGear) {
        m_velocity = across * speed;
        const float orbit = m_gearOrbitOffset + m_gearRadius;
        // Moving along a straight line leads off the circle: 10 units sideways at a radius of 100
        // end at about 100.5. The step pulls the frog back by that excess.
        if (distance >= orbit) moveAlongR(distance - orbit);
        m_velocity += poleVelocity;
        feetToPole();
    } else {
        feetToPole();
        const float error = distance - m_gearRadius;
        if (error < -5.0f || error > 5.0f) {
            // A speed of 0 or less would never arrive; and no step goes past
            // the orbit, so the frog settles on it.
            const float pace = m_goingOnPoleSpeed > 0.0f ? m_goingOnPoleSpeed : 1.0f;
            // The step is a share of the distance, so the approach slows as it nears: a distance
            // of 300 at a pace of 10 moves 30, but with only 8 left to the orbit it moves 8.
            const float step = std::min(distance / pace, std::fabs(error));
            moveAlongR(error >= 0.0f ? step : -step);
        } else {
            m_approachingGear = false;
            // The remaining error of up to 5 either way becomes part of the orbit, so the frog
            // does not jump when the approach ends.
            m_gearOrbitOffset = error;
        }
        m_velocity = across * speed + poleVelocity;
    }

    // The gear turns with the frog.
    const Vector3 n = (m_position.Xyz() - polePosition).Normalized();
    const float dot = n.Dot(m_gearDirection);
    // Turns below about 2.5 degrees are skipped, but they are not lost: the remembered direction
    // stays as it was until their sum passes the limit.
    if (n.LengthSquared() > 0.0f && (std::fabs(dot) < 0.999f || std::fabs(dot) > 1.001f)) {
        const Vector3 axis = n.Cross(m_gearDirection);
        // Nearly parallel vectors give no usable axis to turn about.
        if (axis.Length() > 1e-6f) {
            const Vector3 turned = TurnAbout(pole->m_up.Xyz(), axis, -SafeAcosDegrees(dot));
            pole->m_up = Vector4(turned.x, turned.y, turned.z, 0.0f);
        }
        m_gearDirection = n;
    }

    // The tongue bends as the frog goes round: its control points lag.
    m_pathStart = m_position.Xyz() + MouthInWorld();
    m_pathEnd = polePosition;
    // Each control point covers 15 percent of the way to its resting place, a quarter or three
    // quarters along the straight line. A gap of 100 shrinks to 85, so the bend fades when the
    // frog slows down.
    m_pathControlA += ((m_pathStart + (m_pathEnd - m_pathStart) * 0.25f) - m_pathControlA) * 0.15f;
    m_pathControlB += ((m_pathStart + (m_pathEnd - m_pathStart) * 0.75f) - m_pathControlB) * 0.15f;
    BuildFlickPath();
    // The tongue is drawn anew on each call; without clearing, the old pieces would pile up.
    ClearTongueSegments();
    DrawTongueAlongPath(1.0f);
}

// Does nothing while the trigger is held. Once it is let go, the frog gets gravity back and leaves
// with spin, and the tongue starts to retract.
void Frog::UpdateGearRelease() {
    if (m_rightTriggerHeld) return;
    // Read before the grab point is cleared below, since the spin is worked out from it.
    const Vector3 r = m_position.Xyz() - m_grabPoint;
    m_falling = true;
    m_ridingGear = false;
    m_attachedToPole = false;
    m_grabPoint = Vector3();
    AddGravity();
    // Kept in a local because the flag is cleared next, and the easing of the pole applies only to
    // a frog that had reached the orbit.
    const bool onOrbit = !m_approachingGear;
    if (m_approachingGear) {
        m_approachingGear = false;
        StopSound("FrogGearSpin", false);
    }
    const Vector3 across = Vector3(r.y, -r.x, r.z).Normalized();
    const Vector3 out = Vector3(-r.x, -r.y, 0.0f).Normalized();
    const Vector3 turned = Matrix4::TurnAboutZ(across, -30.0f * m_rotatorSpeedFactor);
    // The frog leaves with the stored previous velocity and position, not with those the ride has
    // set since.
    m_velocity = m_previousVelocity;
    // A factor of 1 turns the vector by 30 degrees, which makes the product 0.5 in size, so half
    // the ride's speed goes into spin. A factor of 0 gives none.
    m_torque += m_rideRotatorSpeed * turned.Dot(out);
    SetPosition(m_previousPosition.x, m_previousPosition.y, m_previousPosition.z, m_position.w);
    auto* pole = dynamic_cast<Pole*>(m_currentPole.Get());
    if (onOrbit) {
        if (pole != nullptr) pole->m_easing = 1;
        StopSound("FrogGearSpin", false);
    }
    // The pole is released in both cases, even when the frog let go during the approach.
    if (pole != nullptr) pole->LetGoOfMover();
    BuildRetractingTongue(1.0f);
    // Gives the spin time to show before UpdateFallingTurn may plan a landing on the same timer.
    if (m_turnTimer != nullptr) m_turnTimer->Start(200);
}
