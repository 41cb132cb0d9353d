/*
 * Runs a pod that takes the player's character in at its entrance, shuts the door and either loads
 * another level or turns to its rest facing and lets the character out. Update drives this through
 * bool flags tested in a fixed order, and the stage methods set the flag for the next stage. The
 * up vector holds the pod's rotation, and its facing is that vector turned a quarter clockwise.
 * The game logic, camera and save file are reached by broadcast messages, whose fields carry
 * answers back. StartLevelHere and RespawnPlayer join the same sequence with the door already
 * shut.
 */
#include "world/ZepaPod.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "characters/Character.h"
#include "characters/Frog.h"
#include "data/SaveFile.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "logic/LevelState.h"
#include "objects/Trigger.h"
#include "physics/CircleShape.h"
#include "physics/Shape.h"
#include "rendering/AnimationClip.h"
#include "rendering/Camera.h"
#include "rendering/MeshRenderable.h"
#include "rendering/Graphics.h"
#include "screens/LevelSplash.h"
#include "screens/Overlay.h"
#include "world/CameraTrigger.h"

namespace {

constexpr float kRadiansToDegrees = 57.2957763671875f;
constexpr float kDegreesToRadians = 0.01745329251994f;
// Where the door clips stop short of their ends.
constexpr float kOpenEndTrim = 0.099f;
constexpr float kCloseEndTrim = 0.033333f;
constexpr int32_t kLevelSplashType = 88;
// Where a level pod's splash camera flies to, in front of the pod, and how
// fast.
constexpr float kSplashCameraHeight = 2000.0f;
constexpr float kSplashCameraSpeed = 0.2f;
// The transition camera's type, which a splash camera's pose asks for.
constexpr int32_t kTransitionCameraType = 3;
// A fade below this is over.
constexpr float kFadedOut = 0.00001f;

// Rounding can push the dot product of two unit vectors just past 1, for example to 1.0000001, and
// acos of that is not a number; BeginTurning clamps before it takes the angle.
float Clamp1(float value) { return std::max(-1.0f, std::min(1.0f, value)); }

// Zero means the kind has no camera of its own, and AimCameraAtCharacter then leaves the trigger's
// camera type alone.
int32_t CharacterCameraType(int32_t kind) {
    switch (kind) {
        case 1: return 4;
        case 2: return 5;
        case 3: return 6;
        default: return 0;
    }
}

// Registers, links or unregisters the pod with the game logic's pod lists:
// every such message carries only the pod.
template <MessageId Id>
void SendAboutPod(ZepaPod& pod) {
    auto message = MakeMessage<Id>();
    message.object = &pod;
    pod.Broadcast(message);
}

}  // namespace

ZepaPod::ZepaPod(GameEngine& engine) : Interactable(engine) {
    m_type = ObjectType::ZepaPod;
    m_name = "Zepapod";
    SetFlag(ObjectFlags::Solid, true);
    SetFlag(ObjectFlags::Sensor, false);
}

// ---- Life ----------------------------------------------------------------

void ZepaPod::Init() {
    ComputeBoundingRadius();
    QueryPlayer();
    SetStatic(true);
    RemoveGravity();

    // A pod without a camera gets a target camera of its character. One the
    // level file gives keeps the kind and pose it was authored with; a
    // character camera among them follows the pod's character.
    if (CameraTrigger* camera = GetCameraTrigger()) {
        if (camera->m_cameraKind == CameraTriggerKind::Target || camera->m_cameraKind == CameraTriggerKind::TargetZoom) {
            AimCameraAtCharacter(m_characterKind);
        }
    } else {
        CreateCameraTrigger();
    }
    // A level pod of a level file that names no splash camera gets one, so
    // its splash still flies the camera and brings it back.
    if (m_levelPod && GetLevelSplashCamera() == nullptr) CreateLevelSplashCamera();

    // The first matching role wins, so a pod registers in one list only, and the placed position
    // is noted only for a checkpoint pod that has none of the other roles. Reset needs that
    // position in the editor.
    if (m_challengePod) {
        SendAboutPod<MsgRegisterChallengePod>(*this);
        if (!m_nextLevel.empty()) SendAboutPod<MsgLinkChallengePods>(*this);
    } else if (m_shopPod) {
        SendAboutPod<MsgRegisterShopPod>(*this);
    } else if (m_creditsPod) {
        SendAboutPod<MsgSetCreditsPod>(*this);
    } else if (m_levelPod) {
        SendAboutPod<MsgRegisterLevelPod>(*this);
    } else if (m_checkpoint) {
        m_placedPosition = m_position.Xyz();
    }

    AddSound("ZepapodDoorClose");
    AddSound("ZepapodDoorOpen");
    AddSound("ZepapodRotation");
    LoopSound("ZepapodRotation");
    SetNoCollide(true);
    // The rest facing is the up vector turned a quarter clockwise: up (0, 1) gives facing (1, 0).
    // Reset turns it back the other way to rebuild the up vector, and BeginTurning takes it as the
    // goal of the turn.
    m_restFacing = Vector3(m_up.y, -m_up.x, m_up.z);
}

void ZepaPod::Start() {
    Interactable::Start();
    // Outside challenge mode the entrance pod shuts its partner's door at once, which also marks
    // the partner as done, so it takes nobody in.
    if (m_challengePod && m_challengeEntrance && m_partner) {
        auto challenge = MakeMessage<MsgIsChallengeMode>();
        Broadcast(challenge);
        if (challenge.value == 0) m_partner->ShutDoor();
    }
    // The place the pod starts from; CheckpointStep takes its line of travel from here to the
    // sleep position.
    if (m_checkpoint) m_startPositionKept = m_position.Xyz();
}

