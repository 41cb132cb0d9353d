/*
 * Runs the frog from set-up to clean-up: a body of several shapes, a rope for a tongue, and a set
 * of mode flags that decide what each update does. Init makes the helper bodies, timers and local
 * gravity by broadcasting messages whose answers come back in the message itself, and Start then
 * configures those bodies. Update reads input, moves the frog by its current mode, turns it,
 * handles jumping and landing, and finally places the shapes and follows the land underfoot. The
 * flags are shared by all these steps, so their order within one update matters. Reset clears the
 * flags but keeps timers and bodies; OnDestroy gives the timers and gravity back.
 */
#include "characters/Frog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "characters/FrogSteps.h"
#include "engine/Console.h"
#include "engine/FrameTimer.h"
#include "engine/GameEngine.h"
#include "engine/Matrix4.h"
#include "logic/LogicItem.h"
#include "logic/ParticleEffectItem.h"
#include "objects/Model.h"
#include "physics/CircleShape.h"
#include "physics/GravityGenerator.h"
#include "physics/LineShape.h"
#include "physics/Mass.h"
#include "physics/PolygonShape.h"
#include "physics/RigidRectangle.h"
#include "physics/RigidTriangle.h"
#include "physics/Rope.h"
#include "platform/BarLayer.h"
#include "rendering/AnimationClip.h"
#include "rendering/MeshRenderable.h"
#include "world/Land.h"
#include "world/LaunchPole.h"
#include "world/Pole.h"
#include "world/ParticleEffect.h"
#include "world/ZepaPod.h"

namespace {

using frog::Expired;
using frog::kRadiansToDegrees;
using frog::StartTimer;
using frog::StopTimer;

constexpr int32_t kKeyQ = 113;

// Asks for an object over the bus and reads the answer from the same message after Broadcast
// returns. The result is null when nothing was created or when the object is not a T, so callers
// must check it.
template <class T>
T* CreateOwned(Object& owner, int32_t type) {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = type;
    owner.Engine().Bus().Broadcast(create);
    return dynamic_cast<T*>(create.object);
}

// The timer is on loan: whatever is borrowed here has to go back through ReturnTimers. Null is
// possible and is reported on the console.
FrameTimer* BorrowTimer(Object& owner) {
    auto timer = MakeMessage<MsgCreateTimer>();
    owner.Engine().Bus().Broadcast(timer);
    if (timer.timer == nullptr) ConsoleLine("Frog", "no timer could be borrowed");
    return timer.timer;
}

}  // namespace

// The tweak bar gets only its name here and no handle yet; Init fills it through BuildTweakBar.
Frog::Frog(GameEngine& engine) : Character(engine) {
    m_type = ObjectType::Frog;
    m_name = "Frog";
    // The bar's file is the character's tuning file, Data/Frog.xml.
    m_tweakBar.SetBar(nullptr, "Frog");
}

Frog::~Frog() = default;

// Looks the edge up by index on every call, because the current land or its outline may have
// changed since the index was stored. The pointer leads into the outline's own edge list, so use
// it at once and do not keep it.
LineShape* Frog::CurrentSegment() const {
    Land* land = m_currentLand.Get();
    if (land == nullptr || m_currentSegment < 0) return nullptr;
    PolygonShape* outline = land->GetPolygon();
    if (outline == nullptr || m_currentSegment >= static_cast<int>(outline->m_edges.size())) return nullptr;
    return &outline->m_edges[static_cast<std::size_t>(m_currentSegment)];
}

// Gives the slope in degrees, from 0 to 90 or from above 270 to below 360. Since it works on the
// ratio y/x, swapping the segment's ends changes nothing: (1, 1) gives 45, while (1, -1) and (-1,
// 1) both give -45, which becomes 315.
float Frog::SegmentAngle(const LineShape& segment) {
    const Vector3 e = segment.m_end - segment.m_begin;
    // A vertical segment has no finite slope; it stands at right angles.
    if (std::fabs(e.x) < 1e-6f) return 90.0f;
    float angle = std::atan(e.y / e.x) * kRadiansToDegrees;
    if (angle < 0.0f) angle += 360.0f;
    return angle;
}

