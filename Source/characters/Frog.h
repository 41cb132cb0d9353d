#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/CharacterBarLayout.h"
#include "engine/BezierSegment.h"
#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "objects/ObjectType.h"

class GravityGenerator;
class Land;
class LineShape;
class Mass;
class Model;
namespace msg {
struct FrogAttachToPole;
}
class RigidRectangle;
class RigidTriangle;
class Rope;
class Shape;

// The frog: hops in the direction of the stick whenever its feet touch
// something, turns its body to the land under it and to the surface it is
// about to land on, and jumps off steep walls. Its behaviour lives in the mode
// flags below, tested every frame in one fixed order.
class Frog : public Character {
public:
    explicit Frog(GameEngine& engine);
    ~Frog() override;

    void Init() override;
    void Start() override;
    void Update(float dt) override;
    void Reset() override;
    void HandleMessage(Message& message) override;
    void SetVisible(bool visible) override;
    void SetActive(bool active) override;
    void OnDestroy() override;

    void ProcessInput() override;
    void BuildTweakBar(TweakBar& bar) override;
    void Die(int milliseconds) override;
    void TeleportThroughPortal(Object* exit) override;
    void PredictPosition(Vector3& out, unsigned int frames) override;
    void EnterPod(bool entering, ZepaPod* pod) override;
    // The frog's own shapes and its tongue's masses are the frog's touch.
    bool OwnsBody(const RigidBody* body) const override;
    const Shape* TongueTip() const override;

    // Hops, jumps, turns and landings.
    void Jump();
    Vector3 ComputeJumpDirection(float angle);
    void StartWallJump();
    void ApplyAirControl();
    void TurnByStick();
    void TurnRightStep();
    void TurnLeftStep();
    void AlignToGround();
    void UpdateJumpTurn();
    void UpdateFallingTurn();
    void UpdateTumble();
    void StartLandingTurn(int lookAhead, int lead);
    // One step of a landing turn; true on the step it ends: its timer ran out
    // or the frog touched something.
    bool StepLandingTurn();
    bool PredictLanding(int frames, float& angle);
    void PlayLandingEffect();
    void PlayHopSound();
    void RestoreWorldGravity();
    void ResetModes();
    // Launch poles, pods and trampolines.
    void AttachToPole(const msg::FrogAttachToPole& payload);
    void MoveToLaunchPole();
    void EnterCannon();
    void RideCannon();
    void UpdateCannon();
    void Launch(bool byTrampoline, float spin);
    void ReleasePole();
    void ResetTorques();

    // The tongue: the flick asked for by the right trigger, the lock-on's
    // answer, the flight of the tip along its path, and the retraction.
    void SetTarget(Object* target, float x, float y, float z) override;
    void Release() override;
    void UpdateTongueTrigger();
    void ClassifyTarget(int32_t type);
    void PlaceTipAtMouth();
    void UpdateTongueFlight();
    void DrawTongueAlongPath(float t);
    void SampleFlickPath(float t);
    void BuildRetractingTongue(float t);
    void StartTongueRetract();
    // One frame of the retraction: the rope shortens into the mouth.
    void UpdateTongueRetraction();
    void PlaceTongueSegments();
    void IgnoreTongueCollisions();
    void DragTongueMasses();
    void ClearTongueTarget();
    Model* AddTongueSegment(bool last);
    void ClearTongueSegments();
    // The rope drops every link at once and the tip may touch things again.
    void DropTongue();
    // The tongue targets of the flight, one frame (the update's tongue step).
    void UpdateTongueTargets();

    // Swinger poles.
    // False when no rope could be made: the frog has let go then.
    bool StartSwing();
    void UpdateSwing();
    void FollowSwingBody();
    void ReelInOneLink();
    void ReleaseSwing();
    void AlignSwingBody();
    float AlignToSwingBody();
    // The swing body out of the world, left where it is.
    void HideSwingBody();
    // A tumble ends: the frog takes the swing body's turn and the body goes.
    void EndTumble();
    // Rotator poles.
    void GrabGear();
    void UpdateGearRide();
    void UpdateGearRelease();

    bool FeetTouching() const;
    bool BodyTouching() const;
    bool IsTongueIdle() const;
    bool IsJumping() const { return m_jumping || m_jumpReleased; }
    // The mouth offset of the current basis in world axes; the basis index is
    // clamped to the offsets there are.
    Vector3 MouthInWorld() const;
    // A land segment's slope as an angle in degrees, 0 to 360; a vertical
    // segment stands at 90.
    static float SegmentAngle(const LineShape& segment);

    // Tuned values (the tuning bar and Data/Frog.xml).
    float m_velocityPush = 0.0f;
    float m_tongueMass = 0.0f;
    float m_flickSpeed = 0.0f;
    float m_range = 0.0f;
    float m_swingForce = 0.0f;
    float m_zepapodEntrnanceSpeed = 0.0f;
    float m_jumpOrientation = 0.0f;
    float m_airControl = 0.0f;
    float m_rotatorSpeed = 0.0f;
    float m_goingOnPoleSpeed = 0.0f;
    float m_launchSequenceSpeed = 0.0f;
    float m_jumpDeceleration = 0.0f;
    float m_airControlTopSpeed = 0.0f;
    float m_jumpGravity = 0.0f;
    float m_lungePush = 0.0f;
    float m_highJumpPush = 0.0f;
    float m_highJumpAngle = 0.0f;
    float m_lungeAngle = 0.0f;
    float m_lungeFlipFactor = 0.0f;
    float m_jumpHillFactor = 0.0f;
    float m_wallJumpForce = 0.0f;
    float m_wallJumpFlipFactor = 0.0f;
    float m_wallJumpAngle = 0.0f;
    float m_turnForce = 0.0f;
    float m_ropeTorqueFactorB = 0.0f;
    float m_ropeTorqueFactorA = 0.0f;
    float m_fallingTimeOffset = 0.0f;
    float m_highJumpGravity = 0.0f;
    float m_rotatorExtraForce = 0.0f;
    int32_t m_fallingTime = 0;
    float m_flickSmoothA = 0.0f;
    float m_flickForce = 0.0f;
    float m_deathSpeed = 0.0f;
    int32_t m_fallTime = 0;
    float m_spiritForce = 0.0f;
    float m_spiritRate = 0.0f;
    float m_spiritDamping = 0.0f;
    float m_spiritBloom = 0.0f;
    Vector3 m_spiritScale{};
    Vector3 m_spiritColor{};
    float m_impactForce = 0.0f;
    float m_impactDuration = 0.0f;