void ZepaPod::Reset() {
    Interactable::Reset();
    // An entry pod keeps its door, clip and collision state through a reset; other pods go back to
    // no clip at time zero, which IsDoorAnimationDone counts as finished.
    if (!m_entryPod) {
        if (MeshRenderable* mesh = GetMeshRenderable()) {
            mesh->PlayAnimationIndex(-1, 0.0f);
            mesh->m_time = 0.0f;
            mesh->m_holdAtEnd = false;
            mesh->m_finished = false;
        }
        m_doorTime = 0.0f;
        m_doorHasClip = false;
        SetNoCollide(true);
    }
    // The editor puts a checkpoint pod back where it was placed and lets it make its journey
    // again. In play a pod that has already moved stays moved: it is set on its sleep position,
    // and m_checkpointMoved stays true, so Update goes past CheckpointStep.
    if (m_editor) {
        if (m_checkpoint) {
            m_checkpointMoved = false;
            SetPosition(m_placedPosition.x, m_placedPosition.y, m_placedPosition.z, m_position.w);
        }
    } else if (m_checkpoint && m_checkpointMoved) {
        SetPosition(m_sleepPosition.x, m_sleepPosition.y, m_sleepPosition.z, m_position.w);
    }
    m_done = false;
    m_entering = false;
    m_doorClosing = false;
    m_returnPosePending = false;
    m_checkpointMoving = false;
    m_refusedEntry = false;
    // Undoes the quarter turn made in Init, so facing (1, 0) gives up (0, 1) again. FacePlayer and
    // TurnStep have changed the up vector since, and depth is dropped.
    m_up = Vector4(-m_restFacing.y, m_restFacing.x, 0.0f, 0.0f);
}

// A pod whose card is on screen or fading refuses to be culled, because its own LevelSplashStep
// drives that card to the end of the fade.
void ZepaPod::SetCulled(bool culled) { Interactable::SetCulled(culled && !m_splashShown && !m_splashFading); }

void ZepaPod::OnDestroy() {
    Interactable::OnDestroy();
    // The card of a pod that goes with its level goes with it.
    if (m_splashShown || m_splashFading) {
        auto find = MakeMessage<MsgGetOverlay>();
        find.type = kLevelSplashType;
        Broadcast(find);
        // The card's reference to this pod reads null from the kill on.
        auto* splash = dynamic_cast<LevelSplash*>(find.overlay);
        // An owner that is still set is another pod that has taken the card over, and its card
        // must stay.
        if (splash != nullptr && splash->m_owner.Get() == nullptr) splash->Reset();
    }
    // The pod owns these three objects, so they are killed with it and the references are emptied.
    for (ObjectPtr<Object>* owned : {&m_cameraTrigger, &m_levelSplashCamera, &m_checkPointTrigger}) {
        if (Object* object = owned->Get()) object->Kill();
        owned->Reset();
    }
    if (m_challengePod) {
        SendAboutPod<MsgUnregisterChallengePod>(*this);
    } else if (m_levelPod) {
        SendAboutPod<MsgUnregisterLevelPod>(*this);
    } else if (m_shopPod) {
        SendAboutPod<MsgUnregisterShopPod>(*this);
    } else if (m_creditsPod) {
        auto unreg = MakeMessage<MsgClearCreditsPod>();
        Broadcast(unreg);
    }
}

void ZepaPod::Translate(float dx, float dy, float dz) {
    Interactable::Translate(dx, dy, dz);
    // Both cameras travel with the pod, also during the checkpoint journey, which moves by
    // Translate. The checkpoint trigger is left where it stands.
    if (Object* trigger = m_cameraTrigger.Get()) trigger->Translate(dx, dy, dz);
    if (Object* splash = m_levelSplashCamera.Get()) splash->Translate(dx, dy, dz);
}

bool ZepaPod::HitTest(float x, float y, float z, float halfWidth, float halfHeight) {
    // Entry and exit pods never report a hit, whatever the tested box covers.
    if (m_entryPod || m_exitPod) return false;
    return Interactable::HitTest(x, y, z, halfWidth, halfHeight);
}

// ---- Camera triggers -------------------------------------------------------

namespace {

// A disabled camera trigger of a kind at the pod: the pod fires it itself.
CameraTrigger* MakeCameraTrigger(ZepaPod& pod, int32_t kind) {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::CameraTrigger;
    pod.Broadcast(create);
    auto* trigger = dynamic_cast<CameraTrigger*>(create.object);
    if (trigger == nullptr) {
        ConsoleLine("ZepaPod", "no camera trigger could be made for the pod");
        // An object of another type may have come back; it is killed here because nothing would
        // hold a reference to it.
        if (create.object != nullptr) create.object->Kill();
        return nullptr;
    }
    trigger->m_cameraKind = kind;
    trigger->SetPosition(pod.m_position.x, pod.m_position.y, pod.m_position.z, pod.m_position.w);
    trigger->SetDisabled(true);
    trigger->Init();
    return trigger;
}

}  // namespace

CameraTrigger* ZepaPod::GetCameraTrigger() const { return dynamic_cast<CameraTrigger*>(m_cameraTrigger.Get()); }

CameraTrigger* ZepaPod::GetLevelSplashCamera() const {
    return dynamic_cast<CameraTrigger*>(m_levelSplashCamera.Get());
}

void ZepaPod::AimCameraAtCharacter(int32_t kind) {
    CameraTrigger* camera = GetCameraTrigger();
    const int32_t type = CharacterCameraType(kind);
    // A pod of no character keeps the camera it has.
    if (camera != nullptr && type != 0) camera->m_pose.m_cameraType = type;
}

void ZepaPod::CreateCameraTrigger() {
    if (GetCameraTrigger() != nullptr) return;
    m_cameraTrigger = MakeCameraTrigger(*this, CameraTriggerKind::Target);
    // If no trigger could be made, the reference is null and this does nothing; FireCameraTrigger
    // then falls back to the character's own camera.
    AimCameraAtCharacter(m_characterKind);
}

void ZepaPod::CreateLevelSplashCamera() {
    if (GetLevelSplashCamera() != nullptr) return;
    CameraTrigger* splash = MakeCameraTrigger(*this, CameraTriggerKind::Transition);
    if (splash == nullptr) return;
    // The trigger stands on the pod and moves with it, so its pose (kept
    // relative to it) is the pod's place 2000 units nearer the viewer.
    splash->m_pose.m_position = Vector4(0.0f, 0.0f, kSplashCameraHeight, 0.0f);
    splash->m_pose.m_speed = kSplashCameraSpeed;
    splash->m_pose.m_cameraType = kTransitionCameraType;
    m_levelSplashCamera = splash;
}

namespace {

// Compares exactly, without a tolerance: the slightest edit to position, zoom, angle, speed or cut
// time makes the pose count as different from the one the pod would make.
bool PoseIs(const CameraPose& pose, const Vector4& position, float speed) {
    return pose.m_position.x == position.x && pose.m_position.y == position.y && pose.m_position.z == position.z &&
           pose.m_position.w == position.w && pose.m_zoom == 0.0f && pose.m_angle == 0.0f && pose.m_speed == speed &&
           pose.m_cutTime == -1;
}

}  // namespace