void Frog::Init() {
    InitCommon();

    m_tongue = CreateOwned<Rope>(*this, ObjectType::Rope);
    m_boxBody = CreateOwned<RigidRectangle>(*this, ObjectType::RigidRectangle);
    m_swingBody = CreateOwned<RigidTriangle>(*this, ObjectType::RigidTriangle);
    Mass* tip = CreateOwned<Mass>(*this, ObjectType::Mass);
    Mass* anchor = CreateOwned<Mass>(*this, ObjectType::Mass);
    m_tongueTip = tip;
    m_tongueAnchor = anchor;
    // The tip is a sensor without gravity, so it flies only where the tongue code sends it. Both
    // tip and anchor ignore the frog, since they start out and travel right at its body.
    if (tip != nullptr) {
        tip->IgnoreCollisionWith(this);
        tip->Init();
        tip->SetWidth(20.0f);
        tip->SetHeight(20.0f);
        tip->RemoveGravity();
        tip->SetFlag(ObjectFlags::Sensor, true);
    } else {
        ConsoleLine("Frog", "no tongue tip could be made");
    }
    if (anchor != nullptr) {
        anchor->IgnoreCollisionWith(this);
        anchor->Init();
        anchor->SetNoCollide(true);
    }

    // Timers already held are kept, so a second Init does not borrow a second set and lose track
    // of the first.
    if (m_turnTimer == nullptr) m_turnTimer = BorrowTimer(*this);
    if (m_jumpTimer == nullptr) m_jumpTimer = BorrowTimer(*this);
    if (m_spareTimer == nullptr) m_spareTimer = BorrowTimer(*this);
    if (m_fallTimer == nullptr) m_fallTimer = BorrowTimer(*this);
    if (m_wallJumpTimer == nullptr) m_wallJumpTimer = BorrowTimer(*this);

    // The pointer is kept after registration because OnDestroy needs it twice, to unregister the
    // generator from this body and to destroy it.
    if (m_localGravity == nullptr) {
        auto create = MakeMessage<MsgCreateGravityGenerator>();
        create.kind = 1;
        Broadcast(create);
        m_localGravity = dynamic_cast<GravityGenerator*>(create.generator);
        if (m_localGravity != nullptr) {
            auto add = MakeMessage<MsgAddForceGenerator>();
            add.body = this;
            add.generator = m_localGravity;
            Broadcast(add);
        }
    }
    if (anchor != nullptr) anchor->SetFrozen(true);

    BuildTweakBar(m_tweakBar);
    PlaceTuningBar();

    m_scale = Vector3(1.3f, 1.3f, 1.3f);
    m_damping = 0.995f;
    m_angularDamping = 0.99f;

    SetMesh("Frog");
    if (m_shapes.empty()) BuildShapes();
    if (m_shapes.size() < 5) {
        ConsoleLine("Frog", "the frog's shape file holds %d shapes, not the five it stands on",
                    static_cast<int>(m_shapes.size()));
    }
    if (m_shapes.empty()) {
        // Without its file the frog keeps a body, but no feet: it cannot hop.
        if (auto* circle = dynamic_cast<CircleShape*>(AddShape(ShapeKind::Circle))) {
            circle->m_radius = kBodyRadius;
            circle->SetPosition(m_position);
        }
    }
    ComputeBoundingRadius();
    // Set after ComputeBoundingRadius, so that 120 is what the field holds whatever that call
    // worked out.
    m_boundingCircle.radius = 120.0f;

    ApplySavedSkins();
    if (MeshRenderable* mesh = GetMeshRenderable()) mesh->m_loopStart = 0.16666667f;

    m_hopSounds = {"FrogHopA", "FrogHopB"};
    for (const std::string& hop : m_hopSounds) AddSound(hop.c_str());
    AddSound("FrogTongueFlickOut");
    AddSound("FrogGearSpin");
    LoopSound("FrogGearSpin");

    // An inverse mass of zero would mean a body that no force can move, so zero and below become
    // 1. Start passes the same value to the swing body.
    m_inverseMass = m_inverseMass > 0.0f ? m_inverseMass : 1.0f;
    // The basis has to be chosen before PlaceShapes, which takes its offsets from the current
    // basis.
    SwitchBasis(0);
    PlaceShapes();
    // Set last: until then ApplyTuning returns at once and pushes no half-prepared values.
    m_tuningApplied = true;
}

