// The frog's tongue: the flick, the flight of the tip, the pieces drawn along
// it and the retraction.

#include <algorithm>
#include <cmath>

#include "characters/Frog.h"
#include "characters/FrogSteps.h"
#include "engine/Console.h"
#include "engine/FrameTimer.h"
#include "engine/GameEngine.h"
#include "engine/Matrix4.h"
#include "objects/Model.h"
#include "physics/CircleShape.h"
#include "physics/Collision.h"
#include "physics/Mass.h"
#include "physics/PolygonShape.h"
#include "physics/RigidTriangle.h"
#include "physics/Rope.h"
#include "world/Land.h"
#include "world/Pole.h"

namespace {

using frog::kTongueSegmentLength;
using frog::SafeAcosDegrees;
using frog::TurnAbout;

// The gameplay plane the tip keeps to while it flies.
constexpr float kPlaneZ = -200.0f;
// The pole types share the setup in SetTarget: the pole becomes m_currentPole, its easing stops
// and a turn step is worked out for it.
bool IsPoleType(int32_t type) {
    return type == ObjectType::LaunchPole || type == ObjectType::SwingerPole || type == ObjectType::RotatorPole;
}

}  // namespace

// ---- Pieces -----------------------------------------------------------------

Model* Frog::AddTongueSegment(bool last) {
    // The create message carries the new object back in its object field, so the broadcast has to
    // be answered before the next statement reads it. The cast also turns an answer of the wrong
    // class into null, and callers must expect null.
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Model;
    Broadcast(create);
    auto* piece = dynamic_cast<Model*>(create.object);
    if (piece == nullptr) {
        ConsoleLine("Frog", "no tongue piece could be made");
        return nullptr;
    }
    piece->SetMesh(last ? "FrogTongueEnd" : "FrogTongueMiddle");
    piece->m_color.x = 1.0f;
    piece->m_color.y = 0.0f;
    piece->m_color.z = 0.3f;
    piece->SetHeight(14.0f);
    piece->SetDepth(14.0f);
    piece->SetWidth(40.0f);
    // The order of the list matters: PlaceTongueSegments pairs piece i with rope link i, and the
    // retraction takes pieces off the back.
    m_tongueSegments.push_back(piece);
    return piece;
}

void Frog::ClearTongueSegments() {
    for (ObjectPtr<Model>& piece : m_tongueSegments) {
        // The handle may already be empty if the piece went by other means, so it is tested before
        // the kill.
        if (Model* model = piece.Get()) model->Kill();
    }
    m_tongueSegments.clear();
}

