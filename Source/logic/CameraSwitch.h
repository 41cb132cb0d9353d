#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/BlockPool.h"
#include "engine/CheckedPtr.h"
#include "engine/PooledList.h"
#include "engine/System.h"
#include "logic/CameraPose.h"

class Camera;
class Object;

// Owns every game camera: at most one of each camera type, built in its own
// pool the first time the type is asked for and kept until Shutdown. It knows
// which one is active and hands that one to rendering (MsgSetRenderCamera),
// so Graphics always draws through the active camera. Everything else drives
// it by message: camera triggers, pods, the win screen, the characters and
// the level editor send MsgSwitchCamera with a camera set-up record.
//
// It also keeps the active camera trigger and the one before it
// (MsgSetCameraTrigger, MsgGetCameraTrigger), both checked references.
class CameraSwitch : public System {
public:
    static constexpr std::size_t kCamerasPerBlock = 128;
    // The active index while no camera is active.
    static constexpr std::size_t kNoActiveCamera = 2000;
    // What IndexOfCamera answers for a camera that is not listed.
    static constexpr std::size_t kNotListed = 1000;

    explicit CameraSwitch(GameEngine& engine);
    ~CameraSwitch() override;

    void Init() override;
    // The active camera's Update with the frame's dt; nothing while none is.
    void Update(float dt) override;
    // Detaches rendering from the active camera, then destroys every camera.
    void Shutdown() override;
    // Ignores every message while not ready (before Init, after Shutdown).
    void HandleMessage(Message& message) override;

    // The camera of the type, built when there is none (the first camera ever
    // built becomes the active one); null for a type outside 1..10.
    Camera* CreateCamera(int32_t type);
    Camera* GetCamera(int32_t type) { return CreateCamera(type); }
    bool HasCamera(int32_t type) const { return FindCamera(type) != nullptr; }
    std::size_t IndexOfCamera(const Camera* camera) const;
    // Makes the camera of the type the active one and tells rendering; the
    // camera already active is returned without a message.
    Camera* ActivateCamera(int32_t type);
    Camera* ActiveCamera() const;

    // The handlers of MsgSwitchCamera, MsgSetCharacterCamera and
    // MsgReturnToPreviousCamera.
    void SetUpCamera(const msg::CameraSetup& setup);
    void AssignCharacterCamera(const msg::SetCharacterCamera& record);
    void RestoreKeptPose();

    const CameraPose& CurrentPose() const { return m_currentPose; }
    const CameraPose& KeptPose() const { return m_keptPose; }
    std::size_t CameraCount() const { return m_cameras.Size(); }
    bool IsReady() const { return m_ready; }
    Object* ActiveCameraTrigger() const { return m_cameraTrigger.Get(); }
    Object* PreviousCameraTrigger() const { return m_previousCameraTrigger.Get(); }

    // The size of the largest camera class: the pool's block size.
    static std::size_t LargestCameraSize();

private:
    Camera* FindCamera(int32_t type) const;
    Camera* BuildCamera(int32_t type);
    void DestroyCameras();

    PooledList<Camera*> m_cameras;
    CameraPose m_currentPose{};
    CameraPose m_keptPose{};
    std::size_t m_activeIndex = kNoActiveCamera;
    BlockPool m_pool;
    bool m_ready = false;
    ObjectPtr<Object> m_cameraTrigger{};
    ObjectPtr<Object> m_previousCameraTrigger{};
};