// Needs the bodies made in Init; one that could not be made is passed over. The swing body is
// assembled at the frog's place but left inactive and hidden until a swing needs it.
void Frog::Start() {
    RigidTriangle* swing = m_swingBody.Get();
    if (swing != nullptr) {
        swing->SetCulled(false);
        swing->Assemble(m_position.x, m_position.y, m_position.z, m_position.w, m_ropeTorqueFactorB,
                        m_ropeTorqueFactorA);
        swing->SetActive(false);
        swing->SetVisible(false);
        swing->SetDamping(0.992f);
        swing->IgnoreCollisionWith(this);
        swing->DisableCollision();
        swing->SetInverseMass(m_inverseMass);
    }
    if (Rope* tongue = m_tongue.Get()) {
        tongue->m_segmentLength = 10.0f;
        tongue->SetRelaxation(10);
    }
    auto gravity = MakeMessage<MsgSetGravity>();
    gravity.x = m_gravity.x;
    gravity.y = m_gravity.y;
    Broadcast(gravity);
    auto camera = MakeMessage<MsgSetCharacterCamera>();
    // The message carries the address of the member, not a copy, so it is good only as long as
    // this frog exists.
    camera.target = &m_cameraAnchor;
    camera.kind = ObjectType::Frog;
    Broadcast(camera);
    if (Mass* tip = m_tongueTip.Get()) tip->SetNoCollide(true);
}

// Rebuilds the two helper bodies from the current tuning values, as the bar's button asks. Their
// hidden, inactive state is set again after each Assemble. The swing's inverse mass is not set
// here because ApplyTuning does that with every update.
void Frog::ResetTorques() {
    if (RigidRectangle* box = m_boxBody.Get()) {
        box->Assemble(m_position.x, m_position.y, m_position.z, m_position.w, m_boxWidth, m_boxHeight);
        box->SetActive(false);
        box->SetVisible(false);
    }
    if (RigidTriangle* swing = m_swingBody.Get()) {
        swing->Assemble(m_position.x, m_position.y, m_position.z, m_position.w, m_ropeTorqueFactorB,
                        m_ropeTorqueFactorA);
        swing->SetActive(false);
        swing->SetVisible(false);
        swing->SetDamping(0.992f);
    }
}

void Frog::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgKeyDown:
            if (As<MsgKeyDown>(message).key == kKeyQ) SaveTuning();
            break;
        case MsgFrogAttachToPole:
            AttachToPole(As<MsgFrogAttachToPole>(message));
            break;
        case MsgGetFrogAimVector:
            // Hands out a pointer to the live x component rather than a copy. A reader that goes
            // on to y and z relies on them following x in memory.
            As<MsgGetFrogAimVector>(message).values = &m_tonguePosition.x;
            break;
        case MsgSetDebugDraw:
            m_debugDraw = As<MsgSetDebugDraw>(message).on != 0;
            if (RigidTriangle* swing = m_swingBody.Get()) swing->SetVisible(m_debugDraw);
            break;
        default:
            break;
    }
}

void Frog::SetVisible(bool visible) {
    Model::SetVisible(visible);
    if (m_tongue != nullptr) m_tongue->SetVisible(visible);
    ShowTuningBar(visible);
}

// The collision state and the flag change together. With the flag off, Update skips all movement
// but still places the tongue pieces and applies the tuning.
void Frog::SetActive(bool active) {
    auto collidable = MakeMessage<MsgSetCollidable>();
    collidable.body = this;
    collidable.on = active ? 1 : 0;
    Broadcast(collidable);
    SetFlag(ObjectFlags::Active, active);
}

