#pragma once

#include <cstdint>

#include "characters/Character.h"
#include "engine/BezierSegment.h"
#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "objects/ObjectType.h"

class BoosterRing;
class BoosterTube;
struct FrameTimer;

// The pelican: hovers with a slow bob, charges where it faces when the stick
// is pushed and steers with it, bursts on the right trigger, loops over when
// it flies upside down, swirls into a locked-on target, bounces off walls,
// walks along land, takes boosts from rings and rides booster tubes in three
// lanes. It never feels the world's gravity and stays on the gameplay plane.
class Pelican : public Character {
public:
    explicit Pelican(GameEngine& engine);
    ~Pelican() override;

    void Init() override;
    void Start() override;
    void Update(float dt) override;
    void Reset() override;
    void HandleMessage(Message& message) override;
    void DebugDraw(Graphics& graphics) override;
    void OnDestroy() override;
    void SetVisible(bool visible) override;
    void SetActive(bool active) override;
    void ProcessInput() override;
    void BuildTweakBar(TweakBar& bar) override;
    void HeldTuning(std::vector<HeldValue>& held) override;
    void Die(int milliseconds) override;
    void TeleportThroughPortal(Object* exit) override;
    void PredictPosition(Vector3& out, unsigned int frames) override;
    void SetTarget(Object* target, float x, float y, float z) override;
    void Release() override;
    void EnterPod(bool entering, ZepaPod* pod) override;

    // Flight steps.
    void Fly();
    void Walk();
    void Levitate();
    void PitchToVelocity();
    void Upright();
    void AlignToGround();
    // The half loop; the camera starts it on a tube entry.
    void StartTurn();
    void TurnStep();
    void SnapFacing(bool facing);
    void SwirlAttack();
    void UpdateSwirl();
    void EndSwirl();
    void ComboStep();
    void BounceOff(float x, float y, float z);
    void EmitImpact();
    void EndGlide();
    void PlayChargeAnimation();
    void PlayStateAnimation();
    void PlayWalkAnimation();
    bool GroundProbeTouching() const;
    bool FrontTouching() const;

    // Tubes and rings.
    void EnterBoosterTube(BoosterTube* tube);
    void RideTube();
    void BoostThroughRing(float x, float y, float z, BoosterRing* ring);

    // The forward axis: along up turned a quarter toward the facing.
    Vector3 Forward() const;
    // The side vector of a tangent: the tangent turned a quarter clockwise.
    static Vector3 Side(const Vector3& t) { return Vector3(t.y, -t.x, t.z); }

    float m_steerForce = 0.0f;
    Vector3 m_chargeCol{};
    float m_levitationForce = 0.0f;
    // The hover force's side, flipped every LevitationDelta; the tuned force
    // itself is never flipped.
    float m_levitationSide = 1.0f;
    float m_boostIncrement = 0.0f;
    float m_boostMax = 0.0f;
    float m_boostDeceleration = 0.0f;
    float m_boostTimer = 0.0f;
    float m_chargeRotation = 0.0f;
    float m_walkRotation = 0.0f;
    float m_walkHeuristic = 0.0f;
    float m_swirlForce = 0.0f;
    float m_swirlRotateSpeed = 0.0f;
    float m_swirlDecelaration = 0.0f;
    float m_swirlMinRotateSpeed = 0.0f;
    float m_swirlSmoothFactor = 0.0f;
    float m_enterZepapodSpeed = 0.0f;
    float m_turboForce = 0.0f;
    float m_turboJerk = 0.0f;
    float m_turboSteerForce = 0.0f;
    float m_boosterTubeZoom = 0.0f;
    float m_boosterTubeFrontOffset = 0.0f;
    int32_t m_levitationDelta = 0;
    int32_t m_dizzyDuration = 0;
    int32_t m_zepapodChargeTime = 0;
    int32_t m_releasedTime = 0;
    int32_t m_comboTime = 0;
    int32_t m_rollTime = 0;
    int32_t m_impactInterval = 0;

