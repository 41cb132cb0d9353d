/*
 * Drives a flying character whose velocity, orientation, clip and collision shapes are rebuilt on
 * each update from stick, trigger and contact state. Update is the hub: it deals with pods and
 * portal exits first, then picks walking, tube riding or flying, then one way of turning the body,
 * and last places the shapes for the clip now playing. Fly holds the charge, burst, swirl and
 * combo logic, and shares its state flags with EndGlide, BounceOff and the tube code. The timers
 * are borrowed by message in Init and handed back in OnDestroy, and much of the code copes with a
 * missing timer or mesh. In this plane a direction of z -1 goes with facing right and z +1 with
 * facing left.
 */
#include "characters/Pelican.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Console.h"
#include "engine/FrameTimer.h"
#include "engine/GameEngine.h"
#include "engine/Matrix4.h"
#include "logic/LogicItem.h"
#include "logic/ParticleEffectItem.h"
#include "physics/CircleShape.h"
#include "physics/CurveShape.h"
#include "physics/Shape.h"
#include "platform/BarLayer.h"
#include "rendering/AnimationClip.h"
#include "rendering/MeshRenderable.h"
#include "world/BoosterRing.h"
#include "world/BoosterTube.h"
#include "world/ParticleEffect.h"
#include "world/Portal.h"
#include "world/Wall.h"
#include "world/ZepaPod.h"

namespace {

// Multiplying turns radians into degrees; Fly divides by it to go the other way before calling
// std::sin.
constexpr float kRadiansToDegrees = 57.29577951308f;
constexpr int32_t kKeyQ = 113;
// Must match the number of entries in TimerSlot. Raising it alone would leave null entries at the
// end of that array, and Init dereferences each entry it gets.
constexpr int kTimerCount = 10;
constexpr float kAttackHold = 0.266666f;
constexpr float kHitHold = 1.0f / 30.0f;
// The order matters: a clip's position here is also the index of its shape basis in m_bases, so
// "pelican_attack" at 3 uses basis 3. Adding a clip also means changing the literal 5 in
// BasisOfCurrentClip and EnsureShapes.
constexpr const char* kClips[] = {"pelicancharge", "pelicanchargewalking", "pelicanflyingidle", "pelican_attack",
                                  "pelican_hit"};

// Every acos argument is clamped: rounding can push a dot product of unit
// vectors just past ±1.
float AcosDegrees(float value) { return std::acos(std::clamp(value, -1.0f, 1.0f)) * kRadiansToDegrees; }

// Turns v by an angle in degrees. A zero axis, which a cross product of parallel vectors gives,
// has no direction to normalize, so v comes back unchanged.
Vector3 RotateAbout(const Vector3& v, const Vector3& axis, float degrees) {
    if (axis.LengthSquared() == 0.0f) return v;
    return Matrix4::AxisAngle(axis.Normalized(), degrees).RotateVector(v);
}

// Stores a direction, so w is cleared along with the new x, y and z.
void SetVector(Vector4& target, const Vector3& v) { target = Vector4(v.x, v.y, v.z, 0.0f); }

}  // namespace

Pelican::Pelican(GameEngine& engine) : Character(engine) {
    m_type = ObjectType::Pelican;
    m_name = "Pelican";
    // The bar's file is the character's tuning file, Data/Pelican.xml.
    m_tweakBar.SetBar(nullptr, "Pelican");
}

Pelican::~Pelican() = default;

// Returns the address of the member, not the timer, so Init can fill the slot and OnDestroy can
// clear it. The index is not checked; callers keep it within 0 to kTimerCount - 1.
FrameTimer** Pelican::TimerSlot(int index) {
    FrameTimer** slots[kTimerCount] = {&m_levitationTimer, &m_loopTimer,     &m_dizzyTimer,    &m_ringBoostTimer,
                                       &m_spareTimer,      &m_comboTimer,    &m_releasedTimer, &m_glideEndTimer,
                                       &m_upsideDownTimer, &m_impactTimer};
    return slots[index];
}

void Pelican::Init() {
    InitCommon();
    // Only empty slots ask for a timer, so running Init again does not borrow a second one for a
    // slot already filled. The answer comes back in the message itself, and a slot that stays null
    // is logged and tolerated by the null checks elsewhere.
    for (int i = 0; i < kTimerCount; ++i) {
        FrameTimer** slot = TimerSlot(i);
        if (*slot != nullptr) continue;
        auto create = MakeMessage<MsgCreateTimer>();
        Broadcast(create);
        *slot = create.timer;
        if (*slot == nullptr) ConsoleLine("Pelican", "timer %d could not be borrowed", i);
    }
    BuildTweakBar(m_tweakBar);
    PlaceTuningBar();
    m_laneOffset = kLaneOffset;
    m_tuningApplied = true;
    SetMesh("Pelican");
    // The shape file is looked up by the mesh's art name, so SetMesh has to run first.
    // EnsureShapes then fills in only if the broadcast left the list empty, and SwitchBasis comes
    // after both because it needs the bases they provide.
    if (m_shapes.empty()) {
        auto read = MakeMessage<MsgReadShape>();
        read.body = this;
        if (MeshRenderable* mesh = GetMeshRenderable()) read.folder = mesh->GetArtName().c_str();
        Broadcast(read);
    }
    EnsureShapes();
    SwitchBasis(0);
    ApplySavedSkins();
    if (MeshRenderable* mesh = GetMeshRenderable()) {
        mesh->PlayAnimation("pelicanflyingidle", 0.0f);
        mesh->m_loopStart = 1.0f / 6.0f;
    }
    AddSound("PelicanGlide");
    AddSound("PelicanBurstAttack");
    AddSound("PelicanWallBounce");
}

void Pelican::EnsureShapes() {
    // A pelican drawn without its shape file still needs a body: one circle
    // for the body, the three front probes, and a ground probe below.
    if (!m_shapes.empty()) return;
    // Offsets and radii are parallel arrays: entry 3 is a circle of radius 45 centred on the body,
    // entry 7 one of radius 14. The first three entries are the ones FrontTouching reads.
    const ShapeOffset offsets[kShapeCount] = {{0, 55, 0, 0},  {0, 50, 20, 0},  {0, 50, -20, 0}, {0, 0, 0, 0},
                                              {0, -30, 0, 0}, {0, 30, 0, 0},   {0, 0, 25, 0},   {0, 0, -45, 0}};
    const float radii[kShapeCount] = {12, 12, 12, 45, 20, 20, 20, 14};
    for (int i = 0; i < kShapeCount; ++i) {
        auto* circle = dynamic_cast<CircleShape*>(AddShape(ShapeKind::Circle));
        if (circle == nullptr) break;
        circle->m_radius = radii[i];
        circle->SetPosition(Vector4(m_position.x + offsets[i].x, m_position.y + offsets[i].y, kPlaneZ, 0.0f));
    }
    // One copy of the same basis per clip in kClips, so any index from BasisOfCurrentClip is valid
    // and the fallback body keeps its layout whichever clip plays.
    if (m_bases.empty()) {
        ShapeBasis basis(offsets, offsets + kShapeCount);
        for (int i = 0; i < 5; ++i) m_bases.push_back(basis);
    }
}

void Pelican::Start() {
    Object::Start();
    m_scale = Vector3(1.3f, 1.3f, 1.3f);
    m_direction = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
    // The camera switch takes the character kind (1), not the camera type.
    auto camera = MakeMessage<MsgSetCharacterCamera>();
    camera.target = &m_cameraAnchor;
    camera.kind = ObjectType::Pelican;
    Broadcast(camera);
    SetRestitution(m_restitution);
    SetFriction(m_friction);
    auto gravity = MakeMessage<MsgRemoveGravity>();
    gravity.body = this;
    Broadcast(gravity);
    m_boostFactor = 1.0f;
    m_burstSpeed = 0.0f;
    m_burstAngle = 0.0f;
    // The undisturbed damping is kept here because Release scales m_damping down later; Reset and
    // the combo code restore from this copy.
    m_savedDamping = m_damping;
    if (m_levitationTimer != nullptr) {
        m_levitationTimer->StartMilliseconds(SDL_GetTicks());
        m_levitationTimer->m_millisecondLimit = m_levitationDelta;
    }
    // Update compares against this copy and restarts the levitation timer only when the tuned
    // value has changed.
    m_keptLevitationDelta = m_levitationDelta;
    ComputeBoundingRadius();
}