void Frog::Reset() {
    Character::Reset();
    if (m_tongue != nullptr && !m_tongue->m_links.empty()) {
        m_tongue->OnDestroy();
        ClearTongueSegments();
        // The links are gone, so there is nothing left to reel in.
        m_reeling = false;
    }
    // A flight's pieces have no rope under them; they go too.
    ClearTongueSegments();
    m_tongueTarget.Reset();
    if (Mass* tip = m_tongueTip.Get()) tip->SetNoCollide(true);
    ClearAccumulators();
    HideSwingBody();
    // Up along +y and direction along -z is the left-facing pose, matching m_facingRight = false
    // below. EnterPod uses the same pairing, with +z for right; direction and flag must change
    // together.
    m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    m_direction = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
    m_angularVelocity = 0.0f;
    m_velocity = Vector3();
    StopSound("FrogGearSpin", false);

    // These three flags survive a reset with the value they have here. For m_reeling that is false
    // if the rope still had links above, and otherwise whatever it was before.
    const bool moving = m_movingToLaunchPole;
    const bool reeling = m_reeling;
    const bool impact = m_tongueImpact;
    m_tongueAtLaunchPole = m_tongueAtSwingerPole = m_tongueAtRotatorPole = false;
    m_tongueAtEnemy = m_tongueFree = m_attachedToPole = m_tongueRetracting = m_flickRequested = false;
    m_falling = m_rotating = m_jumping = m_tumbling = m_swinging = m_ridingGear = false;
    m_approachingGear = m_launchedFromPole = m_inCannon = m_jumpReleased = false;
    m_heldOnCannonEntry = m_waitTriggerRelease = m_highJump = m_lunge = m_wallJump = false;
    m_wallJumpWaiting = m_tongueBlocked = false;
    m_movingToLaunchPole = moving;
    m_reeling = reeling;
    m_tongueImpact = impact;
    m_facingRight = false;
    m_turning = false;
    m_inPod = false;
    m_currentPole.Reset();
    // The timers are only stopped, not returned, so the frog can start them again after the reset.
    for (FrameTimer* timer : {m_turnTimer, m_jumpTimer, m_spareTimer, m_fallTimer, m_wallJumpTimer}) StopTimer(timer);
}

// Walks over the addresses of the members so that each can be set to null once its timer is
// returned. A second call therefore does nothing, and a later Init borrows afresh.
void Frog::ReturnTimers() {
    for (FrameTimer** timer : {&m_turnTimer, &m_jumpTimer, &m_spareTimer, &m_fallTimer, &m_wallJumpTimer}) {
        if (*timer == nullptr) continue;
        auto destroy = MakeMessage<MsgDestroyTimer>();
        destroy.timer = *timer;
        Broadcast(destroy);
        *timer = nullptr;
    }
}

// The generator is unregistered from the body before it is destroyed; the other way round, the
// body's forces would still refer to a generator that is gone. The base class comes last, while
// the frog's own parts are already released.
void Frog::OnDestroy() {
    ReturnTimers();
    if (m_localGravity != nullptr) {
        auto remove = MakeMessage<MsgRemoveForceGenerator>();
        remove.body = this;
        remove.generator = m_localGravity;
        Broadcast(remove);
        auto destroy = MakeMessage<MsgDestroyGravityGenerator>();
        destroy.generator = m_localGravity;
        Broadcast(destroy);
        m_localGravity = nullptr;
    }
    Character::OnDestroy();
}

// One effect object serves for three bursts: it is moved and fired at the centre, then a third of
// the width to each side. For a width of 90 that is x + 0, x + 30 and x - 30. Each Emit must
// directly follow its move.
void Frog::Die(int milliseconds) {
    Character::Die(milliseconds);
    ParticleEffect* explosion = m_explosionObject.Get();
    if (explosion == nullptr) return;
    auto* item = dynamic_cast<ParticleEffectItem*>(explosion->FindItem(LogicItemType::ExplosionEffect));
    const float third = GetWidth() / 3.0f;
    for (float dx : {0.0f, third, -third}) {
        explosion->SetPosition(m_position.x + dx, m_position.y, m_position.z, m_position.w);
        if (item != nullptr) item->Emit();
    }
}

// The portal's up vector turned a quarter clockwise gives the way out: up (0, 1) yields (1, 0).
// With a side of 1 and a width of 100 the frog comes out 50 to the right of the centre. The old
// direction of travel is dropped and only the speed is kept, raised to at least 200, so 120
// becomes 200 and 350 stays.
void Frog::TeleportThroughPortal(Object* exit) {
    if (exit == nullptr) return;
    const float side = PortalSide(exit);
    const float width = exit->GetWidth();
    const Vector3 n(exit->m_up.y, -exit->m_up.x, exit->m_up.z);
    const Vector3 at = exit->m_position.Xyz() + n * (side * width * 0.5f);
    SetPosition(at.x, at.y, at.z, exit->m_position.w);
    const float speed = std::max(GetSpeed(), 200.0f);
    m_velocity = n * (side * speed);
}