// True when the splash camera holds something Init could not make again. A camera equal in every
// tested value to the one from CreateLevelSplashCamera gives false, and so does a missing one. On
// a pod that is no level pod any splash camera is kept, since Init makes one for level pods only.
bool ZepaPod::KeepsLevelSplashCamera() const {
    const CameraTrigger* splash = GetLevelSplashCamera();
    if (splash == nullptr) return false;
    const bool remade = m_levelPod && splash->m_cameraKind == CameraTriggerKind::Transition && splash->m_poses.empty() &&
                        splash->m_pose.m_cameraType == kTransitionCameraType &&
                        splash->m_position.Xyz().IsWithin(m_position.Xyz(), 0.0f) &&
                        PoseIs(splash->m_pose, Vector4(0.0f, 0.0f, kSplashCameraHeight, 0.0f), kSplashCameraSpeed);
    return !remade;
}

bool ZepaPod::KeepsCameraTrigger() const {
    const CameraTrigger* camera = GetCameraTrigger();
    if (camera == nullptr) return false;
    // A splash camera worth keeping makes the answer true for the pair, even if the pod's own
    // camera could be made again. The camera type is left out of the comparison below, as Init
    // sets it from the character kind for kinds 1 to 3.
    if (KeepsLevelSplashCamera()) return true;
    // A target camera's place plays no part: it follows the character.
    const bool remade = camera->m_cameraKind == CameraTriggerKind::Target && camera->m_poses.empty() &&
                        PoseIs(camera->m_pose, Vector4(), CameraTrigger::kDefaultSpeed);
    return !remade;
}

// ---- Editor ------------------------------------------------------------------

void ZepaPod::DebugDraw(Graphics& graphics) {
    Interactable::DebugDraw(graphics);
    const Vector3 entrance = EntranceCentre();
    const Vector3 core = CoreCentre();
    // The circles show the bare radii; the tests in IsAtEntrance and IsAtCore reach 1 unit further
    // for a character measured by its centre.
    graphics.DrawCircle(entrance.x, entrance.y, entrance.z, 2.0f, m_entranceRadius, m_entranceRadius, 0.0f, 1.0f,
                        0.0f, 1.0f);
    graphics.DrawCircle(core.x, core.y, core.z, 2.0f, m_coreRadius, m_coreRadius, 0.0f, 0.0f, 1.0f, 1.0f);
}

void ZepaPod::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    auto* copy = dynamic_cast<ZepaPod*>(clone);
    if (copy == nullptr) return;
    // Settings are copied but progress is not: the flags for entering, door, turning and release
    // keep the clone's own values, and so do the entry and exit roles and the challenge partner.
    copy->m_characterKind = m_characterKind;
    copy->m_force = m_force;
    copy->m_restFacing = m_restFacing;
    copy->m_failForce = m_failForce;
    copy->m_failType = m_failType;
    copy->m_failDirection = m_failDirection;
    copy->m_cameraSlowDown = m_cameraSlowDown;
    copy->m_pelicanCharge = m_pelicanCharge;
    copy->m_nextLevel = m_nextLevel;
    copy->m_levelPod = m_levelPod;
    copy->m_shopPod = m_shopPod;
    copy->m_creditsPod = m_creditsPod;
    copy->m_medalCount = m_medalCount;
    // A copied challenge pod is a lone one, entrance and exit at once.
    copy->m_challengePod = m_challengePod;
    copy->m_challengeEntrance = m_challengePod;
    copy->m_challengeExit = m_challengePod;
    copy->m_entranceRadius = m_entranceRadius;
    copy->m_coreRadius = m_coreRadius;
    copy->m_rotationSpeed = m_rotationSpeed;
    copy->m_cameraOffsetValue = m_cameraOffsetValue;
    copy->m_levelSplashRadius = m_levelSplashRadius;
    copy->m_entranceOffset = m_entranceOffset;
    copy->m_coreOffset = m_coreOffset;
    // Its own cameras, disabled as the pod's are; its Init makes none then.
    for (auto [from, to] : {std::pair{&m_cameraTrigger, &copy->m_cameraTrigger},
                            std::pair{&m_levelSplashCamera, &copy->m_levelSplashCamera}}) {
        Object* source = from->Get();
        if (source == nullptr) continue;
        Object* camera = source->Clone();
        if (camera == nullptr) continue;
        camera->SetDisabled(true);
        *to = camera;
    }
    // A checkpoint copy waits at the same distance from its own trigger.
    if (m_checkpoint) {
        if (Object* trigger = m_checkPointTrigger.Get()) {
            if (Object* own = trigger->Clone()) {
                // The checkpoint role is passed on only together with a cloned trigger. A
                // checkpoint pod without one would wait in CheckpointStep forever, because Update
                // returns there until the pod has moved.
                copy->m_checkpoint = true;
                copy->m_checkPointTrigger = own;
                copy->m_sleepPosition = m_sleepPosition;
            }
        }
    }
}

void ZepaPod::SetPersistent() {
    // The request is silently ignored for an entry pod.
    if (!m_entryPod) m_persistent = true;
}

void ZepaPod::ClearPersistent() { m_persistent = false; }

void ZepaPod::BuildShapes() {
    if (auto* circle = dynamic_cast<CircleShape*>(AddShape(ShapeKind::Circle))) {
        // The circle spans the full height of the pod, and its width plays no part. If no circle
        // comes back from AddShape, nothing is set up.
        circle->m_radius = GetHeight() * 0.5f;
        circle->SetPosition(m_position);
    }
}

// Deliberately empty: CheckpointStep polls the trigger's m_triggered flag instead of waiting for
// this call.
void ZepaPod::OnTriggered(Trigger*) {}

// ---- Geometry ------------------------------------------------------------

Vector3 ZepaPod::EntranceCentre() const {
    // The offset is read in the pod's turned frame: x runs along the facing, y along up, and z
    // stays plain depth. With the pod at (100, 200) and offset (50, 10), up (0, 1) gives (150,
    // 210), while up (1, 0) makes the facing (0, -1) and gives (110, 150).
    const Vector3 facing(m_up.y, -m_up.x, 0.0f);
    const Vector3 up(m_up.x, m_up.y, 0.0f);
    return m_position.Xyz() + facing * m_entranceOffset.x + up * m_entranceOffset.y +
           Vector3(0.0f, 0.0f, m_entranceOffset.z);
}

Vector3 ZepaPod::CoreCentre() const {
    const Vector3 facing(m_up.y, -m_up.x, 0.0f);
    const Vector3 up(m_up.x, m_up.y, 0.0f);
    return m_position.Xyz() + facing * m_coreOffset.x + up * m_coreOffset.y + Vector3(0.0f, 0.0f, m_coreOffset.z);
}