// Returns the pelican to an upright, right-facing idle without touching its position. The flags
// must be cleared together: a leftover m_isHit, m_ridingTube or m_teleported would steer the next
// Update into a branch whose other state is already gone.
void Pelican::Reset() {
    m_velocity = Vector3();
    ClearAccumulators();
    m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    m_direction = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
    if (MeshRenderable* mesh = GetMeshRenderable()) mesh->PlayAnimation("pelicanflyingidle", 0.0f);
    // The glide sound loops until a glide end stops it; Reset clears the
    // charge that would, so it stops the sound itself, always.
    StopSound("PelicanGlide", false);
    m_damping = m_savedDamping;
    m_boostFactor = 1.0f;
    for (uint8_t* flag : {&m_glideEnded, &m_isCharging, &m_isHit, &m_isWalking, &m_looping, &m_chargeRequested,
                          &m_isUprighting, &m_isBoosting, &m_isSwirling, &m_swirlInverted, &m_isReleased,
                          &m_leavingPod, &m_isBursting, &m_burstEnding, &m_ridingTube, &m_tubeEntryHold,
                          &m_tubeStickLatch, &m_teleported}) {
        *flag = 0;
    }
    m_inPod = false;
    // With m_looping cleared, the timer that counts the half loop has nothing left to end, so it
    // is stopped too.
    if (m_loopTimer != nullptr) m_loopTimer->Stop();
    m_facingRight = 1;
    // A trigger still held from before the reset must not fire an attack, so Update ignores flight
    // input until it sees the trigger up.
    m_awaitTriggerRelease = 1;
}

void Pelican::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgKeyDown:
            if (As<MsgKeyDown>(message).key == kKeyQ) SaveTuning();
            break;
        // The message doubles as the reply: the sender reads the charging flag from its value
        // field after the call.
        case MsgGetPelicanFlag:
            As<MsgGetPelicanFlag>(message).value = m_isCharging;
            break;
        case MsgSetDebugDraw:
            m_debugDraw = As<MsgSetDebugDraw>(message).on != 0;
            break;
        default:
            break;
    }
}