// Counts 0.016 seconds per frame and assumes constant gravity, without damping or collisions. 50
// frames make t = 0.8, so a velocity of 100 adds 80, and a gravity of -10 adds 0.5 * -10 * 0.64 =
// -3.2. Only x and y are written; z stays as the caller left it.
void Frog::PredictPosition(Vector3& out, unsigned int frames) {
    const float t = static_cast<float>(frames) * 0.016f;
    out.x = m_position.x + m_velocity.x * t + 0.5f * m_gravity.x * t * t;
    out.y = m_position.y + m_velocity.y * t + 0.5f * m_gravity.y * t * t;
}

// The facing is settled only on leaving, from whether the pod points up or down. Leaving with a
// null pod keeps the facing as it was.
void Frog::EnterPod(bool entering, ZepaPod* pod) {
    m_inPod = entering;
    m_pod = pod;
    if (entering || pod == nullptr) return;
    if (pod->m_up.y > 0.0f) {
        m_direction = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
        m_facingRight = true;
    } else {
        m_direction = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
        m_facingRight = false;
    }
}

// ---- Shapes and contacts ----------------------------------------------------

bool Frog::OwnsBody(const RigidBody* body) const {
    // Tested first because an empty handle also yields null, and a null body would then count as
    // the frog's tip or anchor.
    if (body == nullptr) return false;
    if (Character::OwnsBody(body)) return true;
    return body == m_tongueTip.Get() || body == m_tongueAnchor.Get();
}

const Shape* Frog::TongueTip() const {
    const Mass* tip = m_tongueTip.Get();
    return tip != nullptr ? tip->m_circle : nullptr;
}

bool Frog::FeetTouching() const {
    // Shapes 1 and 3 are the feet; BodyTouching takes 0, 2 and 4. The index check matters when
    // Init fell back to a single circle: that is shape 0, so the feet then never touch.
    for (std::size_t i : {1u, 3u}) {
        if (i < m_shapes.size() && m_shapes[i]->m_hit != 0) return true;
    }
    return false;
}

bool Frog::BodyTouching() const {
    for (std::size_t i : {0u, 2u, 4u}) {
        if (i < m_shapes.size() && m_shapes[i]->m_hit != 0) return true;
    }
    return false;
}

bool Frog::IsTongueIdle() const {
    // Retracting is not among these flags, so a tongue on its way back counts as idle once the
    // others are clear.
    return !(m_tongueAtLaunchPole || m_tongueAtSwingerPole || m_tongueAtRotatorPole || m_tongueAtEnemy ||
             m_tongueFree || m_flickRequested || m_attachedToPole);
}

Vector3 Frog::MouthInWorld() const {
    if (m_tongueAnchors.empty()) return Vector3();
    const int last = static_cast<int>(m_tongueAnchors.size()) - 1;
    // Anchors exist for at most the two bases in use. With two anchors a basis of 3 becomes 1;
    // with a single anchor every basis becomes 0.
    const int basis = std::clamp(m_currentBasis, 0, std::min(last, 1));
    const Vector3& local = m_tongueAnchors[static_cast<std::size_t>(basis)];
    const Vector3 up = m_up.Xyz();
    const Vector3 forward = m_direction.Xyz();
    const Vector3 side = up.Cross(forward);
    // An offset from the frog's position, turned into world axes; m_position is not added.
    return side * local.x + up * local.y + forward * local.z;
}

void Frog::PlaceShapes() {
    if (m_currentBasis < 0 || static_cast<std::size_t>(m_currentBasis) >= m_bases.size()) return;
    const ShapeBasis& basis = m_bases[static_cast<std::size_t>(m_currentBasis)];
    const Vector3 up = m_up.Xyz();
    const Vector3 forward = m_direction.Xyz();
    // The side axis follows from up and forward, so turning round mirrors the shapes. With up (0,
    // 1, 0) and forward (0, 0, 1), side is (1, 0, 0) and an offset x of 5 lands at +5; with
    // forward (0, 0, -1) it lands at -5.
    const Vector3 side = up.Cross(forward);
    for (std::size_t i = 0; i < m_shapes.size() && i < basis.size(); ++i) {
        const ShapeOffset& offset = basis[i];
        const Vector3 at = m_position.Xyz() + side * offset.x + up * offset.y + forward * offset.z;
        m_shapes[i]->SetPosition(Vector4(at.x, at.y, at.z, m_position.w));
    }
}

// ---- Animation ------------------------------------------------------------

