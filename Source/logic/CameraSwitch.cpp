/*
 * Owns the cameras, built in pool blocks, decides which one renders and answers the camera
 * messages. Once Init has run, HandleMessage passes set-up records to SetUpCamera, which prepares
 * the camera of the wanted type, makes it active and notes the set-up in m_currentPose. Except for
 * the plain and input-controlled types, it first copies m_currentPose to m_keptPose, and
 * RestoreKeptPose sends that kept pose back through the same path. Shutdown has to detach the
 * render camera before the cameras are destroyed.
 */
#include "logic/CameraSwitch.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/GameEngine.h"
#include "logic/CameraType.h"
#include "logic/CutCamera.h"
#include "logic/FrogCamera.h"
#include "logic/InputControlledCamera2D.h"
#include "logic/InputControlledCamera3D.h"
#include "logic/PelicanCamera.h"
#include "logic/SimpleTargetCamera.h"
#include "logic/SnakeCamera.h"
#include "logic/TargetCamera.h"
#include "logic/TransitionCamera.h"
#include "objects/Object.h"
#include "rendering/Camera.h"

namespace {

// The depth of the gameplay plane: a transition's zoom is its distance to it.
constexpr float kGameplayPlaneZ = -200.0f;

// The record a pose is set up from again.
msg::CameraSetup SetupOf(const CameraPose& pose) {
    msg::CameraSetup setup{};
    setup.x = pose.m_position.x;
    setup.y = pose.m_position.y;
    setup.z = pose.m_position.z;
    setup.zoom = pose.m_zoom;
    setup.angle = pose.m_angle;
    setup.speed = pose.m_speed;
    setup.cutTime = pose.m_cutTime;
    // If the reference yields null, SetUpCamera leaves the target camera on the object it already
    // follows.
    setup.target = pose.m_target.Get();
    setup.cameraType = pose.m_cameraType;
    return setup;
}

}  // namespace

std::size_t CameraSwitch::LargestCameraSize() {
    // This is the pool's block size, and placement new does not check the fit, so a class that
    // BuildCamera can build must be listed here.
    return std::max({sizeof(Camera), sizeof(CutCamera), sizeof(TransitionCamera), sizeof(PelicanCamera),
                     sizeof(FrogCamera), sizeof(SnakeCamera), sizeof(TargetCamera), sizeof(SimpleTargetCamera),
                     sizeof(InputControlledCamera2D), sizeof(InputControlledCamera3D)});
}

CameraSwitch::CameraSwitch(GameEngine& engine)
    : System(engine), m_pool(LargestCameraSize(), kCamerasPerBlock) {}

// Sends no message to rendering; that is done in Shutdown, after which the list is empty and this
// has nothing left to destroy.
CameraSwitch::~CameraSwitch() { DestroyCameras(); }

void CameraSwitch::Init() { m_ready = true; }

void CameraSwitch::Update(float dt) {
    if (Camera* camera = ActiveCamera()) camera->Update(dt);
}

void CameraSwitch::Shutdown() {
    // Rendering lets go of the camera before its block goes back.
    if (ActiveCamera() != nullptr) {
        auto detach = MakeMessage<MsgSetRenderCamera>();
        detach.camera = nullptr;
        Broadcast(detach);
    }
    for (Camera* camera : m_cameras) {
        // DestroyCameras does not remove the tweak, so it has to happen here while the frog camera
        // still exists.
        if (auto* frog = dynamic_cast<FrogCamera*>(camera)) frog->RemoveTweak();
    }
    DestroyCameras();
    m_currentPose = CameraPose{};
    m_keptPose = CameraPose{};
    m_cameraTrigger.Reset();
    m_previousCameraTrigger.Reset();
    m_ready = false;
}

void CameraSwitch::DestroyCameras() {
    for (Camera* camera : m_cameras) {
        camera->~Camera();
        m_pool.Release(camera);
    }
    m_cameras.Clear();
    // The index is a position in m_cameras, so it must be reset together with the list.
    m_activeIndex = kNoActiveCamera;
}

Camera* CameraSwitch::FindCamera(int32_t type) const {
    for (Camera* camera : m_cameras) {
        if (camera->GetType() == type) return camera;
    }
    return nullptr;
}

// Positions stay valid as long as cameras are only appended and are dropped all at once, as
// CreateCamera and DestroyCameras do. Removing a single camera would shift the ones behind it and
// make m_activeIndex point at the wrong one.
std::size_t CameraSwitch::IndexOfCamera(const Camera* camera) const {
    std::size_t index = 0;
    for (Camera* listed : m_cameras) {
        if (listed == camera) return index;
        ++index;
    }
    return kNotListed;
}

Camera* CameraSwitch::ActiveCamera() const {
    if (m_activeIndex == kNoActiveCamera) return nullptr;
    std::size_t index = 0;
    for (Camera* camera : m_cameras) {
        // Compares before counting on: with m_activeIndex 2, the third camera in the list is
        // answered.
        if (index++ == m_activeIndex) return camera;
    }
    return nullptr;
}