void Frog::PlaceTongueSegments() {
    Rope* tongue = m_tongue.Get();
    if (tongue == nullptr) return;
    // Link i joins masses i and i + 1, so a rope of n links has n + 1 masses.
    const uint32_t links = tongue->LinkCount();
    // Piece i lies on link i; a piece without its link is left where it is.
    for (std::size_t i = 0; i < m_tongueSegments.size() && i < links; ++i) {
        Model* piece = m_tongueSegments[i].Get();
        RigidBody* a = tongue->GetMass(static_cast<uint32_t>(i));
        RigidBody* b = tongue->GetMass(static_cast<uint32_t>(i + 1));
        if (piece == nullptr || a == nullptr || b == nullptr) continue;
        const Vector3 pa = a->m_position.Xyz();
        const Vector3 pb = b->m_position.Xyz();
        // The piece sits midway between its two masses but takes its depth from the first, moved
        // by 20 while the frog rides a gear.
        piece->m_position = Vector4((pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f, pa.z - (m_ridingGear ? 20.0f : 0.0f),
                                    0.0f);
        const Vector3 d = (pb - pa).Normalized();
        // The up vector is the link's direction turned a quarter turn clockwise in the gameplay
        // plane, which lays the piece's width along the link. A link from (0, 0) to (10, 0) gives
        // d = (1, 0) and up = (0, -1), with the piece centred at (5, 0).
        piece->m_up = Vector4(d.y, -d.x, d.z, 0.0f);
    }
}

// ---- The flick ----------------------------------------------------------------

void Frog::DropTongue() {
    // Ends a retraction at once instead of letting it run out. The tip is told to ignore the frog
    // after the groups are cleared, the same order that UpdateTongueRetraction keeps when the last
    // link has gone.
    if (Rope* tongue = m_tongue.Get()) tongue->OnDestroy();
    ClearTongueSegments();
    m_tongueRetracting = false;
    ClearNoCollideGroups();
    if (Mass* tip = m_tongueTip.Get()) tip->IgnoreCollisionWith(this);
}

void Frog::UpdateTongueTrigger() {
    const Vector3 stick = GetMoveInput();
    // The release is handled before the early returns below, so a request is withdrawn even while
    // the frog is in a cannon or on its way to a launch pole.
    if (m_rightTriggerReleased) m_flickRequested = false;
    if (m_movingToLaunchPole || m_inCannon || m_waitTriggerRelease) {
        // A trigger held in the cannon must not flick the tongue as the frog leaves it. The flag
        // set here keeps this function returning early, and nothing in it takes the flag back.
        if (m_inCannon) m_waitTriggerRelease = true;
        return;
    }
    if (!m_rightTriggerHeld || !IsTongueIdle()) return;
    ConsoleText("TongueSucceded");
    // A flick cuts a retraction short: the old rope goes at once.
    if (m_tongueRetracting) DropTongue();
    m_flickRequested = true;
    // This must come before the lock message is filled in: it sets m_tonguePosition, from which
    // the search box is placed and from which SetTarget starts the path.
    PlaceTipAtMouth();
    const bool aimed = HasInput(stick);
    // With the stick at rest the aim is straight ahead, (1, 0, 0) or (-1, 0, 0) by the way the
    // frog faces. The keep field below tells the two cases apart: 0 when aimed, 1 when not.
    m_aimDirection = aimed ? stick : Vector3(m_facingRight ? 1.0f : -1.0f, 0.0f, 0.0f);
    if (!m_inMenu) PlaySound("FrogTongueFlickOut");
    auto lock = MakeMessage<MsgLockOnTarget>();
    lock.halfHeight = m_rangeHeight * 0.5f;
    lock.halfWidth = m_rangeWidth * 0.5f;
    lock.offsetX = m_tonguePosition.x;
    lock.offsetY = m_tonguePosition.y;
    lock.offsetZ = m_tonguePosition.z;
    lock.directionX = m_aimDirection.x;
    lock.directionY = m_aimDirection.y;
    lock.centreX = m_rangeOffsetX + m_tonguePosition.x;
    lock.centreY = m_rangeOffsetY + m_tonguePosition.y;
    lock.centreZ = m_tonguePosition.z;
    lock.keep = aimed ? 0 : 1;
    // The game logic answers at once through SetTarget.
    Broadcast(lock);
}

void Frog::PlaceTipAtMouth() {
    // The position is stored even when there is no tip, since the target search and the path both
    // read it.
    m_tonguePosition = m_position.Xyz() + m_mouthOffset;
    Mass* tip = m_tongueTip.Get();
    if (tip == nullptr) return;
    tip->SetPosition(m_tonguePosition.x, m_tonguePosition.y, m_tonguePosition.z, 0.0f);
    // The tip must collide during the flight, because a touch is one of the things that ends it.
    // The end of the flight and ClearTongueTarget switch collision off again.
    tip->SetNoCollide(false);
}

void Frog::BuildFlickPath() { m_flickPath.SetControlPoints(m_pathStart, m_pathControlA, m_pathControlB, m_pathEnd); }

void Frog::ClassifyTarget(int32_t type) {
    // The flag chosen here decides which branch of UpdateTongueTargets drives the flight. It stays
    // set until the flight is blocked or the target is cleared.
    switch (type) {
        case ObjectType::Snail:
        case ObjectType::Tiger:
        case ObjectType::Hornet:
        case ObjectType::VultureSpawner:
        case ObjectType::Vulture: m_tongueAtEnemy = true; break;
        case ObjectType::LaunchPole: m_tongueAtLaunchPole = true; break;
        case ObjectType::SwingerPole: m_tongueAtSwingerPole = true; break;
        case ObjectType::RotatorPole: m_tongueAtRotatorPole = true; break;
        default: break;
    }
}

void Frog::SetTarget(Object* target, float x, float y, float z) {
    ConsoleText("TongueFlick!!!");
    Mass* tip = m_tongueTip.Get();
    // Speed left from an earlier flick would otherwise carry over, since the flight keeps the
    // tip's speed and only redirects it.
    if (tip != nullptr) tip->m_velocity = Vector3();
    const Vector3 up = m_up.Xyz();
    // The side is the frog's up vector turned a quarter turn toward the way it faces, so the curve
    // leaves the mouth correctly on a slope too. With up = (0, 1) it is (1, 0) facing right and
    // (-1, 0) facing left.
    const Vector3 side = m_facingRight ? Vector3(up.y, -up.x, up.z) : Vector3(-up.y, up.x, 0.0f);
    const Vector3 mouth = m_tonguePosition;
    if (target == nullptr || target->GetType() == ObjectType::VultureSpawner) {
        // No target (a cannon counts as none): Range straight out.
        m_tongueFree = true;
        const Vector3 stick = GetMoveInput();
        const Vector3 aim = HasInput(stick) ? stick : Vector3(m_facingRight ? 1.0f : -1.0f, 0.0f, 0.0f);
        const Vector3 end = mouth + aim * m_range;
        const float length = (end - mouth).Length();
        m_pathStart = mouth;
        m_pathEnd = end;
        // The first control point lies out along the frog's side, at a share of the path's length,
        // so a long flick bends in the same proportion as a short one. The second falls on the end
        // point.
        m_pathControlA = mouth + side * (m_flickSmoothA * length);
        m_pathControlB = end;
        BuildFlickPath();
        if (tip != nullptr) {
            const Vector3 push = m_flickPath.TangentAt(0.0f) * m_flickForce;
            tip->AddForce(push.x, push.y, push.z);
        }
    } else {
        m_aimDirection = Vector3(x, y, z);
        m_grabPoint = target->m_position.Xyz();
        ClassifyTarget(target->GetType());
        m_tongueTarget = target;
        if (IsPoleType(target->GetType())) {
            m_currentPole = target;
            if (auto* pole = dynamic_cast<Pole*>(target)) pole->m_easing = 0;
            // The lean is spread over 15 steps, one for each flight update. A pole standing at (0,
            // 1) with an aim of (1, 0) has a dot product of 0, an angle of 90 degrees and so a
            // step of 6 degrees.
            m_poleTurnStep = SafeAcosDegrees(target->m_up.Xyz().Dot(m_aimDirection)) / 15.0f;
        }
        const Vector3 d = m_grabPoint - mouth;
        const float length = d.Length();
        m_pathControlA = mouth + side * (m_flickSmoothA * length);
        if (side.Dot(d) <= 0.0f) {
            // Behind the side the curve bends to: up, or down to a target below.
            const Vector3 bend = up.Dot(d) < 0.0f ? Vector3(-up.x, -up.y, 0.0f) : up;
            // Without this offset a target behind the frog would pull the curve straight back
            // through it. Facing right with up = (0, 1) and d = (-50, 80), the side product is -50
            // and the up product 80, so the second control point goes 100 above the first.
            m_pathControlB = m_pathControlA + bend * 100.0f;
        } else {
            m_pathControlB = m_pathControlA;
        }
        m_pathStart = mouth;
        m_pathEnd = m_grabPoint;
        BuildFlickPath();
    }
    m_lastSegmentPoint = mouth;
}

// ---- The flight ---------------------------------------------------------------

void Frog::UpdateTongueFlight() {
    Mass* tip = m_tongueTip.Get();
    if (tip == nullptr) return;
    Object* target = m_tongueTarget.Get();
    // A target that died on the way leaves nothing to reach: the tongue comes
    // back from where it got.
    const bool lostTarget = !m_tongueFree && target == nullptr;
    if (target != nullptr) m_pathEnd = target->m_position.Xyz();
    const Vector3 moved = m_position.Xyz() - m_previousPosition;
    m_pathStart = m_position.Xyz() + m_mouthOffset;
    // The start is taken afresh from the mouth, while the control points are shifted by the frog's
    // own movement this frame. The curve keeps its shape when the frog moves during a flick.
    m_pathControlA += moved;
    m_pathControlB += moved;
    m_pathEnd += moved;
    BuildFlickPath();

    float t = m_flickPath.ClosestParameter(tip->m_position.Xyz());
    // Kept for the callers that pull the tongue back later: Release and UpdateTongueTargets
    // rebuild the rope up to this parameter.
    m_flightParameter = t;
    tip->AddForce(0.0f, m_flickForce, 0.0f);
    // Physics supplies the speed and the curve the direction, so the tip follows the path
    // whichever way it was pushed.
    tip->m_velocity = m_flickPath.TangentAt(t) * tip->m_velocity.Length();

    bool blocked = lostTarget;
    if (!blocked) {
        // The path flown so far must be clear of the land at or behind the frog.
        const Vector4 keptPosition = tip->m_position;
        const Vector3 keptVelocity = tip->m_velocity;
        // The tip itself serves as the probe: it is set on points of the path in steps of 0.05 and
        // its circle tested there. Its real position and velocity are saved above and put back if
        // nothing is in the way.
        tip->m_velocity = Vector3();
        // A copy is walked, so a change to m_candidateShapes by a call inside the loop cannot
        // invalidate the iteration.
        const std::vector<Shape*> candidates = m_candidateShapes;
        for (float u = 0.0f; u < t && !blocked; u += 0.05f) {
            const Vector3 at = m_flickPath.PointAt(u);
            tip->SetPosition(at.x, at.y, at.z, keptPosition.w);
            // The point at the mouth is left out, so land the frog is pressed against there does
            // not stop the flick before it starts.
            if (u == 0.0f || tip->m_circle == nullptr) continue;
            for (Shape* shape : candidates) {
                RigidBody* owner = shape != nullptr ? shape->m_owner : nullptr;
                if (owner == nullptr || owner->IsDead() || owner->GetType() != ObjectType::Land) continue;
                auto* land = static_cast<Land*>(owner);
                if (land->HasFlag(ObjectFlags::Culled) || land->m_disabled || land->m_position.z < m_position.z) continue;
                PolygonShape* outline = land->GetPolygon();
                if (outline == nullptr || !CirclePolygonContact(*outline, *tip->m_circle)) continue;
                blocked = true;
                m_tongueBlocked = true;
                m_tongueImpact = true;
                PlayLandingEffect();
                // Cutting t back to the probe's point makes the retracting rope end at the
                // obstacle. If the tip was at 0.4 and the probe hit at 0.15, the rope is built to
                // 0.15.
                t = u;
                tip->m_velocity = Vector3();
                tip->SetPosition(m_position.x, m_position.y, m_position.z, m_position.w);
                break;
            }
        }
        if (!blocked) {
            tip->SetPosition(keptPosition.x, keptPosition.y, keptPosition.z, keptPosition.w);
            tip->m_velocity = keptVelocity;
            // The probe covers land alone; this catches a contact recorded on the tip itself. Here
            // t stays as it is, since the tip did get that far.
            if (tip->m_touched != 0) {
                blocked = true;
                m_tongueBlocked = true;
                m_tongueImpact = true;
                PlayLandingEffect();
                tip->m_velocity = Vector3();
                tip->SetPosition(m_position.x, m_position.y, m_position.z, m_position.w);
            }
        }
    }

    if (t <= 0.99f) {
        // Held on the path across its main direction.
        const Vector3 tangent = m_flickPath.TangentAt(t);
        const Vector3 on = m_flickPath.PointAt(t);
        Vector3 p = tip->m_position.Xyz();
        // The tip keeps its own coordinate along the curve's main direction, so it still advances,
        // and takes the other from the curve. With a tangent of (0.2, 0.98), x comes from the path
        // and y from the tip.
        if (std::fabs(tangent.y) > std::fabs(tangent.x)) {
            p.x = on.x;
        } else {
            p.y = on.y;
        }
        tip->SetPosition(p.x, p.y, kPlaneZ, tip->m_position.w);
    } else if (target == nullptr) {
        // A free flick has reached its end.
        blocked = true;
        m_tongueBlocked = true;
    } else {
        tip->m_velocity = Vector3();
        // The tip is held on the target without counting as blocked, so the flight state and
        // target flag remain for UpdateTongueTargets to act on in a later frame.
        tip->SetPosition(target->m_position.x, target->m_position.y, target->m_position.z, tip->m_position.w);
        BuildFlickPath();
    }
    m_tonguePosition = tip->m_position.Xyz();

    if (!blocked) {
        // The pieces are drawn to where the tip will be 0.016 seconds on, about one frame at 60
        // per second, so they do not trail behind it. At a speed of 600 that is 9.6 units ahead.
        const Vector3 ahead = tip->m_position.Xyz() + tip->m_velocity * 0.016f;
        DrawTongueAlongPath(m_flickPath.ClosestParameter(ahead));
        return;
    }
    // A pole the tongue did not reach stands back up.
    if (auto* pole = dynamic_cast<Pole*>(m_currentPole.Get())) {
        if (!m_attachedToPole) pole->m_easing = 1;
    }
    m_tongueFree = false;
    m_attachedToPole = false;
    tip->SetNoCollide(true);
    // Old contacts have to be wiped here, or the next flick would see m_touched still set and end
    // at once.
    tip->m_touched = 0;
    for (Shape* shape : tip->m_shapes) shape->m_hit = 0;
    m_tongueAtLaunchPole = m_tongueAtSwingerPole = m_tongueAtRotatorPole = m_tongueAtEnemy = false;
    m_tongueTarget.Reset();
    // The rope is built after the target and flags are cleared, using the local t, which a hit on
    // land may have made smaller than m_flightParameter.
    BuildRetractingTongue(t);
    m_tongueBlocked = false;
}

void Frog::DrawTongueAlongPath(float t) {
    Mass* tip = m_tongueTip.Get();
    Object* target = m_tongueTarget.Get();
    if (target != nullptr && tip != nullptr) {
        const Vector3 toTarget = (target->m_position.Xyz() - tip->m_position.Xyz()).Normalized();
        // With a target the passed parameter is replaced: the tongue is drawn up to the tip's
        // leading edge, half its width toward the target.
        t = m_flickPath.ClosestParameter(tip->m_position.Xyz() + toTarget * (tip->GetWidth() * 0.5f));
    }
    m_lastSegmentPoint = m_pathStart;
    // The flying tongue has no rope links to follow, so its pieces are thrown away and made anew
    // along the curve on each call.
    ClearTongueSegments();
    const bool onGear = m_approachingGear || m_ridingGear;
    for (float u = 0.0f; u < t;) {
        const Vector3 q = m_flickPath.PointAt(u);
        u += 0.01f;
        // A piece is closed once the sample is more than one segment length from the last joint,
        // or on the final pass, where it may be shorter. If a step covers 3 units, the samples at
        // 3, 6 and 9 are passed over and the piece closes at 12.
        if (!(u > t || (q - m_lastSegmentPoint).Length() > kTongueSegmentLength)) continue;
        Model* piece = AddTongueSegment(false);
        if (piece == nullptr) break;
        const Vector3 middle = (m_lastSegmentPoint + q) * 0.5f;
        piece->m_position = Vector4(middle.x, middle.y, middle.z - (onGear ? 20.0f : 0.0f), 0.0f);
        const Vector3 d = (q - m_lastSegmentPoint).Normalized();
        piece->m_up = Vector4(d.y, -d.x, d.z, 0.0f);
        m_lastSegmentPoint = q;
    }
}

void Frog::SampleFlickPath(float t) {
    m_pathDirections.clear();
    if (t < 0.0f) return;
    Vector3 last = m_flickPath.PointAt(0.0f);
    // Whole thousandths, so that the end parameter itself is sampled.
    const int steps = static_cast<int>(std::floor(t * 1000.0f + 0.5f));
    for (int i = 1; i <= steps; ++i) {
        const Vector3 q = m_flickPath.PointAt(static_cast<float>(i) * 0.001f);
        const Vector3 d = q - last;
        const float length = d.Length();
        // Each stored unit direction stands for one rope link. A remainder shorter than a segment
        // is dropped, so a path of 10 units or less yields no direction. The test also keeps the
        // division below away from zero.
        if (length > kTongueSegmentLength) {
            m_pathDirections.push_back(d * (1.0f / length));
            last = q;
        }
    }
}

// ---- The retraction -------------------------------------------------------------

void Frog::BuildRetractingTongue(float t) {
    // Turns the flown part of the curve into a rope that can be pulled in. The directions must be
    // sampled first, then the links appended, the flight's pieces cleared and the retraction
    // started, and last one new piece made per link, so that pieces and links match by index.
    SampleFlickPath(t);
    Rope* tongue = m_tongue.Get();
    Mass* anchor = m_tongueAnchor.Get();
    if (anchor != nullptr) {
        const Vector3 mouth = m_position.Xyz() + MouthInWorld();
        anchor->SetPosition(mouth.x, mouth.y, mouth.z, m_position.w);
    }
    if (tongue != nullptr && anchor != nullptr) {
        for (const Vector3& d : m_pathDirections) {
            tongue->AppendSegment(anchor, d.x, d.y, d.z, m_pathStart.x, m_pathStart.y, m_pathStart.z);
        }
    }
    m_pathDirections.clear();
    // The flight's pieces go whether or not a rope took their place: a
    // tongue too short for one link leaves nothing behind.
    ClearTongueSegments();
    if (tongue == nullptr || tongue->LinkCount() == 0) return;
    IgnoreTongueCollisions();
    StartTongueRetract();
    const uint32_t links = tongue->LinkCount();
    for (uint32_t i = 0; i < links; ++i) AddTongueSegment(i + 1 == links);
}

void Frog::StartTongueRetract() {
    SetActive(true);
    Rope* tongue = m_tongue.Get();
    Mass* anchor = m_tongueAnchor.Get();
    if (tongue != nullptr && anchor != nullptr && tongue->LinkCount() > 0) {
        if (RigidBody* start = tongue->GetMass(0)) {
            // The anchor is moved onto the rope's first mass before the two are joined, so the
            // joint starts without a gap that would jerk the rope.
            anchor->SetPosition(start->m_position.x, start->m_position.y, start->m_position.z, start->m_position.w);
        }
        // An inverse mass of zero makes the anchor immovable to the solver, so the rope cannot
        // drag it away. The rope's own masses get a huge inverse mass, which makes them extremely
        // light.
        anchor->m_inverseMass = 0.0f;
        tongue->AttachStart(anchor);
        tongue->SetInverseMass(1000000.0f);
        RopeGrowPath path;
        path.duration = 1000;
        path.fromTheEnd = 1;
        tongue->StartGrowing(path);
    }
    m_tongueRetracting = true;
    if (m_swinging) ReleaseSwing();
}

void Frog::UpdateTongueRetraction() {
    if (!m_tongueRetracting) return;
    m_grabPoint = Vector3();
    Rope* tongue = m_tongue.Get();
    if (Mass* anchor = m_tongueAnchor.Get()) {
        const Vector3 mouth = m_position.Xyz() + MouthInWorld();
        // The anchor follows the mouth before the rope is shortened, so the tongue is drawn into
        // the frog where it is now.
        anchor->SetPosition(mouth.x, mouth.y, mouth.z, m_position.w);
    }
    if (tongue != nullptr) tongue->Retract();
    const std::size_t links = tongue != nullptr ? tongue->LinkCount() : 0;
    // Pieces beyond the remaining links go from the back: with 12 pieces and 10 links left, the
    // last two are killed. With no rope the count is 0, so the pieces are removed and the
    // retraction ends below.
    while (m_tongueSegments.size() > links) {
        if (Model* piece = m_tongueSegments.back().Get()) piece->Kill();
        m_tongueSegments.pop_back();
    }
    if (!m_falling && !m_movingToLaunchPole) DragTongueMasses();
    if (links == 0) {
        m_tongueRetracting = false;
        ClearNoCollideGroups();
        if (Mass* tip = m_tongueTip.Get()) tip->IgnoreCollisionWith(this);
    }
}

void Frog::IgnoreTongueCollisions() {
    Rope* tongue = m_tongue.Get();
    if (tongue == nullptr || tongue->LinkCount() == 0) return;
    // The bound is inclusive because there is one more mass than there are links. Each mass gets
    // its own message, pairing it with the frog.
    for (uint32_t i = 0; i <= tongue->LinkCount(); ++i) {
        RigidBody* mass = tongue->GetMass(i);
        if (mass == nullptr) continue;
        auto ignore = MakeMessage<MsgIgnoreCollision>();
        ignore.a = this;
        ignore.b = mass;
        Broadcast(ignore);
    }
}

void Frog::DragTongueMasses() {
    Rope* tongue = m_tongue.Get();
    if (tongue == nullptr || tongue->LinkCount() == 0) return;
    const Vector3 moved = m_position.Xyz() - m_previousPosition;
    // Mass 0 is left out: it is joined to the anchor, which UpdateTongueRetraction has already put
    // at the mouth. The others move with the frog, so the rope keeps its shape while the frog
    // walks.
    for (uint32_t i = 1; i <= tongue->LinkCount(); ++i) {
        if (RigidBody* mass = tongue->GetMass(i)) mass->Translate(moved.x, moved.y, moved.z);
    }
}

void Frog::ClearTongueTarget() {
    if (Mass* tip = m_tongueTip.Get()) {
        tip->SetNoCollide(true);
        tip->m_touched = 0;
        for (Shape* shape : tip->m_shapes) shape->m_hit = 0;
    }
    // Clearing the flags also stops the flight, since UpdateTongueTargets advances it only for a
    // flag that is set. m_attachedToPole is left alone; a caller that needs it off clears it
    // itself.
    m_tongueAtLaunchPole = m_tongueAtSwingerPole = m_tongueAtRotatorPole = m_tongueAtEnemy = m_tongueFree = false;
    m_tongueTarget.Reset();
}

void Frog::Release() {
    m_grabPoint = Vector3();
    m_aimDirection = Vector3();
    ClearTongueTarget();
    // The parameter from the last flight update still tells how far the tongue reached. The new
    // pieces are then placed on their links at once, rather than staying where they were created.
    BuildRetractingTongue(m_flightParameter);
    PlaceTongueSegments();
}

// ---- The tongue's targets, one frame --------------------------------------------

void Frog::UpdateTongueTargets() {
    // The flags are tested in turn, not as alternatives. A branch that finishes with its target
    // therefore clears its flags, so the later tests do not advance a flight that has ended.
    if (m_tongueAtLaunchPole) {
        if (m_attachedToPole) {
            ResetModes();
            m_tongueAtLaunchPole = false;
            ClearTongueTarget();
            BuildRetractingTongue(m_flightParameter);
        } else {
            UpdateTongueFlight();
        }
    }
    if (m_tongueAtSwingerPole) {
        auto* pole = dynamic_cast<Pole*>(m_currentPole.Get());
        // On arrival the trigger decides: still held, the frog starts to swing; let go during the
        // flight, the pole eases back and the tongue is pulled in. The rotator pole below follows
        // the same rule with the gear.
        if (m_attachedToPole && m_rightTriggerHeld) {
            StartSwing();
            m_jumping = false;
            ClearTongueTarget();
            m_tongueAtSwingerPole = false;
        } else if (m_attachedToPole) {
            if (pole != nullptr) pole->m_easing = 1;
            m_attachedToPole = false;
            BuildRetractingTongue(m_flightParameter);
            ClearTongueTarget();
            m_tongueAtSwingerPole = false;
        } else {
            // The flight may be blocked in this call, which clears the flag and sets the pole
            // easing back. The flag is tested again afterwards so that the pole is not leaned in
            // the same frame.
            UpdateTongueFlight();
            // The pole leans toward the flying tongue.
            if (pole != nullptr && m_tongueAtSwingerPole) {
                const Vector3 up = pole->m_up.Xyz();
                const float dot = std::fabs(m_aimDirection.Dot(up));
                const Vector3 axis = m_aimDirection.Cross(up);
                // Near alignment, within about 2.6 degrees, the cross product shrinks toward zero
                // and gives no usable axis, so the pole is left as it stands. The absolute value
                // makes an opposite direction count as aligned.
                if (std::fabs(dot - 1.0f) > 0.001f && axis.Length() > 1e-6f) {
                    const Vector3 turned = TurnAbout(up, axis, m_poleTurnStep);
                    pole->m_up = Vector4(turned.x, turned.y, turned.z, 0.0f);
                }
            }
        }
    }
    if (m_tongueAtRotatorPole) {
        if (m_attachedToPole && m_rightTriggerHeld) {
            GrabGear();
            m_jumping = false;
            m_tongueAtRotatorPole = false;
            ClearTongueTarget();
        } else if (m_attachedToPole) {
            m_attachedToPole = false;
            BuildRetractingTongue(m_flightParameter);
            m_tongueAtRotatorPole = false;
            ClearTongueTarget();
        } else {
            UpdateTongueFlight();
        }
    }
    if (m_tongueAtEnemy) UpdateTongueFlight();
    if (m_tongueFree) UpdateTongueFlight();
}