const char* Frog::CurrentClipName() const {
    MeshRenderable* mesh = GetMeshRenderable();
    // An empty text instead of null, because callers build a std::string from the result, which
    // null does not allow.
    if (mesh == nullptr || mesh->m_currentClip == nullptr) return "";
    return mesh->m_currentClip->m_name.c_str();
}

// Plays the clip once and freezes it shortly before its end; a clip shorter than kHoldBeforeEnd is
// held at time 0. The start time is written after PlayAnimation, which is itself given 0. The hold
// stays on until the idle step in UpdateGroundModes clears it.
void Frog::PlayHeld(const char* clip, float startTime) {
    MeshRenderable* mesh = GetMeshRenderable();
    if (mesh == nullptr) return;
    mesh->PlayAnimation(clip, 0.0f);
    if (mesh->m_currentClip == nullptr) return;
    if (startTime > 0.0f) mesh->m_time = startTime;
    mesh->m_holdAtEnd = true;
    mesh->m_holdTime = std::max(0.0f, mesh->m_currentClip->m_duration - kHoldBeforeEnd);
}

// ---- Update ---------------------------------------------------------------

void Frog::Update(float) {
    if (HasFlag(ObjectFlags::Active)) {
        // 2. Inside a pod the frog is pulled toward the pod by its entrance
        // force and does nothing else; the physics step carries it in.
        if (m_inPod) {
            if (ZepaPod* pod = m_pod.Get()) {
                const Vector3 toPod = (pod->m_position.Xyz() - m_position.Xyz()).Normalized();
                AddForce(toPod.x * m_zepapodEntrnanceSpeed, toPod.y * m_zepapodEntrnanceSpeed,
                         toPod.z * m_zepapodEntrnanceSpeed);
            }
            return;
        }
        // 3, 4. The wall cling holds the frog still until the wall jump.
        if (m_wallJump && m_wallJumpWaiting) {
            // While the timer runs the velocity is zeroed with every update, so gravity cannot
            // build up speed on the wall. The waiting flag is tested again below, which lets the
            // update that starts the jump carry on with input and movement.
            if (Expired(m_wallJumpTimer)) {
                m_wallJumpWaiting = false;
                Jump();
                PlayHeld("frog_jump");
            } else {
                AlignToGround();
                m_velocity = Vector3();
            }
        }
        if (m_wallJumpWaiting) return;
        if (!m_rightTriggerHeld) m_waitTriggerRelease = false;
        ProcessInput();
        // 7. Letting go of the trigger lets go of the pole (and of a swing).
        Rope* tongue = m_tongue.Get();
        if (m_attachedToPole && tongue != nullptr && tongue->LinkCount() > 0 && !m_rightTriggerHeld) {
            StartTongueRetract();
        }
        UpdateTongueTrigger();
        UpdateCommon();

        if (Mass* tip = m_tongueTip.Get()) {
            tip->SetCulled(false);
            // An idle tip rides along at the frog's centre, so the next flick starts from where
            // the frog is now.
            if (IsTongueIdle()) tip->SetPosition(m_position.x, m_position.y, m_position.z, m_position.w);
        }
        // 11. The motion of the mode.
        if (m_swinging) {
            UpdateSwing();
        } else if (m_ridingGear) {
            UpdateGearRelease();
        } else if (m_falling || m_tumbling) {
            ApplyAirControl();
        } else if (m_inCannon) {
            UpdateCannon();
        }
        // 12, 13. The flying tongue, then the retracting one.
        UpdateTongueTargets();
        UpdateTongueRetraction();

        // 14. Attached: the body follows the swing or the gear.
        const bool attached = m_attachedToPole;
        // The flag was copied so that this step and the ground step below go by one answer, even
        // if following the swing or gear clears it in between.
        if (attached) {
            if (m_swinging) {
                FollowSwingBody();
            } else if (m_ridingGear) {
                UpdateGearRide();
            }
        }

        // 15, 16. Not attached: orientation, then the ground and jump phases.
        if (!attached && !UpdateGroundModes()) return;

        // 17, 18. The mouth and the shapes follow the body.
        if (!m_turning) m_mouthOffset = MouthInWorld();
        // Basis 0 belongs to the idle pose and basis 1 to every other clip, and also to having no
        // clip. The mouth offset above is worked out before this switch.
        SwitchBasis(std::string(CurrentClipName()) == "frog_idle" ? 0 : 1);
        PlaceShapes();

        // 19. The land underfoot.
        FollowLand();
    }
    // 20. The pieces lie on the rope's links, also for an inactive frog.
    if (Rope* rope = m_tongue.Get()) {
        if (rope->LinkCount() > 0 || m_tongueRetracting) PlaceTongueSegments();
    }
    ApplyTuning();
}