void ZepaPod::FacePlayer() {
    Character* player = Player();
    if (player == nullptr) return;
    const Vector3 d = player->m_position.Xyz() - m_position.Xyz();
    const float length = d.Length();
    // A character standing on the pod gives no direction to face.
    if (!(length > 0.0f)) return;
    // Stores the direction to the player turned a quarter counterclockwise, so that the facing
    // derived from it points at the player. For a player 30 right and 40 above, the length is 50,
    // up becomes (-0.8, 0.6) and the facing (0.6, 0.8).
    m_up = Vector4(-d.y / length, d.x / length, 0.0f, 0.0f);
}

bool ZepaPod::IsAtEntrance() {
    Character* player = Player();
    if (player == nullptr) return false;
    const Vector3 entrance = EntranceCentre();
    // The snake is tested as a box around its position against the entrance circle, in x and y
    // only. The box's half sizes are a third of the pod's width and height. With a pod 90 wide the
    // half width is 30, so a snake 50 to the side counts as 20 away.
    if (player->GetType() == ObjectType::Snake) {
        const float hw = GetWidth() / 3.0f;
        const float hh = GetHeight() / 3.0f;
        const float dx = std::max(std::fabs(player->m_position.x - entrance.x) - hw, 0.0f);
        const float dy = std::max(std::fabs(player->m_position.y - entrance.y) - hh, 0.0f);
        return dx * dx + dy * dy <= m_entranceRadius * m_entranceRadius;
    }
    return (player->m_position.Xyz() - entrance).Length() < m_entranceRadius + 1.0f;
}

// With no player the answer is yes, so a release can still finish. Characters other than the snake
// must get a full body width further out than IsAtEntrance reaches. With radius 50 and width 40,
// one is taken in below 51 and has left at 91, so a pod that stays open does not swallow it again
// at once.
bool ZepaPod::HasLeftEntrance() {
    Character* player = Player();
    if (player == nullptr) return true;
    if (player->GetType() == ObjectType::Snake) return !IsAtEntrance();
    const Vector3 entrance = EntranceCentre();
    return !((player->m_position.Xyz() - entrance).Length() < m_entranceRadius + player->GetWidth() + 1.0f);
}

bool ZepaPod::IsAtCore() {
    Character* player = Player();
    if (player == nullptr) return false;
    return (player->m_position.Xyz() - CoreCentre()).Length() < m_coreRadius + 1.0f;
}

// ---- Door ----------------------------------------------------------------

void ZepaPod::PlayDoor(const char* clip) {
    // Starts the clip and works out where the door stops. A 1 second opening clip ends at 0.901
    // and a closing one at about 0.967. Without a mesh or a clip of that name m_doorHasClip stays
    // false, and the state machine moves on without waiting.
    const bool opening = std::string(clip) == "open";
    m_doorTime = 0.0f;
    m_doorHasClip = false;
    m_doorEnd = 0.0f;
    MeshRenderable* mesh = GetMeshRenderable();
    if (mesh == nullptr) return;
    mesh->PlayAnimation(clip, 0.0f);
    AnimationClip* current = mesh->m_currentClip;
    if (current == nullptr || current->m_name != clip) {
        // No such clip: the door counts as moved already.
        mesh->PlayAnimationIndex(-1, 0.0f);
        return;
    }
    m_doorHasClip = true;
    m_doorEnd = std::max(0.0f, current->m_duration - (opening ? kOpenEndTrim : kCloseEndTrim));
    // The mesh holds the pose at the trimmed end instead of running on through the rest of the
    // clip.
    mesh->m_holdAtEnd = true;
    mesh->m_holdTime = m_doorEnd;
    mesh->m_finished = false;
    mesh->m_time = 0.0f;
}

// Jumps to the end of the clip just started, so the next door check passes. StartLevelHere and
// RespawnPlayer use it to have the door shut from the first moment. Call it after PlayDoor, which
// sets m_doorEnd.
void ZepaPod::FinishDoor() {
    m_doorTime = m_doorEnd;
    if (MeshRenderable* mesh = GetMeshRenderable(); mesh != nullptr && m_doorHasClip) {
        mesh->m_time = m_doorEnd;
        mesh->m_finished = true;
    }
}

void ZepaPod::TickDoor(float dt) {
    if (m_doorHasClip && m_doorTime < m_doorEnd) m_doorTime += dt;
}

bool ZepaPod::IsDoorAnimationDone() const {
    if (!m_doorHasClip) return true;
    const MeshRenderable* mesh = GetMeshRenderable();
    // Either clock may end the wait: the pod's own door time, or the mesh reporting that its clip
    // has finished.
    return m_doorTime >= m_doorEnd || (mesh != nullptr && mesh->m_finished);
}

// Closes the pod for good without a character passing through: m_done stops the state machine
// until Reset, StartLevelHere or RespawnPlayer clears it. It is used for challenge partners and
// for a checkpoint pod that has arrived.
void ZepaPod::ShutDoor() {
    m_done = true;
    m_startedHere = false;
    m_releasing = false;
    m_levelStart = false;
    m_quiet = false;
    PlayDoor("close");
    SetNoCollide(false);
}

// ---- The state machine ---------------------------------------------------

void ZepaPod::Update(float dt) {
    Interactable::Update(dt);
    // An entry pod sleeps unless the level started in it or the player respawned there;
    // FinishRelease puts it back to sleep.
    if (m_entryPod && !m_startedHere) return;
    if (m_held) return;
    // A return pod the level started in has no character in play yet
    // either; it lets one out like the level starter does.
    if (!m_entryPod && !m_startedHere && Player() == nullptr) return;
    // The door advances a fixed 0.016 per update, whatever dt is. A door that ends at 0.901
    // therefore takes 57 updates.
    TickDoor(0.016f);

    // Runs before the m_done test, so a card already showing or fading is still carried on by a
    // pod that is done.
    if (m_levelPod) LevelSplashStep();
    // A checkpoint pod does nothing else until it has moved into place.
    if (m_checkpoint && !m_checkpointMoved) {
        CheckpointStep();
        return;
    }

    if (m_done) return;
    // The order of these tests matters. BeginTurning leaves m_doorClosing set, so turning,
    // releasing and opening must be tested before it, or the pod would begin the turn again at
    // each update. Facing the player comes last and happens only while no character is inside.
    if (m_turning) {
        TurnStep();
    } else if (m_releasing) {
        if (HasLeftEntrance()) FinishRelease();
    } else if (m_doorOpening) {
        if (IsDoorOpen()) ReleasePlayer();
    } else if (m_doorClosing) {
        if (IsDoorAnimationDone()) BeginTurning();
    } else if (m_entering) {
        if (IsAtCore()) CloseDoor();
    } else if (IsAtEntrance()) {
        BeginEntering();
    } else if (!HasFlag(ObjectFlags::Culled)) {
        FacePlayer();
    }
}