    // Movement state.
    Vector3 m_aimDirection{};
    Vector3 m_grabPoint{};
    Vector3 m_mouthOffset{};
    Vector3 m_tonguePosition{};
    Vector3 m_launchDirection{};
    float m_launchForce = 0.0f;
    Vector3 m_launchPoint{};
    float m_gearRadius = 0.0f;
    float m_maxTongueLength = 0.0f;
    float m_slopeAngle = 0.0f;
    float m_rotatorSpeedFactor = 1.0f;
    // RotatorSpeed turned the gear's way at the attach: the ride's own, so
    // the tuned value stays as it was tuned.
    float m_rideRotatorSpeed = 0.0f;
    float m_wallJumpSide = 1.0f;
    float m_turnStep = 0.0f;
    int m_predictedLandingFrames = 0;
    Vector3 m_landingNormal{};
    float m_boxHeight = 40.0f;
    float m_boxWidth = 40.0f;
    Vector3 m_swingMouthOffset{};
    Vector3 m_gearDirection{};
    float m_poleTurnStep = 0.0f;
    float m_gearOrbitOffset = 0.0f;
    float m_flightParameter = 0.0f;
    int m_reelTarget = 0;
    int m_reelCount = 0;
    BezierSegment m_flickPath;
    Vector3 m_pathStart{};
    Vector3 m_pathControlA{};
    Vector3 m_pathControlB{};
    Vector3 m_pathEnd{};
    std::vector<Vector3> m_pathDirections;
    Vector3 m_lastSegmentPoint{};
    // The object the lock-on chose for the flight, or null.
    ObjectPtr<Object> m_tongueTarget;

    ObjectPtr<Rope> m_tongue;
    // The sensor mass at the tip of the tongue, made by Init; triggers that
    // ignore the tongue look for its circle among their contacts.
    ObjectPtr<Mass> m_tongueTip;
    ObjectPtr<Mass> m_tongueAnchor;
    ObjectPtr<RigidRectangle> m_boxBody;
    ObjectPtr<RigidTriangle> m_swingBody;
    std::vector<ObjectPtr<Model>> m_tongueSegments;
    GravityGenerator* m_localGravity = nullptr;
    ObjectPtr<Land> m_currentLand;
    // The index of the current segment among the current land's outline
    // edges, -1 for none; kept as an index because the edges can move.
    int m_currentSegment = -1;
    LineShape* CurrentSegment() const;
    ObjectPtr<Object> m_currentPole;
    FrameTimer* m_turnTimer = nullptr;
    FrameTimer* m_jumpTimer = nullptr;
    FrameTimer* m_spareTimer = nullptr;
    FrameTimer* m_fallTimer = nullptr;
    FrameTimer* m_wallJumpTimer = nullptr;
    std::vector<std::string> m_hopSounds;

    // Mode flags, all clear at construction.
    bool m_tongueAtLaunchPole = false;
    bool m_tongueAtSwingerPole = false;
    bool m_tongueAtRotatorPole = false;
    bool m_tongueAtEnemy = false;
    bool m_tongueFree = false;
    bool m_attachedToPole = false;
    bool m_tongueRetracting = false;
    bool m_flickRequested = false;
    bool m_falling = false;
    bool m_rotating = false;
    bool m_jumping = false;
    bool m_tumbling = false;
    bool m_swinging = false;
    bool m_ridingGear = false;
    bool m_approachingGear = false;
    bool m_movingToLaunchPole = false;
    bool m_reeling = false;
    bool m_launchedFromPole = false;
    bool m_inCannon = false;
    bool m_jumpReleased = false;
    bool m_heldOnCannonEntry = false;
    bool m_waitTriggerRelease = false;
    bool m_highJump = false;
    bool m_lunge = false;
    bool m_wallJump = false;
    bool m_wallJumpWaiting = false;
    bool m_tongueImpact = false;
    bool m_tongueBlocked = false;
    // A turn of the body about its up axis is under way; the frog faces +x.
    bool m_turning = false;
    bool m_facingRight = false;

    // Mouth offsets by shape basis. A deque: the reader appends two on every
    // read, and the tuning bar keeps the addresses of the first two, which
    // appending must not move.
    std::deque<Vector3> m_tongueAnchors{};

    // The edit limits of the frog's tuning-bar variables.
    using TuningLimit = BarLimit;
    static const std::vector<TuningLimit>& TuningLimits();

    // Clips held this long before their end play once and stop there.
    static constexpr float kHoldBeforeEnd = 0.03333f;

private:
    void PlayHeld(const char* clip, float startTime = 0.0f);
    const char* CurrentClipName() const;
    void FollowLand();
    void PlaceShapes();
    void ApplyTuning();
    void ReturnTimers();
    void BuildFlickPath();
    // The orientation and the ground and jump phases of a frog on no pole;
    // false when the update ends there (the wall cling).
    bool UpdateGroundModes();
};