bool Frog::UpdateGroundModes() {
    // 15. Orientation.
    if (m_turning && m_falling) {
        // A fall takes precedence over a turn begun on the ground, so this is the same step as for
        // falling alone. Only the first matching branch runs in an update.
        UpdateFallingTurn();
    } else if (m_turning && !m_tumbling) {
        if (m_facingRight) {
            TurnRightStep();
        } else {
            TurnLeftStep();
        }
    } else if (m_falling) {
        UpdateFallingTurn();
    } else if (m_movingToLaunchPole) {
        MoveToLaunchPole();
    } else if (m_tumbling) {
        UpdateTumble();
    } else if (m_jumping || m_jumpReleased) {
        UpdateJumpTurn();
    } else if (m_inCannon) {
        RideCannon();
    } else if (m_inSolidContact != 0) {
        AlignToGround();
    }

    // 16. Ground and jump phases.
    if (IsTongueIdle() && m_falling && !m_movingToLaunchPole) m_currentPole.Reset();
    if (!m_jumping && !m_jumpReleased && !m_falling && !m_movingToLaunchPole && m_touched != 0 &&
        !IsEditorOn()) {
        if (!m_solidContacts.empty() && m_solidContacts.front()->m_owner != nullptr &&
            m_solidContacts.front()->m_owner->GetType() == ObjectType::Land) {
            // Standing on land, the frog takes over the land's velocity, which carries it along
            // with moving ground and stops it on ground at rest. Only the first contact is looked
            // at.
            m_velocity = m_solidContacts.front()->m_owner->m_velocity;
        }
        // Started only when another clip is current; otherwise the idle clip would begin again
        // from 0 with every update and never play through.
        if (std::string(CurrentClipName()) != "frog_idle") {
            if (MeshRenderable* mesh = GetMeshRenderable()) {
                mesh->PlayAnimation("frog_idle", 0.0f);
                mesh->m_holdAtEnd = false;
                if (mesh->m_currentClip != nullptr) mesh->m_currentClip->m_loop = true;
            }
        }
    }
    if (IsJumping()) {
        if (m_wallJumpWaiting) {
            // The only false result; it makes Update stop there, before the shapes are placed.
            return false;
        } else {
            ApplyAirControl();
            // The timer must have run out first, since contact from the take-off may still be
            // reported and would end the jump as it begins.
            if (Expired(m_jumpTimer) && m_touched != 0) {
                m_jumping = m_jumpReleased = m_highJump = m_lunge = m_wallJump = false;
                PlayLandingEffect();
            }
            if (Expired(m_fallTimer) && !m_falling) {
                m_falling = true;
                StartTimer(m_turnTimer, 1);
                float torque = 0.0f;
                if (m_lunge) {
                    // Both cases come to -velocity.x * factor, so the flip goes with the direction
                    // of travel. With a factor of 2, a velocity of 300 gives -600 and one of -300
                    // gives 600.
                    torque = m_velocity.x >= 0.0f ? -std::fabs(m_velocity.x) * m_lungeFlipFactor
                                                  : std::fabs(m_velocity.x) * m_lungeFlipFactor;
                } else if (m_wallJump) {
                    // A flip factor of 0 gives no flip at all.
                    if (m_wallJumpFlipFactor != 0.0f) {
                        // The factor divides, so a larger one gives a weaker flip: force 50 and
                        // factor 5 give 50 * 10 / 5 = 100, with its sign set by m_wallJumpSide.
                        torque = m_wallJumpForce * 10.0f / m_wallJumpFlipFactor * m_wallJumpSide;
                    }
                } else {
                    torque = m_velocity.x >= 0.0f ? m_velocity.y : -m_velocity.y;
                }
                m_torque += torque;
            }
            if (m_highJump) AddForce(0.0f, -m_highJumpGravity, 0.0f);
        }
    }
    if ((m_falling || m_tumbling) && m_touched != 0) {
        m_falling = m_tumbling = m_launchedFromPole = false;
        StartWallJump();
        if (!IsEditorOn()) PlayLandingEffect();
    }
    return true;
}