void ZepaPod::CheckpointStep() {
    auto* trigger = dynamic_cast<Trigger*>(m_checkPointTrigger.Get());
    // The flag latches: once the trigger has fired, the pod keeps moving even if m_triggered is
    // cleared again.
    if (trigger != nullptr && trigger->m_triggered) m_checkpointMoving = true;
    if (!m_checkpointMoving) return;
    const Vector3 toStart = m_startPositionKept - m_sleepPosition;
    const float length = toStart.Length();
    if (!(length > 0.0f)) {
        // Already at its resting place: nothing to travel.
        SetPosition(m_position.x, m_position.y, -200.0f, m_position.w);
    } else {
        const Vector3 n = toStart * (1.0f / length);
        // The unit vector n points from the sleep position back to the start, so a negative step
        // along it carries the pod toward the sleep position.
        Translate(-kCheckpointStep * n.x, -kCheckpointStep * n.y, -kCheckpointStep * n.z);
        const Vector3 ahead = m_sleepPosition - m_position.Xyz();
        const float aheadLength = ahead.Length();
        // This is the cosine between the remaining way and the travel direction: positive while
        // the goal lies ahead, negative once it is passed. From x 100 to 0 with a step of 30, the
        // pod goes through 70, 40 and 10 and arrives at -20. Standing exactly on the goal gives
        // -1, which also counts as arrived.
        const float dot = aheadLength > 0.0f ? -(ahead.x * n.x + ahead.y * n.y + ahead.z * n.z) / aheadLength : -1.0f;
        if (dot >= 0.0f) return;
        // The pod keeps the x and y it has reached, up to one step beyond the goal, and only its
        // depth is set to -200.
        SetPosition(m_position.x, m_position.y, -200.0f, m_position.w);
    }
    m_checkpointMoved = true;
    auto checkpoint = MakeMessage<MsgSetCheckpoint>();
    checkpoint.object = this;
    Broadcast(checkpoint);
    ShutDoor();
    m_checkpointMoving = false;
}

// True if another live, enabled level pod is strictly nearer, has the player within its own splash
// radius and names a level that exists. At equal distances neither pod blocks the other, and the
// card goes to the one that updates first.
bool ZepaPod::NearerLevelPodShowsCard(const Character& player, float d) {
    // Level pods stand closer together than their radii reach: the card is
    // the nearest one's, so the name shown is the level of the pod at hand.
    auto pods = MakeMessage<MsgGetObjectsOfType>();
    pods.type = static_cast<int32_t>(ObjectType::ZepaPod);
    Broadcast(pods);
    for (int32_t i = 0; i < pods.count; ++i) {
        auto* other = dynamic_cast<ZepaPod*>(pods.objects[i]);
        // Only a pod that leads to a level can show a card.
        if (other == nullptr || other == this || !other->m_levelPod || other->IsDead() || other->m_disabled) {
            continue;
        }
        const float otherD = (player.m_position.Xyz() - other->m_position.Xyz()).Length();
        if (!(otherD < other->m_levelSplashRadius && otherD < d)) continue;
        auto level = MakeMessage<MsgFindLevel>();
        level.name = other->m_nextLevel.c_str();
        Broadcast(level);
        if (level.level != nullptr) return true;
    }
    return false;
}

// The level pods share a single card, and its owner field says which pod is using it. The pod goes
// from idle to shown when the player comes within the radius, to fading when the player leaves,
// and back to idle when the card is transparent. Coming back during the fade shows the card again,
// as this pod still owns it.
void ZepaPod::LevelSplashStep() {
    Character* player = Player();
    if (player == nullptr) return;
    auto find = MakeMessage<MsgGetOverlay>();
    find.type = kLevelSplashType;
    Broadcast(find);
    auto* splash = dynamic_cast<LevelSplash*>(find.overlay);
    // The level splash belongs to the screens; without one there is nothing
    // to show, and the camera stays where it is.
    if (splash == nullptr) return;
    const float d = (player->m_position.Xyz() - m_position.Xyz()).Length();
    Object* owner = splash->m_owner.Get();

    if (m_splashFading) {
        if (owner != this) {
            // Another pod took the card over.
            m_splashFading = false;
        } else {
            splash->Update(0.016f);
            if (splash->m_alpha < kFadedOut) {
                m_splashFading = false;
                splash->Reset();
            }
        }
    }

    // A character shut in a pod (this one or another on its way out of the
    // level) takes no new card.
    const bool free = player->HasFlag(ObjectFlags::Active) && player->HasFlag(ObjectFlags::Visible);
    if (!m_splashShown && free && d < m_levelSplashRadius && (owner == nullptr || owner == this) &&
        !NearerLevelPodShowsCard(*player, d)) {
        auto level = MakeMessage<MsgFindLevel>();
        level.name = m_nextLevel.c_str();
        Broadcast(level);
        if (level.level != nullptr) {
            if (CameraTrigger* camera = GetLevelSplashCamera()) camera->Fire();
            splash->SetLevelName(m_nextLevel);
            splash->m_world = level.level->m_world;
            splash->Show();
            splash->m_owner = this;
            m_splashShown = true;
            m_splashFading = false;
        }
    }

    if (!m_splashShown) return;
    splash->Update(0.016f);
    if (!(d > m_levelSplashRadius)) return;
    // The stored pose is refreshed before the return message goes out, so the view goes back to a
    // camera that suits the character now in play.
    if (m_returnPosePending) {
        m_returnPosePending = false;
        KeepReturnPose(*player);
    }
    // Back to the camera the view had before the splash camera took it.
    auto back = MakeMessage<MsgReturnToPreviousCamera>();
    Broadcast(back);
    // The card fades out before it lets another pod show it.
    splash->m_fadingIn = false;
    m_splashShown = false;
    m_splashFading = true;
}