Camera* CameraSwitch::BuildCamera(int32_t type) {
    // Taken before the type is known to be buildable, which is why the default case has to give
    // the block back.
    void* block = m_pool.Allocate();
    GameEngine& engine = Engine();
    switch (type) {
        case CameraType::Plain:
            return new (block) Camera();
        case CameraType::Cut:
            return new (block) CutCamera();
        case CameraType::Transition:
            return new (block) TransitionCamera();
        case CameraType::Pelican:
            return new (block) PelicanCamera(engine);
        case CameraType::Frog:
            return new (block) FrogCamera(engine);
        case CameraType::Snake:
            return new (block) SnakeCamera(engine);
        case CameraType::Target:
            return new (block) TargetCamera(engine);
        case CameraType::SimpleTarget:
            return new (block) SimpleTargetCamera(engine);
        case CameraType::InputControlled2D:
            return new (block) InputControlledCamera2D();
        case CameraType::InputControlled3D:
            return new (block) InputControlledCamera3D();
        default:
            m_pool.Release(block);
            return nullptr;
    }
}

Camera* CameraSwitch::CreateCamera(int32_t type) {
    if (!CameraType::IsValid(type)) return nullptr;
    // Keeps the list to one camera per type: a repeated request answers the camera built earlier,
    // with its state untouched.
    if (Camera* existing = FindCamera(type)) return existing;
    Camera* camera = BuildCamera(type);
    if (camera == nullptr) return nullptr;
    m_cameras.PushBack(camera);
    // The character cameras and the simple target camera look for their
    // target as soon as they exist.
    if (type == CameraType::Pelican || type == CameraType::Frog || type == CameraType::Snake ||
        type == CameraType::SimpleTarget) {
        // The cast relies on these four classes deriving from TargetCamera; add a type to the
        // condition only if it does too.
        static_cast<TargetCamera*>(camera)->FindTarget();
    }
    // The first camera built becomes the active one. It must already be in the list, because
    // ActivateCamera looks up its position there.
    if (m_activeIndex == kNoActiveCamera) ActivateCamera(type);
    return camera;
}

Camera* CameraSwitch::ActivateCamera(int32_t type) {
    Camera* camera = GetCamera(type);
    if (camera == nullptr) return nullptr;
    const std::size_t index = IndexOfCamera(camera);
    // Activating the camera that is already active sends no message.
    if (index == m_activeIndex) return camera;
    // Set before the broadcast, so ActiveCamera already answers the new camera while receivers
    // handle the message.
    m_activeIndex = index;
    auto render = MakeMessage<MsgSetRenderCamera>();
    render.camera = camera;
    Broadcast(render);
    return camera;
}

void CameraSwitch::SetUpCamera(const msg::CameraSetup& setup) {
    const int32_t type = setup.cameraType;
    if (!CameraType::IsValid(type)) return;
    // Read before any camera is built or activated, so that it names the outgoing camera whose
    // view the new one may take over.
    Camera* active = ActiveCamera();

    switch (type) {
        case CameraType::Plain:
        case CameraType::InputControlled2D:
        case CameraType::InputControlled3D: {
            // The view carries over as it is; neither pose changes, so a later
            // return still finds the pose kept before.
            Camera* camera = GetCamera(type);
            if (camera == nullptr) return;
            if (active != nullptr && active != camera) camera->TakeViewFrom(*active);
            ActivateCamera(type);
            return;
        }
        case CameraType::Cut: {
            auto* cut = static_cast<CutCamera*>(GetCamera(type));
            if (cut == nullptr) return;
            // Must come before m_currentPose is overwritten below. With pose A current, a cut to B
            // leaves A kept and B current; a return then sets up A and keeps B, so a second return
            // goes back to B.
            m_keptPose = m_currentPose;
            cut->SetPose(setup.x, setup.y, setup.z, 1.0f, setup.zoom, setup.angle);
            ActivateCamera(type);
            break;
        }
        case CameraType::Transition: {
            auto* transition = static_cast<TransitionCamera*>(GetCamera(type));
            if (transition == nullptr) return;
            m_keptPose = m_currentPose;
            transition->SetPose(setup.x, setup.y, setup.z, 1.0f, setup.zoom, setup.angle);
            transition->SetSpeed(setup.speed);
            // The flight starts where the view is.
            active = ActiveCamera();
            // Looked up again because CreateCamera activates the first camera built, which may be
            // this very one. A transition that is already active goes on from its own view.
            if (active != nullptr && active != transition) transition->TakeViewFrom(*active);
            // Has to follow TakeViewFrom, since it measures from the position the flight starts
            // at: a z of -1000 gives |-200 + 1000| = 800. It replaces the zoom the camera holds at
            // this point.
            transition->m_zoom = std::fabs(kGameplayPlaneZ - transition->m_position.z);
            ActivateCamera(type);
            break;
        }
        default: {
            // The target cameras, types 4 to 8.
            m_keptPose = m_currentPose;
            // Activation comes first here, but active still points to the outgoing camera, so its
            // position can be copied below.
            auto* camera = static_cast<TargetCamera*>(ActivateCamera(type));
            if (camera == nullptr) return;
            // A set-up without a target keeps the one the camera follows.
            if (setup.target != nullptr) camera->SetTarget(setup.target);
            // The view does not jump on the switch.
            if (active != nullptr && active != camera) {
                camera->m_position = active->m_position;
            }
            // Only the type and target are noted; position, zoom, angle and speed in the current
            // pose stay as the last cut or transition left them. A null target is noted as null
            // even though the camera may go on following an earlier object.
            m_currentPose.m_cameraType = type;
            m_currentPose.m_target = setup.target;
            return;
        }
    }

    // Only a cut or a transition gets this far; the other cases have returned.
    m_currentPose.m_position = Vector4(setup.x, setup.y, setup.z, 1.0f);
    m_currentPose.m_zoom = setup.zoom;
    m_currentPose.m_angle = setup.angle;
    m_currentPose.m_speed = setup.speed;
    m_currentPose.m_cameraType = type;
}