void Frog::FollowLand() {
    if (m_touched != 0) {
        for (Shape* contact : m_solidContacts) {
            RigidBody* owner = contact->m_owner;
            if (owner == nullptr || owner->GetType() != ObjectType::Land || owner->IsDead()) continue;
            auto* land = static_cast<Land*>(owner);
            Land* old = m_currentLand.Get();
            m_currentLand = land;
            // With several contacts, one on the land already followed is skipped so that a contact
            // on another land can win: standing on A and touching A and B, the frog moves over to
            // B. If all are on A, the segment stays and the walk along the outline below updates
            // it.
            if (old == land && m_solidContacts.size() > 1) {
                m_currentLand = old;
                continue;
            }
            PolygonShape* outline = land->GetPolygon();
            if (outline == nullptr || contact->GetType() != ShapeKind::Line) continue;
            const int index = outline->EdgeIndex(*static_cast<LineShape*>(contact));
            if (index < 0) continue;
            m_currentSegment = index;
            m_slopeAngle = SegmentAngle(*static_cast<LineShape*>(contact));
            break;
        }
    }
    Land* land = m_currentLand.Get();
    LineShape* segment = CurrentSegment();
    if (land == nullptr || segment == nullptr) return;
    const Vector3 e = segment->m_end - segment->m_begin;
    const float length = e.Length();
    const float speed = m_velocity.Length();
    // A resting frog or a segment without length gives no direction to follow.
    if (length <= 0.0f || speed <= 0.0f) return;
    const Vector3 unitE = e * (1.0f / length);
    const Vector3 unitV = m_velocity * (1.0f / speed);
    // The outline is followed only while the frog moves against the segment's face; moving away or
    // along it leaves the index alone.
    if (!(unitV.Dot(segment->m_normal) < 0.0f)) return;
    PolygonShape* outline = land->GetPolygon();
    const int count = static_cast<int>(outline->m_edges.size());
    const Vector3 p = m_position.Xyz();
    int next = m_currentSegment;
    // Measures how far the frog is past either end. On a segment from x = 0 to 100, a frog at 120
    // moves to the next edge, and one at -20 is 120 from the end and moves to the previous. The
    // index wraps round: of 5 edges, 4 is followed by 0, and 0 is preceded by (0 + 5 - 1) % 5 = 4.
    if ((p - segment->m_begin).Dot(unitE) > length) {
        next = (m_currentSegment + 1) % count;
    } else if ((p - segment->m_end).Dot(unitE * -1.0f) > length) {
        next = (m_currentSegment + count - 1) % count;
    }
    if (next == m_currentSegment) return;
    m_currentSegment = next;
    if (m_jumping) {
        if (LineShape* now = CurrentSegment()) m_slopeAngle = SegmentAngle(*now);
    }
}

// Pushes the tuning values out with every update, so an edit in the bar takes effect at once.
// Anything else that sets these properties is overwritten the next time this runs.
void Frog::ApplyTuning() {
    if (!m_tuningApplied) return;
    SetRestitution(m_restitution);
    SetFriction(m_friction);
    if (RigidTriangle* swing = m_swingBody.Get()) swing->SetInverseMass(m_inverseMass);
    if (MeshRenderable* mesh = GetMeshRenderable()) mesh->m_glow = m_bloom;
    auto gravity = MakeMessage<MsgSetGravity>();
    gravity.x = m_gravity.x;
    gravity.y = m_gravity.y;
    Broadcast(gravity);
}

// ---- Tuning bar -----------------------------------------------------------

const std::vector<Frog::TuningLimit>& Frog::TuningLimits() { return CharacterBarLimits(ObjectType::Frog); }

namespace {

// The pointer is the frog that BuildTweakBar registered with the button, so the button must not be
// used after that frog is gone.
void ResetTorquesButton(void* frog) { static_cast<Frog*>(frog)->ResetTorques(); }

}  // namespace

void Frog::BuildTweakBar(TweakBar& bar) {
    CreateTuningBar();
    // The handle is asked for only after CreateTuningBar; without a bar the button is left out.
    if (Bar* handle = bar.GetBar()) bars::AddButton(handle, "ResetTorques", ResetTorquesButton, this, "");
    // The offset's depth is not a tuning value of the frog.
    if (bar.Variables().count("RangeOffsetZ") != 0) bar.RemoveVar("RangeOffsetZ");
}