// One message does both jobs: the first broadcast fills in the pose, then the id is changed and
// the same data is sent again to be stored as the previous pose. Camera types 4 to 6 belong to
// characters, so they are swapped for the current player's type. The filled message is returned so
// the caller can send it on under a further id.
MessageOf<MsgGetReturnCameraPose> ZepaPod::KeepReturnPose(const Character& player) {
    auto pose = MakeMessage<MsgGetReturnCameraPose>();
    Broadcast(pose);
    if (pose.cameraType >= 4 && pose.cameraType <= 6) pose.cameraType = CharacterCameraType(player.GetType());
    pose.id = MsgSetPreviousCameraPose;
    Broadcast(pose);
    return pose;
}

void ZepaPod::BeginEntering() {
    m_entering = true;
    Character* player = Player();
    if (!m_levelStart && player != nullptr) player->EnterPod(true, this);
    // The view's previous pose is saved as the return pose before FocusCamera asks for the switch
    // to the pod. A level start skips this, as no character walked in.
    if (m_levelPod && !m_levelStart) {
        auto previous = MakeMessage<MsgGetPreviousCameraPose>();
        Broadcast(previous);
        previous.id = MsgSetReturnCameraPose;
        Broadcast(previous);
    }
    FocusCamera();
}

void ZepaPod::FocusCamera() {
    m_cameraOffset.z = m_cameraOffsetValue;
    auto focus = MakeMessage<MsgSwitchCamera>();
    focus.cameraType = 7;
    focus.cutTime = -1;
    focus.target = this;
    Broadcast(focus);
    // Without a camera switch to take the request, the view camera is put
    // over the pod, so the door still opens.
    auto get = MakeMessage<MsgGetCamera>();
    Broadcast(get);
    // A type other than 7 after the broadcast means nobody took the switch. Setting the camera's x
    // and y to the pod's satisfies CheckCameraArrival, which would otherwise keep the door shut.
    if (get.camera != nullptr && get.camera->GetType() != 7) {
        get.camera->m_position = Vector4(m_position.x, m_position.y, 1000.0f, get.camera->m_position.w);
    }
    auto trigger = MakeMessage<MsgSetCameraTrigger>();
    Broadcast(trigger);
}

void ZepaPod::CloseDoor() {
    PlayDoor("close");
    // At a level start nobody has just walked in, so there is no sound and no character to hide.
    if (!m_levelStart) {
        auto shop = MakeMessage<MsgIsShopMode>();
        Broadcast(shop);
        if (!m_quiet && !m_menu && shop.value == 0) PlaySound("ZepapodDoorClose");
        if (Character* player = Player()) {
            player->SetVisible(false);
            player->SetActive(false);
        }
    }
    m_entering = false;
    m_doorClosing = true;
}

void ZepaPod::BeginTurning() {
    if (m_exitPod || m_levelPod || m_challengePod || m_shopPod || m_creditsPod) {
        Activate();
        return;
    }
    m_turning = true;
    const Vector3 facing(m_up.y, -m_up.x, m_up.z);
    // The cosine of the angle between the current facing and the rest facing.
    const float c = Clamp1(facing.x * m_restFacing.x + facing.y * m_restFacing.y + facing.z * m_restFacing.z);
    if (!m_startedHere && !m_quiet && !m_menu) PlaySound("ZepapodRotation");
    // Despite its name, m_rotationSpeed is the number of updates the turn takes. The substitute 1
    // avoids dividing by zero; with zero or less TurnStep makes no turn and goes straight to
    // waiting for the camera.
    const float frames = m_rotationSpeed > 0.0f ? m_rotationSpeed : 1.0f;
    // Angles below about 2.6 degrees are not worth a turn, but the pod still waits out the same
    // number of updates.
    if (std::fabs(c - 1.0f) <= 0.001f) {
        m_turnStep = 0.0f;
    } else {
        float step = std::acos(c) * kRadiansToDegrees;
        const float upDot = m_up.x * m_restFacing.x + m_up.y * m_restFacing.y + m_up.z * m_restFacing.z;
        // The arc cosine gives only the size of the angle; the side comes from whether the rest
        // facing lies toward up. With facing (1, 0), up (0, 1) and rest facing (0, 1), the angle
        // is +90, and over 30 updates each step is 3 degrees counterclockwise.
        if (upDot < 0.0f) step = -step;
        m_turnStep = step / frames;
    }
    m_turnFrameCount = 0;
}

void ZepaPod::TurnStep() {
    if (static_cast<float>(m_turnFrameCount) < m_rotationSpeed) {
        // Turn the up vector about the pod's direction (the view axis).
        const float a = m_turnStep * kDegreesToRadians;
        const float c = std::cos(a);
        const float s = std::sin(a);
        const float x = m_up.x * c - m_up.y * s;
        const float y = m_up.x * s + m_up.y * c;
        m_up = Vector4(x, y, m_up.z, 0.0f);
    } else {
        // Once the turn is over, each further update asks again whether the camera is there, and
        // the door stays shut until it is.
        CheckCameraArrival();
    }
    ++m_turnFrameCount;
}

void ZepaPod::CheckCameraArrival() {
    if (m_held) return;
    auto get = MakeMessage<MsgGetCamera>();
    Broadcast(get);
    // With no camera to wait for, the door opens at once.
    const bool arrived = get.camera == nullptr ||
                         (std::fabs(get.camera->m_position.x - m_position.x) <= kCameraArrival &&
                          std::fabs(get.camera->m_position.y - m_position.y) <= kCameraArrival);
    if (!arrived) return;
    OpenDoor();
    StopSound("ZepapodRotation", false);
}

void ZepaPod::OpenDoor() {
    if (!m_menu) PlaySound("ZepapodDoorOpen");
    PlayDoor("open");
    m_doorOpening = true;
    m_turning = false;
}

// The character is switched and placed first, so everything after it works on the one that really
// comes out. A frog is launched along the pod's facing before its modes are reset. The player is
// fetched again at the end, then activated, told it is leaving the pod and updated once with no
// time passing.
void ZepaPod::ReleasePlayer() {
    m_doorOpening = false;
    SwitchAndPlacePlayer();
    MarkReached();
    Character* player = Player();
    if (auto* frog = dynamic_cast<Frog*>(player)) {
        LaunchFrog();
        frog->ResetModes();
        frog->Launch(false, 0.0f);
    }
    FireCameraTrigger();
    m_releasing = true;
    player = Player();
    if (player != nullptr) {
        player->SetActive(true);
        player->EnterPod(false, this);
        player->Update(0.0f);
    }
}