void CameraSwitch::AssignCharacterCamera(const msg::SetCharacterCamera& record) {
    // Character kinds 1, 2, 3 have the camera types 4, 5, 6.
    if (record.kind < 1 || record.kind > 3) return;
    // No pose changes here. Kind 3 gives 4 + (3 - 1) = 6, the snake camera.
    GetCamera(CameraType::Pelican + (record.kind - 1));
}

// SetupOf makes a separate copy, which matters because SetUpCamera overwrites m_keptPose while it
// is still reading the set-up.
void CameraSwitch::RestoreKeptPose() { SetUpCamera(SetupOf(m_keptPose)); }

void CameraSwitch::HandleMessage(Message& message) {
    // Before Init and after Shutdown a query goes unanswered: its fields stay as the sender filled
    // them.
    if (!m_ready) return;
    switch (message.id) {
        case MsgSetCharacterCamera:
            AssignCharacterCamera(As<MsgSetCharacterCamera>(message));
            break;
        case MsgLevelStarted:
            // Every level has characters of its own: the character cameras
            // start over on them, the snake camera's swing and heading too.
            for (int32_t type : {CameraType::Pelican, CameraType::Frog, CameraType::Snake}) {
                // FindCamera builds nothing; a character camera created later looks for its target
                // in CreateCamera.
                if (Camera* camera = FindCamera(type)) static_cast<TargetCamera*>(camera)->FindTarget();
            }
            break;
        case MsgSwitchCamera:
            SetUpCamera(As<MsgSwitchCamera>(message));
            break;
        case MsgGetCameraOfType: {
            auto& query = As<MsgGetCameraOfType>(message);
            query.camera = GetCamera(query.type);
            break;
        }
        case MsgReturnToPreviousCamera:
            // The previous trigger itself stays. After triggers A and then B, a return makes A
            // current while the previous one is still A.
            m_cameraTrigger = m_previousCameraTrigger.Get();
            RestoreKeptPose();
            break;
        case MsgSetPreviousCameraPose: {
            const auto& record = As<MsgSetPreviousCameraPose>(message);
            // Replaces the kept pose without moving any camera; it takes effect at the next
            // return. The kept speed and cut time are left as they were.
            m_keptPose.m_position.x = record.x;
            m_keptPose.m_position.y = record.y;
            m_keptPose.m_position.z = record.z;
            m_keptPose.m_zoom = record.zoom;
            m_keptPose.m_angle = record.angle;
            m_keptPose.m_target = record.target;
            m_keptPose.m_cameraType = record.cameraType;
            break;
        }
        case MsgGetPreviousCameraPose: {
            // Taken by reference, since the answer is written into the sender's message.
            auto& record = As<MsgGetPreviousCameraPose>(message);
            record.x = m_keptPose.m_position.x;
            record.y = m_keptPose.m_position.y;
            record.z = m_keptPose.m_position.z;
            record.zoom = m_keptPose.m_zoom;
            record.angle = m_keptPose.m_angle;
            record.target = m_keptPose.m_target.Get();
            record.cameraType = m_keptPose.m_cameraType;
            break;
        }
        case MsgSetCameraTrigger:
            // The old trigger has to be saved before the next line replaces it. Setting the same
            // trigger twice makes it both current and previous.
            m_previousCameraTrigger = m_cameraTrigger.Get();
            m_cameraTrigger = As<MsgSetCameraTrigger>(message).object;
            break;
        case MsgGetCameraTrigger:
            As<MsgGetCameraTrigger>(message).object = m_cameraTrigger.Get();
            break;
        default:
            break;
    }
}