    // State.
    float m_boostFactor = 1.0f;
    Vector3 m_boostDirection{};
    Vector3 m_rideTangent{};
    Vector3 m_ridePoint{};
    BezierSegment m_rideSegment;
    int32_t m_segmentIndex = 0;
    int32_t m_lane = 0;
    int32_t m_previousLane = 0;
    float m_laneOffset = 0.0f;
    float m_laneDirection = 1.0f;
    ObjectPtr<BoosterRing> m_ring;
    ObjectPtr<BoosterTube> m_tube;
    float m_swirlSpeed = 0.0f;
    int32_t m_swirlPasses = 0;
    int32_t m_swirlPassLimit = 1;
    float m_savedDamping = 0.0f;
    float m_burstSpeed = 0.0f;
    float m_burstAngle = 0.0f;
    Vector3 m_targetDirection{};
    ObjectPtr<Object> m_targetObject;
    ObjectPtr<Object> m_exitPortal;
    int32_t m_teleportFrames = 0;
    // Frames of a half loop; 20 from the start so that a loop begun before
    // the first charge (a tube entry) never counts an underflowed length.
    unsigned int m_turnFrames = 20;
    // What the pelican camera reads besides the ride: nothing changes it.
    float m_lookAheadDistance = 0.0f;
    int32_t m_keptLevitationDelta = 0;

    uint8_t m_isCharging = 0;
    uint8_t m_isHit = 0;
    uint8_t m_isWalking = 0;
    uint8_t m_looping = 0;
    uint8_t m_chargeRequested = 0;
    uint8_t m_glideEnded = 0;
    uint8_t m_isUprighting = 0;
    uint8_t m_isBoosting = 0;
    uint8_t m_ridingTube = 0;
    uint8_t m_awaitTriggerRelease = 0;
    uint8_t m_boostDecaying = 0;
    uint8_t m_walkSide = 0;
    uint8_t m_leftBoosterTube = 0;
    uint8_t m_laneSwitching = 0;
    uint8_t m_laneLatch = 0;
    uint8_t m_isSwirling = 0;
    uint8_t m_swirlInverted = 0;
    uint8_t m_isReleased = 0;
    uint8_t m_leavingPod = 0;
    uint8_t m_isBursting = 0;
    uint8_t m_burstEnding = 0;
    uint8_t m_tubeEntryHold = 0;
    uint8_t m_tubeStickLatch = 0;
    uint8_t m_teleported = 0;
    uint8_t m_facingRight = 1;

    FrameTimer* m_levitationTimer = nullptr;
    FrameTimer* m_loopTimer = nullptr;
    FrameTimer* m_dizzyTimer = nullptr;
    FrameTimer* m_ringBoostTimer = nullptr;
    FrameTimer* m_spareTimer = nullptr;
    FrameTimer* m_comboTimer = nullptr;
    FrameTimer* m_releasedTimer = nullptr;
    FrameTimer* m_glideEndTimer = nullptr;
    FrameTimer* m_upsideDownTimer = nullptr;
    FrameTimer* m_impactTimer = nullptr;

    static constexpr float kPlaneZ = -200.0f;
    static constexpr float kRideSpeed = 3500.0f;
    static constexpr float kLaneOffset = 475.0f;
    static constexpr int kGroundProbe = 7;
    static constexpr int kShapeCount = 8;

private:
    // The timers' fields, in the order they are borrowed.
    FrameTimer** TimerSlot(int index);
    // Position of shape i, or the body's when the shape file lacks it.
    Vector3 ShapePosition(int index) const;
    // The collision set of the clip playing, -1 for a clip outside the five.
    int BasisOfCurrentClip() const;
    const char* CurrentClipName() const;
    void PlayOnceHeld(const char* clip, float blend, float holdBeforeEnd);
    // Moves a segment's control points by offset × the side vector of its
    // tangents at the control-point parameters.
    static BezierSegment ShiftSegment(const BezierSegment& segment, float offset);
    // Places the shapes of the current basis around the body.
    void PlaceShapes();
    // The shapes a pelican needs when its shape file gives fewer.
    void EnsureShapes();
    bool m_previousStickHadInput = false;
    float m_previousUpY = 1.0f;
};