// Decides whether the fail settings apply: the character in SwitchAndPlacePlayer, the force in
// LaunchFrog and the direction in StartLevelHere. Pods that are no level pods always get false.
bool ZepaPod::LeadsToAnUnfinishedLevel() {
    if (!m_levelPod) return false;
    auto completed = MakeMessage<MsgIsLevelCompleted>();
    Broadcast(completed);
    return completed.value == 0;
}

void ZepaPod::SwitchAndPlacePlayer() {
    // Later choices override earlier ones: the pod's own character, then the remembered one for
    // shop and credits pods, then the fail character for an unfinished level.
    int32_t kind = m_characterKind;
    if (m_refusedEntry) {
        // Let out as it came in, and the way back is not touched.
        Character* player = Player();
        if (player != nullptr) {
            player->SetPosition(m_position.x, m_position.y, m_position.z, m_position.w);
            player->m_velocity = Vector3();
        }
        return;
    }
    if (m_shopPod || m_creditsPod) {
        auto back = MakeMessage<MsgGetReturnCharacter>();
        Broadcast(back);
        kind = back.value;
    }
    if (LeadsToAnUnfinishedLevel()) kind = m_failType;
    auto change = MakeMessage<MsgSwitchCharacter>();
    change.value = kind;
    Broadcast(change);
    // Fetched only after the switch message, which may have put another character in play.
    Character* player = Player();
    if (player == nullptr) {
        ConsoleLine("ZepaPod", "no character to let out of the pod");
        return;
    }
    player->SetPosition(m_position.x, m_position.y, m_position.z, m_position.w);
    player->m_velocity = Vector3();

    if (m_levelPod) {
        m_returnPosePending = true;
        auto pose = KeepReturnPose(*player);
        pose.id = MsgWriteLevelPodCamera;
        Broadcast(pose);
        auto save = MakeMessage<MsgGetSaveFile>();
        Broadcast(save);
        if (save.saveFile != nullptr) {
            // The pod is entered under the level name it leads to, and this must come before the
            // write request below, or the file would be written without it.
            save.saveFile->SetLevelPod(m_nextLevel);
            auto write = MakeMessage<MsgWriteSaveFile>();
            write.saveFile = save.saveFile;
            Broadcast(write);
        }
        auto icon = MakeMessage<MsgShowSaveIcon>();
        Broadcast(icon);
    }
}

void ZepaPod::MarkReached() {
    auto checkpoint = MakeMessage<MsgSetCheckpoint>();
    checkpoint.object = this;
    Broadcast(checkpoint);
    // Entry, exit, level, shop and credits pods show no time; a challenge pod does.
    if (!m_entryPod && !m_exitPod && !m_levelPod && !m_shopPod && !m_creditsPod) {
        auto time = MakeMessage<MsgShowTimeCounter>();
        Broadcast(time);
    }
}

void ZepaPod::LaunchFrog() {
    float force = m_force;
    // A character refused by a pod that leads nowhere leaves with the normal force, even if the
    // level is unfinished.
    if (!m_refusedEntry && LeadsToAnUnfinishedLevel()) force = m_failForce;
    auto launch = MakeMessage<MsgFrogAttachToPole>();
    launch.launchForce = force;
    // The launch direction is the pod's facing: up (0, 1) sends the frog along (1, 0).
    launch.launchDirectionX = m_up.y;
    launch.launchDirectionY = -m_up.x;
    launch.launchPointX = m_position.x;
    launch.launchPointY = m_position.y;
    Broadcast(launch);
}

void ZepaPod::FireCameraTrigger() {
    // The shop and the credits keep the camera that StartLevelHere gave them.
    if (InShopOrCredits(*this) || m_menu) return;
    if (m_entryPod && !m_startedHere) MoveCameraToPod();
    Character* player = Player();
    if (player == nullptr) return;
    CameraTrigger* camera = GetCameraTrigger();
    if (camera != nullptr) {
        // A character camera follows the character let out, which may be
        // another than the pod's own (a return character, a fail type).
        if (camera->m_cameraKind == CameraTriggerKind::Target || camera->m_cameraKind == CameraTriggerKind::TargetZoom) {
            AimCameraAtCharacter(player->GetType());
        }
        camera->Fire();
        return;
    }
    // Without a camera trigger the view goes to the character's own camera.
    auto follow = MakeMessage<MsgSwitchCamera>();
    follow.cameraType = player->CameraTypeOfKind();
    follow.cutTime = -1;
    follow.target = player;
    Broadcast(follow);
    auto trigger = MakeMessage<MsgSetCameraTrigger>();
    Broadcast(trigger);
}

void ZepaPod::MoveCameraToPod() {
    auto get = MakeMessage<MsgGetCamera>();
    Broadcast(get);
    if (get.camera != nullptr) get.camera->m_position = m_position;
}

// Ends the release once the character is clear of the entrance. A level pod stays open and ready
// for the next entry; other pods shut the door, become solid to collisions and stay done. The
// quiet flag is cleared before the closing sound, so that sound is heard after a respawn too.
void ZepaPod::FinishRelease() {
    m_refusedEntry = false;
    m_done = true;
    m_startedHere = false;
    m_releasing = false;
    m_levelStart = false;
    m_quiet = false;
    if (m_challengePod) {
        auto off = MakeMessage<MsgSetChallengeMode>();
        Broadcast(off);
    }
    auto shop = MakeMessage<MsgIsShopMode>();
    Broadcast(shop);
    if (m_levelPod) {
        m_done = false;
        // Left over from CloseDoor; if it stayed set, the next update would take the closing
        // branch instead of watching the entrance.
        m_doorClosing = false;
        return;
    }
    PlayDoor("close");
    if (!m_menu && shop.value == 0) PlaySound("ZepapodDoorClose");
    SetNoCollide(false);
}

