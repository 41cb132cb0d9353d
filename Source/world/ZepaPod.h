#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "objects/Interactable.h"
#include "objects/ObjectType.h"

class CameraTrigger;
class Character;
class Graphics;
class LevelSplash;

// A pod: a capsule with a door that the character goes into. By its flags it
// leads into another level, a challenge, the shop or the credits, lets the
// player out as another character, or serves as a checkpoint; every level
// starts in one (the level starter) and ends in a gold one (the exit pod).
//
// Every frame a pod runs a small state machine, tested in this order: done,
// turning, releasing, door opening, door closing, entering, idle.
class ZepaPod : public Interactable {
public:
    explicit ZepaPod(GameEngine& engine);

    void Init() override;
    void Start() override;
    void Update(float dt) override;
    void Reset() override;
    // A pod whose card is up stays in play out of view, so the card fades.
    void SetCulled(bool culled) override;
    // The entrance circle in green and the core circle in blue.
    void DebugDraw(Graphics& graphics) override;
    // The editor's copy: the pod's kind, flags, values and next level, with
    // camera triggers (and a checkpoint trigger) of its own.
    void CopyTo(Object* clone) override;
    // Kills the triggers the pod owns: its camera, its level-splash camera
    // and its checkpoint trigger.
    void OnDestroy() override;
    // The pod's camera triggers move with it.
    void Translate(float dx, float dy, float dz) override;
    // The editor's box selection: never the level starter or the exit pod.
    bool HitTest(float x, float y, float z, float halfWidth, float halfHeight) override;
    void SetPersistent() override;
    void ClearPersistent() override;
    void BuildShapes() override;
    void OnTriggered(Trigger* trigger) override;

    // The pod's own camera trigger: a disabled target camera of the pod's
    // character, made when the pod has none.
    void CreateCameraTrigger();
    // A level pod's second camera: a disabled transition that flies to 2000
    // units in front of the pod while the level splash shows.
    void CreateLevelSplashCamera();
    CameraTrigger* GetCameraTrigger() const;
    CameraTrigger* GetLevelSplashCamera() const;
    // A target camera follows the character the pod's kind names.
    void AimCameraAtCharacter(int32_t kind);
    // Whether the level file keeps the pod's cameras: one the pod makes again
    // as it was made (at Init) need not be written. The camera trigger is
    // written whenever the splash camera is, as a reader takes the first
    // camera for it.
    bool KeepsCameraTrigger() const;
    bool KeepsLevelSplashCamera() const;

    void AddRecord(const char* name) { m_records.emplace_back(name != nullptr ? name : ""); }
    const std::string& GetNextLevel() const { return m_nextLevel; }

    // Level start, respawn and placing the player for a recorded run.
    void StartLevelHere();
    void RespawnPlayer();
    void PlacePlayer();

    // The steps of the state machine.
    void FacePlayer();
    bool IsAtEntrance();
    bool HasLeftEntrance();
    bool IsAtCore();
    void BeginEntering();
    void CloseDoor();
    void BeginTurning();
    void TurnStep();
    void CheckCameraArrival();
    void OpenDoor();
    bool IsDoorOpen() const { return m_doorOpening && IsDoorAnimationDone(); }
    void ReleasePlayer();
    void SwitchAndPlacePlayer();
    void MarkReached();
    void LaunchFrog();
    void FireCameraTrigger();
    void MoveCameraToPod();
    void FinishRelease();
    void FocusCamera();
    void Activate();
    // The return pose, with the camera of the character in play for a
    // character camera, becomes the camera the view goes back to; the record
    // is handed back.
    MessageOf<MsgGetReturnCameraPose> KeepReturnPose(const Character& player);
    // The level splash of a level pod while the character stands near it.
    bool NearerLevelPodShowsCard(const Character& player, float d);
    void LevelSplashStep();
    // A checkpoint pod that has not moved yet waits for its trigger, then
    // moves to its SleepPos.
    void CheckpointStep();
    // Closes the door at once: the pod is solid and cannot be entered.
    void ShutDoor();

    // The door clip: "open" or "close", played once and held at its end.
    void PlayDoor(const char* clip);
    // Jumps the door clip to its end.
    void FinishDoor();
    // The door clock runs with the game's frames, so a pod that is off
    // screen (and so not animated by the renderer) still opens. A pod whose
    // mesh has no such clip counts its door as moved at once.
    void TickDoor(float dt);
    bool IsDoorAnimationDone() const;
    // A level pod whose level is not finished yet: it lets out and launches
    // by its fail values.
    bool LeadsToAnUnfinishedLevel();

    Vector3 EntranceCentre() const;
    Vector3 CoreCentre() const;
    Character* Player() const { return GetPlayer(); }

    // Fields, as the level files and per-kind globals name them.
    bool m_entryPod = false;  // the level starter
    bool m_exitPod = false;
    bool m_levelPod = false;
    bool m_challengePod = false;
    bool m_done = false;
    bool m_turning = false;
    bool m_isCheckpoint = false;
    bool m_pelicanCharge = false;
    bool m_entering = false;
    bool m_doorClosing = false;
    bool m_doorOpening = false;
    bool m_startedHere = false;
    bool m_releasing = false;
    bool m_levelStart = false;
    bool m_quiet = false;
    bool m_held = false;
    bool m_challengeEntrance = false;
    bool m_challengeExit = false;
    bool m_checkpoint = false;
    bool m_checkpointMoved = false;
    bool m_shopPod = false;
    bool m_creditsPod = false;
    bool m_checkpointMoving = false;
    bool m_splashShown = false;
    bool m_splashFading = false;
    bool m_returnPosePending = false;
    // The pod leads to no level: it lets the character out again as it came.
    bool m_refusedEntry = false;
    float m_entranceRadius = 140.0f;
    float m_coreRadius = 0.0f;
    float m_force = 1.0f;
    float m_failForce = 0.0f;
    float m_turnStep = 0.0f;
    float m_rotationSpeed = 60.0f;
    float m_cameraOffsetValue = 0.0f;
    float m_levelSplashRadius = 0.0f;
    int32_t m_turnFrameCount = 0;
    Vector3 m_restFacing{};
    Vector3 m_failDirection{};
    int32_t m_characterKind = 0;
    int32_t m_failType = 0;
    Vector3 m_entranceOffset{91.33f, 0.0f, 0.0f};
    Vector3 m_coreOffset{};
    ObjectPtr<Object> m_cameraTrigger;
    ObjectPtr<Object> m_levelSplashCamera;
    ObjectPtr<Object> m_checkPointTrigger;
    std::string m_nextLevel{};
    std::vector<std::string> m_records{};
    int32_t m_medalCount = 0;
    ObjectPtr<ZepaPod> m_partner;
    Vector3 m_sleepPosition{};
    Vector3 m_placedPosition{};
    Vector3 m_startPositionKept{};
    int32_t m_keptLevelTime = 0;
    int32_t m_keptBalls = 0;
    int32_t m_keptDiamonds = 0;

    // Seconds of the door clip played so far, and where it ends.
    float m_doorTime = 0.0f;
    float m_doorEnd = 0.0f;
    bool m_doorHasClip = false;

    // The camera is close enough to the pod, in x and in y, to open.
    static constexpr float kCameraArrival = 25.0f;
    static constexpr float kCheckpointStep = 100.0f;
};