void Pelican::DebugDraw(Graphics& graphics) {
    DrawShapes(graphics);
    DrawBoundingCircle(graphics, Vector4(1.0f, 0.0f, 0.0f, 0.75f));
    DrawVelocity(graphics, Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    DrawRange(graphics);
}

// Hands each borrowed timer back by message before the base class tears down. Clearing the slot
// means a second call has nothing to return.
void Pelican::OnDestroy() {
    for (int i = 0; i < kTimerCount; ++i) {
        FrameTimer** slot = TimerSlot(i);
        if (*slot == nullptr) continue;
        auto destroy = MakeMessage<MsgDestroyTimer>();
        destroy.timer = *slot;
        Broadcast(destroy);
        *slot = nullptr;
    }
    Character::OnDestroy();
}

void Pelican::SetVisible(bool visible) {
    Model::SetVisible(visible);
    ShowTuningBar(visible);
}

// The collision state and the Active flag are changed together, so an inactive pelican is also
// announced as not collidable.
void Pelican::SetActive(bool active) {
    auto collidable = MakeMessage<MsgSetCollidable>();
    collidable.body = this;
    collidable.on = active ? 1 : 0;
    Broadcast(collidable);
    SetFlag(ObjectFlags::Active, active);
}

void Pelican::ProcessInput() {
    const Vector3 stick = GetMoveInput();
    // A stick pushed clearly against the motion drops the old velocity instead of braking through
    // it. With a full push, -0.5 means more than 120 degrees away from the current heading.
    if (stick.Dot(m_velocity.Normalized()) < -0.5f) m_velocity = Vector3();
    m_force += stick * (m_speed * 3.5f);
}

// While a release has m_damping reduced, this pairs the field with its undisturbed value, so the
// temporary one can be told apart from the tuned one.
void Pelican::HeldTuning(std::vector<HeldValue>& held) {
    Character::HeldTuning(held);
    // A release cuts the body's damping until the combo window ends.
    if (m_isReleased) held.push_back({&m_damping, m_savedDamping});
}

void Pelican::BuildTweakBar(TweakBar&) {
    CreateTuningBar();
    Bar* bar = m_tweakBar.GetBar();
    if (bar == nullptr) return;
    // The limits a tuner may move each value within.
    struct Limit {
        const char* key;
        const char* min;
        const char* max;
        const char* step;
    };
    const Limit limits[] = {
        {"Speed", "1", "10", "0.1"},          {"Mass", "0", "500", nullptr},
        {"Damping", "0", "1", "0.01"},        {"Restitution", "0", "1", "0.01"},
        {"Friction", "0", "1", "0.01"},       {"ChargeSpeed", "1", nullptr, nullptr},
        {"OrientationSpeed", "0", "10", nullptr}, {"SteerForce", "1", nullptr, nullptr},
        {"LevitationForce", "1", nullptr, "0.1"}, {"LevitationDelta", "100", "2000", nullptr},
        {"DizzyDuration", "0", nullptr, nullptr}, {"BoostIncrement", "0", nullptr, "0.1"},
        {"BoostMax", "1", nullptr, "0.1"},    {"BoostTimer", "1", nullptr, nullptr},
        {"BoostDeceleration", "0", nullptr, "0.01"}, {"CameraSlowDown", "0", nullptr, "0.01"},
        {"ChargeRotation", "1", nullptr, nullptr}, {"WalkRotation", "1", nullptr, nullptr},
        {"WalkHeuristic", "0", nullptr, "0.01"}, {"ZepapodChargeTime", "0", nullptr, nullptr},
        {"SwirlRotateSpeed", "0", nullptr, nullptr}, {"SwirlForce", "0", nullptr, nullptr},
        {"SwirlDecelaration", "0", nullptr, "0.01"}, {"SwirlMinRotateSpeed", "0", nullptr, "0.01"},
        {"ComboTime", "0", nullptr, nullptr}, {"SwirlSmoothFactor", "0", nullptr, "0.01"},
        {"ReleasedTime", "0", nullptr, nullptr}, {"RangeWidth", "0", nullptr, nullptr},
        {"RangeHeight", "0", nullptr, nullptr}, {"EnterZepapodSpeed", "0", nullptr, nullptr},
        {"RollTime", "0", nullptr, nullptr},  {"TurboForce", "0", nullptr, nullptr},
        {"TurboJerk", "0", nullptr, "0.1"},   {"TurboSteerForce", "0", nullptr, nullptr},
        {"Bloom", "0", nullptr, "0.05"},      {"ImpactInterval", "0", nullptr, nullptr},
        {"ImpactCount", "0", nullptr, nullptr}, {"BoosterTubeZoom", "0", nullptr, nullptr},
        {"BoosterTubeFrontOffset", "0", nullptr, nullptr},
    };
    for (const Limit& limit : limits) {
        if (limit.min != nullptr) bars::SetParam(bar, limit.key, "min", limit.min);
        if (limit.max != nullptr) bars::SetParam(bar, limit.key, "max", limit.max);
        if (limit.step != nullptr) bars::SetParam(bar, limit.key, "step", limit.step);
    }
}

void Pelican::Die(int milliseconds) {
    Character::Die(milliseconds);
    ParticleEffect* explosion = m_explosionObject.Get();
    if (explosion == nullptr) return;
    // One effect object serves both bursts: it is moved, fired, then moved again for the second
    // point. Nothing is emitted if it carries no explosion item.
    auto emit = [&](const Vector3& at) {
        explosion->SetPosition(at.x, at.y, at.z, 0.0f);
        if (auto* item = dynamic_cast<ParticleEffectItem*>(explosion->FindItem(LogicItemType::ExplosionEffect))) {
            item->Emit();
        }
    };
    emit(m_position.Xyz());
    emit(ShapePosition(0));
}

// Places the pelican half the portal's width out from its centre, on the side PortalSide picks,
// and sends it outward. Its speed is kept but raised to at least 200, so a slow entry still clears
// the exit: 50 becomes 200, while 600 stays 600.
void Pelican::TeleportThroughPortal(Object* exit) {
    if (exit == nullptr) return;
    const float side = PortalSide(exit);
    const Vector3 exitUp = exit->m_up.Xyz();
    const Vector3 out = Side(exitUp) * side;
    const float width = exit->GetWidth();
    const Vector3 at = exit->m_position.Xyz() + out * (width / 2.0f);
    SetPosition(at.x, at.y, at.z, 0.0f);
    const float speed = std::max(GetSpeed(), 200.0f);
    m_velocity = out * speed;
    m_up = exit->m_up;
    m_up.w = 0.0f;
    const bool right = exitUp.y * side > 0.0f;
    m_direction = Vector4(0.0f, 0.0f, right ? -1.0f : 1.0f, 0.0f);
    m_facingRight = right ? 1 : 0;
    m_exitPortal = exit;
    // Starts the count that makes Update hold the outward velocity for five updates before normal
    // control returns.
    m_teleportFrames = 0;
    m_teleported = 1;
}

// Extrapolates with x + vt + at²/2, taking a frame as 0.016 seconds and the acceleration from the
// force gathered so far. Ten frames give t = 0.16, so a velocity of 100 adds 16 units. Only x and
// y are written; the caller's z is left as it was.
void Pelican::PredictPosition(Vector3& out, unsigned int frames) {
    const float t = static_cast<float>(frames) * 0.016f;
    out.x = m_position.x + m_velocity.x * t + 0.5f * m_force.x * m_inverseMass * t * t;
    out.y = m_position.y + m_velocity.y * t + 0.5f * m_force.y * m_inverseMass * t * t;
}

void Pelican::SetTarget(Object* target, float x, float y, float z) {
    if (target != nullptr) {
        m_targetObject = target;
        m_targetDirection = Vector3(x, y, z);
    } else {
        // A null target clears the direction but keeps the old object. SwirlAttack therefore tests
        // the direction as well as the object before it treats a target as found.
        m_targetDirection = Vector3();
    }
}

// Opens the combo window, and only for a pelican that is bursting or swirling. Calling it again
// while the window is open restarts the count without reducing the damping a second time.
void Pelican::Release() {
    if (!m_isBursting && !m_isSwirling) return;
    // A second enemy defeated while the window is open keeps the damping
    // saved by the first: saving the reduced one would keep it for good.
    if (!m_isReleased) {
        m_savedDamping = m_damping;
        m_damping *= 0.15f;
    }
    m_isReleased = 1;
    // The tuned time is clamped at 0 because a negative value cast to unsigned would become an
    // enormous limit.
    if (m_comboTimer != nullptr) m_comboTimer->StartCountToLimit(static_cast<unsigned int>(std::max(0, m_comboTime)));
}

void Pelican::EnterPod(bool entering, ZepaPod* pod) {
    Character::EnterPod(entering, pod);
    if (pod == nullptr) return;
    if (entering) {
        m_velocity *= 0.4f;
        // EndGlide starts a half loop if the pelican is tilted past level, so the loop timer and
        // m_looping are cleared after it. EndSwirl may change the facing, which is why the facing
        // towards the pod is set later still.
        EndGlide();
        EndSwirl();
        if (m_loopTimer != nullptr) m_loopTimer->Stop();
        m_looping = 0;
        m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
        const bool right = pod->m_position.x > m_position.x;
        m_direction = Vector4(0.0f, 0.0f, right ? -1.0f : 1.0f, 0.0f);
        m_facingRight = right ? 1 : 0;
        PlayStateAnimation();
    } else {
        // Update pushes the pelican out along the pod's side until this flag drops, and the facing
        // follows whether the pod stands upright or upside down.
        m_leavingPod = 1;
        const bool right = pod->m_up.y > 0.0f;
        m_direction = Vector4(0.0f, 0.0f, right ? -1.0f : 1.0f, 0.0f);
        m_facingRight = right ? 1 : 0;
    }
}

// ---- Update ---------------------------------------------------------------------

Vector3 Pelican::Forward() const {
    return m_facingRight ? Vector3(m_up.y, -m_up.x, m_up.z) : Vector3(-m_up.y, m_up.x, 0.0f);
}

void Pelican::Update(float) {
    const Vector3 stick = GetMoveInput();
    const bool input = HasInput(stick);

    // Pod handling returns before UpdateCommon and everything after it, so inside or leaving a pod
    // only these forces are added here. Stick input is remembered as a charge request, which lets
    // Fly launch at once if the stick is still held when control returns.
    if (ZepaPod* pod = m_pod.Get()) {
        if (m_inPod && !m_leavingPod) {
            const Vector3 toPod = (pod->m_position.Xyz() - m_position.Xyz()).Normalized();
            m_force += toPod * m_enterZepapodSpeed;
            if (input) m_chargeRequested = 1;
            return;
        }
        if (m_leavingPod) {
            const float distance = pod->m_position.Xyz().DistanceTo(m_position.Xyz());
            // The exit push ends once the pelican is farther away than the entrance offset's
            // length plus the entrance radius: with an offset of length 80 and a radius of 30,
            // beyond 110.
            if (distance > pod->m_entranceOffset.Length() + pod->m_entranceRadius) m_leavingPod = 0;
            m_force += Side(pod->m_up.Xyz()) * m_enterZepapodSpeed;
            if (input) m_chargeRequested = 1;
            return;
        }
    }

    UpdateCommon();

    if (m_teleported) {
        // Frames 0 to 4 rewrite the velocity along the exit's side at the current speed and
        // return, so steering and contacts cannot bend the path straight after the exit. The sixth
        // update clears the flag and carries on.
        if (m_teleportFrames >= 5) {
            m_teleported = 0;
        } else {
            ++m_teleportFrames;
            const float speed = GetSpeed();
            if (Object* exit = m_exitPortal.Get()) m_velocity = Side(exit->m_up.Xyz()) * (PortalSide(exit) * speed);
            return;
        }
    }

    if (!m_rightTriggerHeld && m_awaitTriggerRelease) m_awaitTriggerRelease = 0;
    // Pulls the body back to the shared plane each time, so drift in z cannot build up.
    SetPosition(m_position.x, m_position.y, kPlaneZ, 0.0f);

    if (!m_awaitTriggerRelease) {
        if (input && !m_ridingTube && !m_isHit) m_isCharging = 1;
        // A request left by a pod or a hit lapses if the stick is let go before Fly can use it.
        if (!input) m_chargeRequested = 0;
        if (m_isHit) {
            MeshRenderable* mesh = GetMeshRenderable();
            // The hit clip only runs while the pelican is drawn: out of view,
            // or without its clips, the daze ends when its frames have run out.
            const bool clipDone = mesh != nullptr && mesh->m_currentClip != nullptr && mesh->m_finished;
            const bool dazeOver = m_dizzyTimer == nullptr || m_dizzyTimer->StopAtLimit() || m_dizzyTimer->IsIdle();
            const bool finished = clipDone || dazeOver;
            if (finished) {
                if (mesh != nullptr) mesh->PlayAnimation("pelicanflyingidle", 0.0f);
                m_isHit = 0;
                if (input) {
                    m_chargeRequested = 1;
                    m_isCharging = 1;
                }
            }
        }
        if (!m_isHit) {
            // Walk runs first because it points the velocity along the ground; Fly then keeps that
            // direction and only sets the speed. Walk can also clear m_isWalking, which changes
            // the turning branch chosen below.
            if (m_isWalking) Walk();
            if (m_ridingTube) {
                RideTube();
            } else if (m_isCharging) {
                Fly();
            }
        }
    }

    Levitate();

    // One kind of turning runs per update: to the ground normal while walking, to the velocity in
    // flight or a tube, otherwise back to upright. A hit pelican rights itself only if EndGlide
    // asked for it.
    if (m_isWalking) {
        AlignToGround();
    } else if (m_isCharging || m_ridingTube) {
        PitchToVelocity();
    } else if (m_isUprighting || !m_isHit) {
        Upright();
    }

    // Landing needs stick input as well as a ground contact, so an idle pelican touching the
    // ground does not start walking. The side is picked from the present facing against the
    // contact normal, and Walk uses it to choose which way along the ground to go.
    if (!m_isWalking && !m_isHit && GroundProbeTouching() && input) {
        m_isWalking = 1;
        PlayWalkAnimation();
        EmitImpact();
        if (m_impactTimer != nullptr) m_impactTimer->Start(static_cast<unsigned int>(std::max(0, m_impactInterval)));
        const Vector3 n = m_contactNormal;
        m_walkSide = m_up.Xyz().Cross(m_direction.Xyz()).Dot(Side(n)) < 0.0f ? 1 : 0;
    }

    // The idle clip after a glide waits for a half loop to finish, since switching in the middle
    // would show it upside down. A hit does not wait.
    if (m_glideEnded && (!m_looping || m_isHit)) {
        PlayStateAnimation();
        m_glideEnded = 0;
    }

    // An unknown clip gives -1 and keeps the previous basis. The shapes are placed after all
    // movement and turning so that they match the final pose.
    const int basis = BasisOfCurrentClip();
    if (basis >= 0) SwitchBasis(basis);
    PlaceShapes();

    if (m_tuningApplied) {
        SetRestitution(m_restitution);
        SetFriction(m_friction);
        if (MeshRenderable* mesh = GetMeshRenderable()) mesh->m_glow = m_bloom;
        // Restarting only on a change matters: a restart on each update would keep the elapsed
        // time near zero and the bobbing would never switch direction.
        if (m_levitationDelta != m_keptLevitationDelta) {
            if (m_levitationTimer != nullptr) {
                m_levitationTimer->StartMilliseconds(SDL_GetTicks());
                m_levitationTimer->m_millisecondLimit = m_levitationDelta;
            }
            m_keptLevitationDelta = m_levitationDelta;
        }
    }
    m_previousStickHadInput = input;
}

// Rotates each basis offset into the body's frame, built from its up vector and reversed
// direction, then adds the position. The z result is replaced by the plane's value, and the loop
// stops at the shorter list when shapes and basis differ in size.
void Pelican::PlaceShapes() {
    if (m_currentBasis < 0 || static_cast<std::size_t>(m_currentBasis) >= m_bases.size()) return;
    const ShapeBasis& basis = m_bases[static_cast<std::size_t>(m_currentBasis)];
    const Vector3 up = m_up.Xyz();
    const Vector3 back = -m_direction.Xyz();
    const Matrix4 r = Matrix4::FromAxes(up, back);
    for (std::size_t i = 0; i < m_shapes.size() && i < basis.size(); ++i) {
        const Vector3 offset = r.RotateVector(Vector3(basis[i].x, basis[i].y, basis[i].z));
        m_shapes[i]->SetPosition(Vector4(m_position.x + offset.x, m_position.y + offset.y, kPlaneZ, 0.0f));
    }
}

// Returns an empty string instead of null, so callers can build a std::string from it directly.
// The text belongs to the clip and should not be kept.
const char* Pelican::CurrentClipName() const {
    const MeshRenderable* mesh = GetMeshRenderable();
    if (mesh == nullptr || mesh->m_currentClip == nullptr) return "";
    return mesh->m_currentClip->m_name.c_str();
}

int Pelican::BasisOfCurrentClip() const {
    const std::string name = CurrentClipName();
    for (int i = 0; i < 5; ++i) {
        if (name == kClips[i]) return i;
    }
    return -1;
}

void Pelican::PlayOnceHeld(const char* clip, float blend, float holdBeforeEnd) {
    MeshRenderable* mesh = GetMeshRenderable();
    if (mesh == nullptr) return;
    mesh->PlayAnimation(clip, blend);
    mesh->m_holdAtEnd = true;
    mesh->m_holdTime = holdBeforeEnd;
}

Vector3 Pelican::ShapePosition(int index) const {
    // A shape file with fewer shapes falls back to the body's position.
    if (index < 0 || static_cast<std::size_t>(index) >= m_shapes.size()) return m_position.Xyz();
    return m_shapes[static_cast<std::size_t>(index)]->m_position.Xyz();
}

bool Pelican::GroundProbeTouching() const {
    // A missing probe reads as not touching.
    if (static_cast<std::size_t>(kGroundProbe) >= m_shapes.size()) return false;
    return m_shapes[kGroundProbe]->m_hit != 0;
}

bool Pelican::FrontTouching() const {
    for (std::size_t i = 0; i < 3 && i < m_shapes.size(); ++i) {
        if (m_shapes[i]->m_hit != 0) return true;
    }
    return false;
}

// Adds a vertical force that changes sign each time the interval has passed, which makes the
// pelican bob. With an interval of 500 it pushes one way for just over 500 milliseconds, then the
// other. Charging suspends it.
void Pelican::Levitate() {
    if (m_isCharging) return;
    if (m_levitationTimer != nullptr &&
        m_levitationTimer->m_elapsed > static_cast<unsigned int>(std::max(0, m_levitationDelta))) {
        ++m_levitationTimer->m_counter;
        m_levitationTimer->StartMilliseconds(SDL_GetTicks());
        m_levitationTimer->m_millisecondLimit = m_levitationDelta;
        m_levitationSide = -m_levitationSide;
    }
    m_force.y += m_levitationSide * m_levitationForce;
}

void Pelican::Fly() {
    const Vector3 stick = GetMoveInput();
    const bool input = HasInput(stick);

    // 1. Charge start.
    const bool glideIdle = m_glideEndTimer == nullptr || m_glideEndTimer->IsIdle();
    // A fresh push starts a charge only while the glide-end timer is idle, so letting go of the
    // stick briefly and pushing again continues the glide instead of relaunching it. A stored
    // request skips that test.
    if ((m_leftStickPressed && glideIdle) || m_chargeRequested) {
        m_direction = Vector4(0.0f, 0.0f, m_facingRight ? -1.0f : 1.0f, 0.0f);
        if (m_looping) m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
        m_velocity = Forward() * (m_boostFactor * m_chargeSpeed);
        PlayChargeAnimation();
        m_chargeRequested = 0;
        m_glideEnded = 0;
        m_isUprighting = 0;
    }

    // 2. Trigger.
    if (!m_rightTriggerHeld) {
        if (m_isBursting && !m_burstEnding) {
            m_burstEnding = 1;
            // Mirrors the angle about 90 degrees so the burst fades from its current strength: 30
            // becomes 150, and the sine of both is 0.5. m_burstEnding stops the next update from
            // mirroring it back.
            m_burstAngle = 180.0f - m_burstAngle;
        }
    } else if (!m_isSwirling) {
        // A new press tries for a target first. If SwirlAttack finds none, m_isSwirling stays
        // clear and the held trigger becomes a burst instead.
        if (!m_isReleased && m_rightTriggerPressed) {
            PlayOnceHeld("pelican_attack", 0.5f, kAttackHold);
            SwirlAttack();
            if (m_isSwirling) {
                if (m_looping) {
                    m_looping = 0;
                    m_glideEnded = 0;
                    m_isUprighting = 0;
                }
                if (!m_inMenu) PlaySound("PelicanBurstAttack");
            }
        }
        if (!m_isSwirling && !m_isReleased && !m_isBursting) m_isBursting = 1;
    }

    // 3. Flight.
    if (m_isSwirling) {
        UpdateSwirl();
    } else if (!m_isReleased) {
        if (!m_rightTriggerHeld && std::string(CurrentClipName()) == "pelican_attack") PlayChargeAnimation();
        if (input) m_force += stick * (m_isBursting ? m_turboSteerForce : m_steerForce);
        // After a tube the speed is not forced, so the pelican coasts on its ride speed until it
        // falls below the charge speed. Normal speed control begins on the following update.
        if (m_leftBoosterTube) {
            if (GetSpeed() < m_chargeSpeed) m_leftBoosterTube = 0;
        } else {
            if (m_boostDecaying) {
                // Fades a ring boost by a quarter per update until it would pass below 1, then
                // ends it: 2.0 goes to 1.5, 1.125, and then 0.84, which is set to 1.0.
                m_boostFactor *= 0.75f;
                if (m_boostFactor < 1.0f) {
                    m_boostFactor = 1.0f;
                    m_boostDecaying = 0;
                    m_isBoosting = 0;
                }
            }
            float speed = m_boostFactor * m_chargeSpeed;
            if (m_isBursting) {
                // The burst speed follows a half sine: it climbs from 0, rests between 85 and 90
                // degrees while the trigger is held, and after the release runs on to 180, where
                // the burst ends. At 85 degrees it is about 99.6 percent of m_turboForce.
                m_burstSpeed = std::sin(m_burstAngle / kRadiansToDegrees) * m_turboForce;
                speed += m_burstSpeed;
                if (m_burstAngle >= 180.0f) {
                    m_isBursting = 0;
                    m_burstEnding = 0;
                    m_burstSpeed = 0.0f;
                    m_burstAngle = 0.0f;
                } else if (!(m_burstAngle >= 85.0f && m_burstAngle <= 90.0f)) {
                    const float next = m_burstAngle + m_turboJerk;
                    // A step that would jump over the plateau stops on it.
                    m_burstAngle = (m_burstAngle < 85.0f && next > 90.0f) ? 85.0f : next;
                }
            }
            // Only the direction of the velocity survives here. The steering force can bend the
            // path, but the speed comes from the boost, charge and burst values.
            m_velocity = m_velocity.Normalized() * speed;
        }
        m_turnFrames = 20;
        if (m_upsideDownTimer != nullptr) {
            // Flying upside down starts a countdown of m_rollTime, and when it expires a half loop
            // brings the pelican upright. Expiry is tested first, because the branch below needs
            // an idle timer and would otherwise have no say in it.
            if (m_upsideDownTimer->HasExpired()) {
                StartTurn();
                m_upsideDownTimer->Stop();
            } else if (!m_looping && m_upsideDownTimer->IsIdle() && std::fabs(m_up.y + 1.0f) <= 0.01f &&
                       !m_isWalking) {
                m_upsideDownTimer->Start(static_cast<unsigned int>(std::max(0, m_rollTime)));
            }
        }
        // A hit flag with no solid contact listed makes no bounce.
        if (FrontTouching() && !m_solidContacts.empty() && m_solidContacts.front() != nullptr) {
            RigidBody* body = m_solidContacts.front()->m_owner;
            const Vector3 n = m_contactNormal;
            const bool wall = body != nullptr && body->GetType() == ObjectType::Wall;
            // Walls bounce the pelican at any angle. Other bodies do so only when hit nearly
            // head-on, with the normal within about 18 degrees of the flight line; shallower
            // contacts are left for walking.
            if (wall || std::fabs(n.Dot(Vector3(m_up.y, -m_up.x, m_up.z))) > 0.95f) {
                BounceOff(n.x, n.y, n.z);
                if (!m_inMenu) PlaySound("PelicanWallBounce");
                EmitImpact();
                // BounceOff has already ended the glide, so the glide-end timing and combo steps
                // below are skipped for this update.
                return;
            }
        }
        const bool boostRunning = m_isBoosting && m_ringBoostTimer != nullptr && !m_ringBoostTimer->IsIdle();
        if (input || boostRunning) {
            // A ring boost keeps the glide alive without the stick. When its timer runs out, the
            // fade above takes over on later updates.
            if (m_isBoosting && m_ringBoostTimer != nullptr && m_ringBoostTimer->StopAtLimit()) m_boostDecaying = 1;
            return;
        }
        if (m_glideEndTimer != nullptr) {
            // Letting go of the stick first starts a short countdown; the glide ends only if it
            // has expired by a later update without input.
            if (m_glideEndTimer->IsIdle()) {
                m_glideEndTimer->Start(100);
            } else if (m_glideEndTimer->HasExpired()) {
                EndGlide();
                m_glideEndTimer->Stop();
            }
        }
    }

    // 4. Combo window.
    if (m_isReleased) {
        ComboStep();
        const bool comboRunning = m_comboTimer != nullptr && !m_comboTimer->IsIdle();
        const bool releasedIdle = m_releasedTimer == nullptr || m_releasedTimer->IsIdle();
        // Letting go of the trigger during the combo window swaps it for the released window, in
        // which a new press attacks. Once both timers are idle the release is over and the damping
        // is restored.
        if (!m_rightTriggerHeld && comboRunning && releasedIdle) {
            m_comboTimer->Stop();
            if (m_releasedTimer != nullptr) {
                m_releasedTimer->StartCountToLimit(static_cast<unsigned int>(std::max(0, m_releasedTime)));
            }
        } else if ((m_comboTimer == nullptr || m_comboTimer->IsIdle()) && releasedIdle) {
            m_isReleased = 0;
            m_damping = m_savedDamping;
        }
    }
}

// Asks for a target by broadcast and reads the answer from m_targetDirection and m_targetObject.
// The direction is cleared before the broadcast, so an old answer cannot pass for a new one. A
// release widens the search box by 200 on each side.
void Pelican::SwirlAttack() {
    auto lock = MakeMessage<MsgLockOnTarget>();
    const float extra = m_isReleased ? 200.0f : 0.0f;
    lock.halfHeight = m_rangeHeight / 2.0f + extra;
    lock.halfWidth = m_rangeWidth / 2.0f + extra;
    lock.offsetX = m_position.x;
    lock.offsetY = m_position.y;
    lock.offsetZ = m_position.z;
    const Vector3 stick = GetMoveInput();
    lock.directionX = stick.x;
    lock.directionY = stick.y;
    const float side = m_direction.z < 0.0f ? -1.0f : 1.0f;
    lock.centreX = m_position.x + side * m_rangeOffsetX;
    lock.centreY = m_position.y + m_rangeOffsetY;
    lock.centreZ = m_position.z;
    lock.keep = 0;
    m_targetDirection = Vector3();
    Broadcast(lock);
    Object* target = m_targetObject.Get();
    if (m_targetDirection.LengthSquared() == 0.0f || target == nullptr) {
        if (m_isReleased) m_damping = m_savedDamping;
        // With no target found, a held trigger leaves the glide running so that Fly can turn it
        // into a burst.
        if (!m_rightTriggerHeld) {
            m_isSwirling = 0;
            EndGlide();
        }
        return;
    }
    const Vector3 t = m_targetDirection;
    // Farther targets get a stronger push. With a smooth factor of 2 and a swirl force of 100, a
    // target 50 units away gives 200.
    const float push = target->m_position.Xyz().DistanceTo(m_position.Xyz()) * m_swirlSmoothFactor + m_swirlForce;
    m_force += t * push;
    // Chosen so that Forward() equals the target direction for either facing: facing right, an up
    // of (-t.y, t.x) gives a forward of (t.x, t.y).
    m_up = m_facingRight ? Vector4(-t.y, t.x, 0.0f, 0.0f) : Vector4(t.y, -t.x, t.z, 0.0f);
    m_direction = Vector4(0.0f, 0.0f, m_facingRight ? -1.0f : 1.0f, 0.0f);
    m_velocity = Vector3();
    m_swirlSpeed = m_swirlRotateSpeed;
    m_isSwirling = 1;
    m_swirlPasses = 0;
    // Remembers whether the swirl began upside down, so UpdateSwirl can count passes from the pose
    // it started in.
    m_swirlInverted = m_up.y < 0.0f ? 1 : 0;
}

// Spins the up vector and direction by the same angle about their common perpendicular, which
// keeps them at right angles. The angle per update shrinks by a factor down to a set minimum, so
// the spin slows but does not stall.
void Pelican::UpdateSwirl() {
    m_swirlSpeed = std::max(m_swirlSpeed * m_swirlDecelaration, m_swirlMinRotateSpeed);
    const Vector3 axis = m_up.Xyz().Cross(m_direction.Xyz());
    SetVector(m_up, RotateAbout(m_up.Xyz(), axis, m_swirlSpeed));
    SetVector(m_direction, RotateAbout(m_direction.Xyz(), axis, m_swirlSpeed));
    const float upY = m_swirlInverted ? -m_up.y : m_up.y;
    // Counts updates near the starting pose, not whole turns: the direction must lie within about
    // 8 degrees of the z axis and up on the starting side. A slow spin can be counted several
    // times in one pass.
    if (std::fabs(m_direction.z) >= 0.99f && std::fabs(m_direction.z) <= 1.01f && upY >= 0.0f) {
        if (++m_swirlPasses == m_swirlPassLimit) EndSwirl();
    }
    if (FrontTouching() && !m_solidContacts.empty() && m_solidContacts.front() != nullptr) {
        RigidBody* body = m_solidContacts.front()->m_owner;
        if (body != nullptr && body->GetType() == ObjectType::Land) {
            // The swirl must end first, because EndSwirl settles the facing that BounceOff builds
            // its direction from, and the hit clip started by BounceOff then replaces any clip
            // EndSwirl chose.
            EndSwirl();
            BounceOff(m_contactNormal.x, m_contactNormal.y, m_contactNormal.z);
            if (!m_inMenu) PlaySound("PelicanWallBounce");
        }
    }
}

// The spin can stop at any angle, so the facing is read from the sign of z, the direction is
// snapped to that axis and the up vector is flattened back into the plane.
void Pelican::EndSwirl() {
    m_facingRight = m_direction.z < 0.0f ? 1 : 0;
    m_direction = Vector4(0.0f, 0.0f, m_facingRight ? -1.0f : 1.0f, 0.0f);
    SetVector(m_up, Vector3(m_up.x, m_up.y, 0.0f).Normalized());
    m_isSwirling = 0;
    m_swirlPasses = 0;
    if (!HasInput(GetMoveInput())) PlayStateAnimation();
}

// Runs one step of the windows opened by Release. In the released window a held trigger attacks;
// when the combo window runs out, an attack needs both trigger and stick. Both paths put the
// damping back.
void Pelican::ComboStep() {
    const bool releasedRunning = m_releasedTimer != nullptr && !m_releasedTimer->IsIdle();
    auto attack = [&] {
        ConsoleLine("Pelican", "Attacked");
        // m_isReleased is cleared only after this call, because SwirlAttack reads it to widen its
        // search.
        SwirlAttack();
        m_isReleased = 0;
        if (m_comboTimer != nullptr) m_comboTimer->Stop();
        if (m_releasedTimer != nullptr) m_releasedTimer->Stop();
    };
    if (releasedRunning) {
        if (m_rightTriggerHeld) {
            attack();
        } else if (m_releasedTimer->StopAtLimit()) {
            m_isReleased = 0;
        }
        m_damping = m_savedDamping;
        return;
    }
    if (m_comboTimer != nullptr && m_comboTimer->StopAtLimit()) {
        if (m_rightTriggerHeld && HasInput(GetMoveInput())) {
            // The trigger alone closes the release without an attack. With neither held, the flag
            // is left for Fly to clear once it sees both timers idle.
            attack();
        } else if (m_rightTriggerHeld) {
            m_isReleased = 0;
        }
    }
    m_damping = m_savedDamping;
}

void Pelican::StartTurn() {
    // With m_turnFrames at 20 the limit is 19, or 39 in a tube, where the turn goes on for about
    // twice as long.
    const unsigned int frames = m_ridingTube ? 2 * m_turnFrames - 1 : m_turnFrames - 1;
    if (m_loopTimer != nullptr) m_loopTimer->StartCountToLimit(frames);
    m_looping = 1;
    // A half loop ends pointing the other way, so the stored facing is flipped in advance: z -1,
    // facing right, sets it to left.
    m_facingRight = m_direction.z >= 0.0f ? 1 : 0;
}

// Advances the loop by one step, turning direction and up together. With 20 turn frames a step is
// 180 / 19, about 9.47 degrees; the lower bound of 1 keeps a single-frame turn from dividing by
// zero.
void Pelican::TurnStep() {
    const Vector3 axis = m_direction.Xyz().Cross(m_up.Xyz());
    const float step = 180.0f / static_cast<float>(std::max(1u, m_turnFrames - 1));
    SetVector(m_direction, RotateAbout(m_direction.Xyz(), axis, step));
    SetVector(m_up, RotateAbout(m_up.Xyz(), axis, step));
    // Without a timer the loop ends at once rather than never.
    if (m_loopTimer == nullptr || m_loopTimer->StopAtLimit() || m_loopTimer->IsIdle()) {
        SnapFacing(m_facingRight != 0);
        const Vector3 snapAxis = m_direction.Xyz().Cross(m_up.Xyz());
        // Removes the rounding error the steps leave between the two vectors. If they are 93
        // degrees apart, off is 3 and up is turned back by 3.
        const float off = AcosDegrees(m_direction.Xyz().Dot(m_up.Xyz())) - 90.0f;
        SetVector(m_up, RotateAbout(m_up.Xyz(), snapAxis, -off));
        if (m_ridingTube) {
            m_up = -m_up;
            m_direction = -m_direction;
            PlayChargeAnimation();
        }
        m_looping = 0;
        m_isUprighting = 1;
    }
}

void Pelican::SnapFacing(bool facing) {
    const Vector3 target(0.0f, 0.0f, facing ? -1.0f : 1.0f);
    const float dot = m_direction.Xyz().Dot(target);
    if (std::fabs(dot) >= 0.99999f && std::fabs(dot) <= 1.00001f) return;
    Vector3 axis = m_direction.Xyz().Cross(target);
    // Opposite vectors have no cross product; turn about the up vector.
    if (axis.LengthSquared() == 0.0f) axis = m_up.Xyz();
    const float angle = AcosDegrees(dot);
    SetVector(m_direction, RotateAbout(m_direction.Xyz(), axis, angle));
    SetVector(m_up, RotateAbout(m_up.Xyz(), axis, angle));
}

// Turns the body until its up vector is square to the velocity, closing only part of the gap per
// update. A loop in progress takes over completely, while a swirl, a release or a lane change sets
// the pose by other means.
void Pelican::PitchToVelocity() {
    if (m_looping) {
        TurnStep();
        return;
    }
    if (m_isSwirling || m_isReleased) return;
    if (m_laneSwitching || m_tubeEntryHold) return;
    const Vector3 v = m_velocity.Normalized();
    if (v.LengthSquared() == 0.0f) return;
    const float upDotV = m_up.Xyz().Dot(v);
    // Near-vertical flight, or a velocity almost along the up vector, leaves the pose as it is.
    if (std::fabs(v.x) <= 0.001f || std::fabs(std::fabs(upDotV) - 1.0f) <= 0.01f) return;
    // With an up-to-velocity angle of 60 degrees and m_chargeRotation at 10, the result is -30 /
    // 10, or -3 degrees, with the sign reversed when facing right. The divisor is held at 1 or
    // more so that a step cannot overshoot.
    float angle = (AcosDegrees(upDotV) - 90.0f) / std::max(1.0f, m_chargeRotation);
    if (m_direction.z < 0.0f) angle = -angle;
    Rotate(angle);
}

void Pelican::Upright() {
    if (m_looping) {
        TurnStep();
        return;
    }
    if (m_up.y >= 0.999f && m_up.y <= 1.001f) {
        m_isUprighting = 0;
        return;
    }
    // Picks the shorter way round: leaning left turns clockwise, leaning right the other way. Each
    // update closes 1/7.5 of the remaining angle, so 90 degrees shrinks by 12 and then by 10.4.
    const Vector3 axis(0.0f, 0.0f, m_up.x < 0.0f ? -1.0f : 1.0f);
    SetVector(m_up, RotateAbout(m_up.Xyz(), axis, AcosDegrees(m_up.y) / 7.5f));
}

void Pelican::AlignToGround() {
    const Vector3 n = m_contactNormal;
    const Vector3 up = m_up.Xyz();
    if (std::fabs(up.x - n.x) <= 0.01f && std::fabs(up.y - n.y) <= 0.01f && std::fabs(up.z - n.z) <= 0.01f) return;
    float angle = AcosDegrees(n.Dot(up)) / std::max(1.0f, m_walkRotation);
    // This is the z part of up cross normal; a negative value means the normal lies clockwise from
    // the up vector.
    if (n.y * up.x - n.x * up.y < 0.0f) angle = -angle;
    SetVector(m_up, RotateAbout(up, Vector3(0.0f, 0.0f, 1.0f), angle));
    // Reached only while the body is still turning towards the ground, so repeated impact effects
    // appear on curved or changing ground and stop on a flat stretch.
    if (m_impactTimer != nullptr && m_impactTimer->HasExpired()) {
        EmitImpact();
        m_impactTimer->Start(static_cast<unsigned int>(std::max(0, m_impactInterval)));
    }
}

void Pelican::Walk() {
    const Vector3 n = m_contactNormal;
    const Vector3 s = GetMoveInput();
    bool leftGround = false;
    if (!GroundProbeTouching() && !m_inSolidContact) {
        m_isWalking = 0;
        leftGround = true;
    }
    // Walking needs the stick pressed into the ground. Pointing it away from the surface, or
    // exactly along it, lifts the pelican off.
    if (!HasInput(s) || n.Dot(s) >= 0.0f) {
        m_isWalking = 0;
    } else {
        const Vector3 t(n.y, -n.x, n.z);
        // During a charge the side chosen earlier is kept, so a curved surface that turns past the
        // stick's direction does not reverse the run.
        if (!m_isCharging) m_walkSide = t.Dot(s.Normalized()) < 0.0f ? 1 : 0;
        const Vector3 along = m_walkSide ? -t : t;
        const float speed = GetSpeed();
        // Redirects the motion along the ground without changing its speed; below 1 it is left
        // alone.
        if (speed > 1.0f) m_velocity = along * speed;
        if (!leftGround) return;
    }
    MeshRenderable* mesh = GetMeshRenderable();
    if (mesh == nullptr) return;
    if (!m_isCharging) {
        mesh->PlayAnimation("pelicanflyingidle", 0.5f);
    } else if (m_rightTriggerHeld) {
        PlayOnceHeld("pelican_attack", 0.5f, kAttackHold);
    } else {
        mesh->PlayAnimation("pelicancharge", 0.5f);
    }
    // Undoes the faster playback that PlayWalkAnimation set.
    mesh->m_speed = 1.0f;
}

// Stops the pelican, pushes it off along the normal and starts the daze that Update waits out.
// m_isHit is set before PlayStateAnimation so that the hit clip is chosen, and m_looping is
// cleared before EndGlide so that a loop found afterwards can only be one EndGlide started.
void Pelican::BounceOff(float x, float y, float z) {
    const Vector3 n(x, y, z);
    if (m_dizzyTimer != nullptr) m_dizzyTimer->StartCountToLimit(static_cast<unsigned int>(std::max(0, m_dizzyDuration)));
    m_isHit = 1;
    m_looping = 0;
    EndGlide();
    m_velocity = Vector3();
    m_force += n * 750.0f;
    m_direction = Vector4(0.0f, 0.0f, m_facingRight ? -1.0f : 1.0f, 0.0f);
    // Set again when the glide's end above started a half loop (upside down).
    if (m_looping) {
        m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
        m_looping = 0;
    }
    SetDirection(0.0f, 1.0f, 0.0f, 0.0f);
    PlayStateAnimation();
}

void Pelican::EmitImpact() {
    // Without its shape 1 the effect goes to the body.
    const Vector3 n = m_contactNormal;
    // A hit shows at shape 1. Otherwise the effect sits below the body along the contact normal:
    // for a height of 90, 20 units down.
    const Vector3 at = m_isHit ? ShapePosition(1) : m_position.Xyz() - n * (GetHeight() / 4.5f);
    Character::EmitImpact(at, n, GetWidth() * 0.35f, GetDepth() * 0.65f);
}

// Drops all charge, burst and boost state and clears the used mark on the last ring. m_glideEnded
// leaves the clip change to Update, which waits for any loop. A pelican tilted to level or beyond
// rolls over with a half loop; a smaller tilt is eased out by Upright.
void Pelican::EndGlide() {
    m_boostFactor = 1.0f;
    m_isBoosting = 0;
    m_isBursting = 0;
    m_isCharging = 0;
    m_leftBoosterTube = 0;
    m_burstEnding = 0;
    StopSound("PelicanGlide", false);
    if (BoosterRing* ring = m_ring.Get()) ring->m_used = 0;
    m_ring.Reset();
    m_glideEnded = 1;
    if (m_up.y < 0.01f && !m_looping) {
        StartTurn();
    } else if (!m_isWalking) {
        m_isUprighting = 1;
    }
    m_burstAngle = 0.0f;
}

void Pelican::PlayChargeAnimation() {
    MeshRenderable* mesh = GetMeshRenderable();
    if (mesh != nullptr) {
        if (m_isWalking) {
            // The walking side is worked out again here because Walk leaves it alone during a
            // charge.
            m_walkSide = m_up.Xyz().Cross(m_direction.Xyz()).Dot(Side(m_contactNormal)) < 0.0f ? 1 : 0;
            mesh->PlayAnimation("pelicanchargewalking", 0.5f);
        } else {
            mesh->PlayAnimation("pelicancharge", 0.5f);
        }
    }
    // The glide sound starts even without a mesh, and EndGlide or Reset has to stop it.
    if (!m_isSwirling && !m_inMenu) LoopSound("PelicanGlide");
}

void Pelican::PlayStateAnimation() {
    MeshRenderable* mesh = GetMeshRenderable();
    if (mesh == nullptr) return;
    if (m_isHit) {
        PlayOnceHeld("pelican_hit", 0.0f, kHitHold);
    } else {
        mesh->PlayAnimation(m_isWalking ? "pelicanchargewalking" : "pelicanflyingidle", 0.5f);
    }
}

void Pelican::PlayWalkAnimation() {
    MeshRenderable* mesh = GetMeshRenderable();
    if (mesh == nullptr) return;
    mesh->PlayAnimation("pelicanchargewalking", 0.5f);
    mesh->m_speed = 1.2f;
}

// ---- Tubes and rings ----------------------------------------------------------

BezierSegment Pelican::ShiftSegment(const BezierSegment& segment, float offset) {
    Vector3 points[4];
    for (int k = 0; k < 4; ++k) {
        const Vector3 t = segment.TangentAt(static_cast<float>(k) * 0.33333f);
        points[k] = segment.m_controlPoints[k] + Side(t) * offset;
    }
    return BezierSegment(points[0], points[1], points[2], points[3]);
}

void Pelican::EnterBoosterTube(BoosterTube* tube) {
    // A tube already being ridden is not restarted, so repeated contact cannot throw the pelican
    // back to the first segment.
    if (m_ridingTube || tube == nullptr) return;
    CurveShape* curve = tube->GetCurve();
    // A tube with no segment has nothing to ride.
    if (curve == nullptr || curve->m_segments.empty()) return;
    m_tube = tube;
    m_tubeEntryHold = 1;
    m_ridingTube = 1;
    m_lane = 0;
    m_previousLane = 0;
    m_laneSwitching = 0;
    m_segmentIndex = 0;
    m_rideSegment = curve->m_segments.front();
    m_ridePoint = m_rideSegment.PointAt(0.0f);
    const Vector3 t = m_rideSegment.TangentAt(0.0f);
    m_rideTangent = t;
    SetPosition(m_ridePoint.x, m_ridePoint.y, m_ridePoint.z, 0.0f);
    m_velocity = Vector3();
    // Called for the glide sound it starts; the attack clip at the end of this method replaces its
    // animation.
    PlayChargeAnimation();
    m_up = Vector4(t.y, -t.x, t.z, 0.0f);
    if (t.x > 0.0f) {
        m_direction = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
        m_facingRight = 1;
        // Keeps the back upwards in both directions. A tangent of (1, 0) first gives an up of (0,
        // -1) and is negated to (0, 1), while (-1, 0) gives (0, 1) directly.
        m_up = -m_up;
    } else {
        m_direction = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
        m_facingRight = 0;
    }
    PlayOnceHeld("pelican_attack", 0.5f, kAttackHold);
}

void Pelican::RideTube() {
    // While the entry hold is set the pelican stays at the tube's mouth with no ride velocity.
    if (m_tubeEntryHold) return;
    BoosterTube* tube = m_tube.Get();
    CurveShape* curve = tube != nullptr ? tube->GetCurve() : nullptr;
    if (curve == nullptr || curve->m_segments.empty()) {
        // The tube went away under the pelican: it flies on from here.
        m_ridingTube = 0;
        m_leftBoosterTube = 1;
        m_laneSwitching = 0;
        m_laneLatch = 0;
        return;
    }
    float best = 0.0f;
    Vector3 t;
    // The second pass runs only when a lane change completes in the first, so the pelican is
    // fitted to its new lane within the same update.
    for (int pass = 0; pass < 2; ++pass) {
        const Vector3 at = m_position.Xyz();
        float closest = 1000000.0f;
        best = 0.0f;
        // Finds the nearest point on the curve by trying 10001 evenly spaced parameters; the
        // result is exact to about 0.0001.
        for (int i = 0; i <= 10000; ++i) {
            const float u = static_cast<float>(i) * 0.0001f;
            const float d = at.DistanceTo(m_rideSegment.PointAt(u));
            if (d < closest) {
                closest = d;
                best = u;
            }
        }
        t = m_rideSegment.TangentAt(best);
        m_rideTangent = t;
        m_ridePoint = m_rideSegment.PointAt(best);
        if (!m_laneSwitching) {
            // Corrects only the axis the curve runs across, x on steep parts and y on flat ones.
            // Movement along the curve is left to the velocity.
            if (std::fabs(t.y) > std::fabs(t.x)) {
                SetPosition(m_ridePoint.x, m_position.y, m_position.z, 0.0f);
            } else {
                SetPosition(m_position.x, m_ridePoint.y, m_position.z, 0.0f);
            }
            m_velocity = t * kRideSpeed;
            break;
        }
        const float before = m_up.y;
        m_up = Vector4(-t.y, t.x, -t.z, 0.0f);
        // The up vector built from the tangent may point the opposite way from the last update. If
        // its y has changed sign it is negated, so the pelican does not flip over during a lane
        // change.
        if ((m_up.y <= 0.002f && before >= 0.002f) || (m_up.y >= -0.002f && before <= -0.002f)) m_up = -m_up;
        const Vector3 turned = RotateAbout(t, Vector3(0.0f, 0.0f, 1.0f), m_laneDirection > 0.0f ? -40.0f : 40.0f);
        m_force += turned * 350.0f;
        m_velocity = t * kRideSpeed + Side(t) * (m_laneDirection * 1500.0f);
        const BezierSegment lane = ShiftSegment(m_rideSegment, m_laneDirection * m_laneOffset);
        const Vector3 q = lane.PointAt(best);
        const Vector3 m = lane.TangentAt(best);
        const Vector3 laneNormal = m_laneDirection > 0.0f ? Vector3(-m.y, m.x, 0.0f) : Vector3(m.y, -m.x, m.z);
        // A positive result means the target lane has not been reached yet, so the change
        // continues on the next update. Zero or less means it was reached or crossed, and that
        // lane becomes the ridden segment.
        if ((m_position.Xyz() - q).Dot(laneNormal) > 0.0f) {
            m_ridePoint = m_position.Xyz();
            break;
        }
        ConsoleLine("Pelican", "BoosterLaneSwitched");
        m_rideSegment = lane;
        m_laneSwitching = 0;
    }

    // A segment shorter than a unit is finished as soon as it is reached.
    const float length = m_rideSegment.PointAt(0.0f).DistanceTo(m_rideSegment.PointAt(1.0f));
    if ((best >= 0.9999f && best <= 1.0001f) || length < 1.0f) {
        ++m_segmentIndex;
        if (m_segmentIndex >= static_cast<int32_t>(curve->m_segments.size())) {
            m_ridingTube = 0;
            // Tells Fly to let the ride speed carry on instead of cutting it to the charge speed.
            m_leftBoosterTube = 1;
            m_laneSwitching = 0;
            m_laneLatch = 0;
            return;
        }
        // m_lane already names the destination during a change, so the next segment is built on
        // the lane the pelican is still leaving. Lane 0 is the centre, 1 lies at minus the offset
        // and 2 at plus.
        const int32_t lane = m_laneSwitching ? m_previousLane : m_lane;
        const float offset = lane == 2 ? 1.0f : (lane == 1 ? -1.0f : 0.0f);
        m_rideSegment = ShiftSegment(curve->m_segments[static_cast<std::size_t>(m_segmentIndex)], offset * m_laneOffset);
        // Continues on the new segment in the same update. Each call raises m_segmentIndex first,
        // so a run of very short segments ends at the tube's exit.
        RideTube();
        return;
    }

    const Vector3 s = GetMoveInput();
    // The stick must return to neutral between lane changes. One long push moves a single lane,
    // and a push held through a loop does not count until it is let go.
    if (!HasInput(s)) {
        m_laneLatch = 0;
        m_tubeStickLatch = 0;
    } else if (m_looping) {
        m_tubeStickLatch = 1;
    }
    if (m_looping || m_tubeStickLatch || m_laneLatch || m_laneSwitching) return;
    const float w = s.Dot(Side(t));
    if (w < 0.0f && m_lane != 1) {
        m_laneSwitching = 1;
        m_laneLatch = 1;
        m_laneDirection = -1.0f;
        m_previousLane = m_lane;
        // Steps one lane at a time: from lane 2 a push this way leads to the centre, and only a
        // second push to lane 1.
        m_lane = m_lane == 2 ? 0 : 1;
    } else if (w > 0.0f && m_lane != 2) {
        m_previousLane = m_lane;
        m_laneDirection = 1.0f;
        m_laneSwitching = 1;
        m_laneLatch = 1;
        m_lane = m_lane == 1 ? 0 : 2;
    }
}

// Raises the boost factor up to its cap and turns the motion to the given direction at its current
// speed; Fly applies the factor afterwards. With an increment of 0.5 and a cap of 2, three rings
// give 1.5, 2.0 and 2.0.
void Pelican::BoostThroughRing(float x, float y, float z, BoosterRing* ring) {
    m_boostFactor = std::min(m_boostFactor + m_boostIncrement, m_boostMax);
    m_boostDirection = Vector3(x, y, z);
    m_velocity = m_boostDirection * GetSpeed();
    m_isBoosting = 1;
    BoosterRing* previous = m_ring.Get();
    // Only one ring is held as used, so moving to another clears the mark on the last; passing the
    // same ring again leaves it set.
    if (previous != nullptr && previous != ring) previous->m_used = 0;
    m_ring = ring;
    if (m_ringBoostTimer != nullptr) {
        m_ringBoostTimer->StartCountToLimit(static_cast<unsigned int>(std::max(0.0f, m_boostTimer)));
    }
}