// Looks the level up by name and hands over to it. Level, challenge, shop and credits pods load it
// directly and set their mode. A plain exit pod shows the win screen first, except in challenge
// mode, where it loads directly as well.
void ZepaPod::Activate() {
    auto recording = MakeMessage<MsgIsRecording>();
    Broadcast(recording);
    if (recording.value != 0) {
        auto stop = MakeMessage<MsgSetRecording>();
        Broadcast(stop);
    }
    auto find = MakeMessage<MsgFindLevel>();
    find.name = m_nextLevel.c_str();
    Broadcast(find);
    if (find.level == nullptr) {
        // A pod that leads nowhere loads no stranger and shuts nobody in: its
        // door opens again and lets the character out as it came.
        ConsoleLine("ZepaPod", "the pod leads to \"%s\", which is no level; its door opens again",
                    m_nextLevel.c_str());
        // Stays set until the release ends, so that SwitchAndPlacePlayer neither changes the
        // character nor touches the saved way back.
        m_refusedEntry = true;
        m_doorClosing = false;
        OpenDoor();
        return;
    }
    const int32_t levelId = find.level->GetIndex();
    // An exit pod does not become the checkpoint, since the player is leaving the level through
    // it.
    if (!m_exitPod) {
        auto checkpoint = MakeMessage<MsgSetCheckpoint>();
        checkpoint.object = this;
        Broadcast(checkpoint);
    }
    if (m_levelPod || m_challengePod || m_shopPod || m_creditsPod) {
        auto load = MakeMessage<MsgLoadLevel>();
        load.level = levelId;
        load.showWinScreen = 1;
        Broadcast(load);
        if (m_levelPod) {
            auto splash = MakeMessage<MsgGetOverlay>();
            splash.type = kLevelSplashType;
            Broadcast(splash);
            // Clears the card at once instead of letting it fade, as the pod is done after this.
            if (splash.overlay != nullptr) splash.overlay->Reset();
        }
        if (m_challengePod) {
            auto on = MakeMessage<MsgSetChallengeMode>();
            on.on = 1;
            Broadcast(on);
        } else if (m_shopPod) {
            auto on = MakeMessage<MsgSetShopMode>();
            on.on = 1;
            Broadcast(on);
        } else if (m_creditsPod) {
            auto on = MakeMessage<MsgSetCreditsMode>();
            on.on = 1;
            Broadcast(on);
        }
        if (m_exitPod) {
            auto challenge = MakeMessage<MsgIsChallengeMode>();
            Broadcast(challenge);
            if (challenge.value != 0) {
                auto complete = MakeMessage<MsgCompleteChallenge>();
                Broadcast(complete);
            }
        }
        // Remembers who went in, so that a shop or credits pod can let the same character out; 0
        // stands for no player.
        if (m_levelPod || m_shopPod || m_creditsPod) {
            auto back = MakeMessage<MsgSetReturnCharacter>();
            Character* player = Player();
            back.value = player != nullptr ? player->GetType() : 0;
            Broadcast(back);
        }
    } else {
        auto challenge = MakeMessage<MsgIsChallengeMode>();
        Broadcast(challenge);
        if (challenge.value != 0) {
            auto load = MakeMessage<MsgLoadLevel>();
            load.level = levelId;
            load.showWinScreen = 1;
            Broadcast(load);
        } else {
            auto win = MakeMessage<MsgShowWinScreen>();
            win.value = levelId;
            Broadcast(win);
        }
    }
    // The closing flag is still set and the door is finished, so without this the next update
    // would activate the pod and load the level again.
    m_done = true;
}

// ---- Level start and respawn -----------------------------------------------

void ZepaPod::StartLevelHere() {
    // Must be set before BeginEntering and CloseDoor, which then skip the entry call on the
    // character, the return pose, the sound and the hiding.
    m_levelStart = true;
    auto get = MakeMessage<MsgGetCamera>();
    Broadcast(get);
    auto shop = MakeMessage<MsgIsShopMode>();
    Broadcast(shop);
    auto credits = MakeMessage<MsgIsCreditsMode>();
    Broadcast(credits);
    if (get.camera != nullptr) get.camera->m_position = Vector4(m_position.x, m_position.y, 1000.0f, get.camera->m_position.w);
    m_done = false;
    m_turning = false;
    m_releasing = false;
    m_doorOpening = false;
    BeginEntering();
    CloseDoor();
    FinishDoor();
    if (shop.value != 0) {
        auto cut = MakeMessage<MsgSwitchCamera>();
        cut.cameraType = 2;
        cut.x = m_position.x + 10000.0f;
        cut.y = m_position.y;
        cut.z = 2500.0f;
        cut.cutTime = -1;
        Broadcast(cut);
        // In shop mode the door opening, the release and its end all run within this call, without
        // waiting for a turn, the camera or the character to move away.
        OpenDoor();
        FinishDoor();
        ReleasePlayer();
        FinishRelease();
    } else if (credits.value != 0) {
        auto fly = MakeMessage<MsgSwitchCamera>();
        fly.cameraType = 3;
        fly.x = m_position.x + 100000.0f;
        fly.y = m_position.y;
        fly.z = 22500.0f;
        fly.speed = 0.0004f;
        fly.cutTime = -1;
        Broadcast(fly);
    }
    if (m_challengePod && m_partner) m_partner->ShutDoor();
    if (LeadsToAnUnfinishedLevel()) {
        const Vector3& d = m_failDirection;
        // Turns the fail direction into an up vector whose facing points that way: direction (0,
        // 1) gives up (-1, 0), and from that the facing (0, 1).
        m_up = Vector4(-d.y, d.x, -d.z, 0.0f);
    }
    m_startedHere = true;
}

void ZepaPod::RespawnPlayer() {
    Character* player = Player();
    if (player != nullptr) player->SetPosition(m_position.x, m_position.y, m_position.z, m_position.w);
    // Clears the stages that Update tests ahead of m_doorClosing; one left over from an
    // interrupted release would hide the closing stage set below.
    m_done = false;
    m_turning = false;
    m_releasing = false;
    m_doorOpening = false;
    BeginEntering();
    CloseDoor();
    FinishDoor();
    if (m_entryPod) {
        // An entry pod ignores updates without this flag, and FinishRelease cleared it when the
        // player first left.
        m_startedHere = true;
        SetNoCollide(true);
    }
    auto death = MakeMessage<MsgAddDeath>();
    Broadcast(death);
    // Set after CloseDoor has run, so it mutes the rotation sound of the coming turn;
    // FinishRelease clears it.
    m_quiet = true;
}

void ZepaPod::PlacePlayer() {
    Character* player = Player();
    if (player != nullptr) player->SetPosition(m_position.x, m_position.y, m_position.z, m_position.w);
    // Goes through the ordinary respawn, so this also sends the death message. The pod is made the
    // checkpoint afterwards and before the resume request, which depends on it.
    RespawnPlayer();
    auto checkpoint = MakeMessage<MsgSetCheckpoint>();
    checkpoint.object = this;
    Broadcast(checkpoint);
    auto get = MakeMessage<MsgGetCamera>();
    Broadcast(get);
    auto save = MakeMessage<MsgEditorSaveCamera>();
    save.camera = get.camera;
    Broadcast(save);
    auto resume = MakeMessage<MsgResumeFromCheckpoint>();
    Broadcast(resume);
}
