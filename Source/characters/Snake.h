#pragma once

#include <cstdint>

#include <vector>

#include "characters/Character.h"
#include "engine/Vector4.h"
#include "objects/ObjectType.h"

class BezierSegment;
class Land;
class Rope;
class SnakePart;
class VacuumTube;

// The snake: a physical rope of masses that crawls over land and wraps around planets.
class Snake : public Character {
public:
    explicit Snake(GameEngine& engine) : Character(engine) {
        m_type = ObjectType::Snake;
        // The bar's file is the character's tuning file, Data/Snake.xml.
        m_tweakBar.SetBar(nullptr, "Snake");
        // Only the rope's masses touch the world; the snake object follows them.
        SetFlag(ObjectFlags::Solid, false);
    }

    void Init() override;
    void HeldTuning(std::vector<HeldValue>& held) override;
    void Start() override;
    void Update(float dt) override;
    void Reset() override;
    void HandleMessage(Message& message) override;
    void OnDestroy() override;
    void DebugDraw(Graphics& graphics) override;
    void SetVisible(bool visible) override;
    void SetActive(bool active) override;
    void Translate(float dx, float dy, float dz) override;
    void ProcessInput() override;
    void Die(int milliseconds) override;
    void TeleportThroughPortal(Object* exit) override;
    void PredictPosition(Vector3&, unsigned int) override {}
    void SetTarget(Object* target, float x, float y, float z) override;
    void Release() override {}
    void EnterPod(bool entering, ZepaPod* pod) override;
    bool OwnsBody(const RigidBody* body) const override;
    void FallOutStep() override;
    const RigidBody& LeadBody() const override;
    std::vector<MeshRenderable*> SkinnedMeshes() override;
    // Every part was off screen in the last frame drawn.
    bool AllPartsCulled() const;

    // Mass i of the body (0 is the head, m_bones the tail end); null past the end.
    RigidBody* MassAt(int index) const;
    int MassCount() const;
    // The unit vector from mass 1 to the head (the kept one without a body).
    Vector3 GetHeadDirection() const;
    Rope* GetRope() const;
    void UpdateBody();
    void UpdateGroundState();
    void TakeOff();
    void Jump();
    void Stiffen();
    void Relax();
    void FitExtents();
    // Lays the body straight about the centre with m_bones links and fits
    // the parts, the contact flags and the circles to it.
    void BuildBody(const Vector3& centre);
    // The touch-down burst of mass index, once per landing of that mass.
    void TouchDown(int index);
    // The part turned along the bone from mass a to mass a + 1.
    void OrientPart(SnakePart& part, int a);
    // Step 11 of the update: a flip when the head is about to land upside down.
    void PredictLanding();
    // The planet messages: caught (when the game logic accepted) and let go.
    void AttachToPlanet(Object* planet, bool accepted);
    void DetachFromPlanet() { m_planetKind = 0; }
    // The tube's ride: taken in at its entrance, then carried segment by
    // segment; the stick does nothing meanwhile.
    void EnterVacuumTube(VacuumTube* tube);
    void RideVacuumTube();
    // The head points with the ground (false) or against it (true).
    void DetectFacing();
    // An idle snake on the ground slows down and does not slide back.
    void DampIdleBody();
    // The unit vector from the planet's centre to the head, zero without one.
    Vector3 OutwardFromPlanet() const;
    // The masses the magnet planet holding the snake holds; 0 for none.
    int HeldByPlanet() const;
    bool PlanetHoldsHead() const;
    // The facing on a planet: the head's turn about the planet's centre.
    bool FacingLeftOnPlanet() const;
    void CrawlOnMagnet(const Vector3& stick);

    // What the stick did on the ground this frame: a hop round or a crawl.
    enum class GroundStep { None, Turn, Move };
    GroundStep m_groundStep = GroundStep::None;

    ObjectPtr<Rope> m_rope;
    std::vector<ObjectPtr<SnakePart>> m_parts;
    std::vector<bool> m_boneContacts;
    float m_bodyLength = 0.0f;
    float m_halfExtentX = 0.0f;
    float m_halfExtentY = 0.0f;
    float m_wallJumpSide = 0.0f;
    Vector3 m_groundNormal{0.0f, 1.0f, 0.0f};
    Vector3 m_magnetGravity{};
    Vector3 m_lockOnDirection{};
    Vector3 m_bodyVelocity{};
    // The last non-zero head direction; the snake camera swings by its x.
    Vector4 m_headDirection{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_inAir = false;
    bool m_dancing = false;
    bool m_movingOnGround = false;
    bool m_facingLeft = false;
    bool m_danceJustEnded = false;
    bool m_stiff = false;
    bool m_triggerRearmed = false;
    bool m_stickHeldSinceLanding = false;
    bool m_mayJumpInAir = false;
    bool m_wallJump = false;
    bool m_accelerating = false;
    bool m_stickWasIdle = false;
    bool m_planetDetour = false;
    bool m_rotatorJumpUsed = false;
    bool m_ridingTube = false;
    // Set by the bar's "GrowSnake": the body is rebuilt every frame to m_bones.
    bool m_rebuild = false;
    bool m_flipping = false;
    int m_flipFrames = 0;
    float m_thickness = 0.0f;
    bool m_enteringTube = false;
    float m_tubeSpeed = 0.0f;
    int m_tubeSegment = 0;
    ObjectPtr<VacuumTube> m_tube;
    int m_danceFrames = 0;
    // The type id of the planet holding the snake (21 rotator, 22 magnet), 0 for none.
    int32_t m_planetKind = 0;
    ObjectPtr<Object> m_planet;
    // The land the head last touched; its nearest edge gives the ground normal.
    ObjectPtr<Land> m_currentLand;
    FrameTimer* m_afterTakeOffTimer = nullptr;
    FrameTimer* m_danceTimer = nullptr;
    FrameTimer* m_accelerationTimer = nullptr;
    FrameTimer* m_wallJumpTimer = nullptr;
    FrameTimer* m_planetDetourTimer = nullptr;

    float m_headMass = 0.0f;
    float m_turnSpeed = 0.0f;
    float m_turnDepthSpeed = 0.0f;
    float m_turnDepthReset = 0.0f;
    float m_damping = 0.0f;
    float m_chargeForce = 0.0f;
    float m_airControlForce = 0.0f;
    float m_danceForce = 0.0f;
    float m_planetSpeed = 0.0f;
    float m_planetDanceSpeed = 0.0f;
    float m_liftUpFactor = 0.0f;
    float m_pullFactor = 0.0f;
    float m_straightingSpeed = 0.0f;
    float m_onPlanetMass = 0.0f;
    float m_onPlanetIndividualMass = 0.0f;
    float m_onPlanetLiftUpFactor = 0.0f;
    float m_straightingUpDeceleration = 0.0f;
    float m_onPlanetStraightingSpeed = 0.0f;
    float m_diveSpeed = 0.0f;
    float m_landingSpeed = 0.0f;
    float m_landingDistance = 0.0f;
    float m_steepnessFactor = 0.0f;
    float m_airDeceleration = 0.0f;
    float m_downHillDamping = 0.0f;
    float m_backwardDamping = 0.0f;
    float m_landingSaveFactor = 0.0f;
    float m_airRetrievalForce = 0.0f;
    float m_defaultChargeForce = 0.0f;
    float m_afterJumpForce = 0.0f;
    float m_highJumpImpulse = 0.0f;
    float m_recoilVelocity = 0.0f;
    float m_superJumpHeuristic = 0.0f;
    float m_attackSpeed = 0.0f;
    float m_enemyKillSlowDown = 0.0f;
    float m_attackStopTreshold = 0.0f;
    float m_attackMaxVel = 0.0f;
    float m_attackVertFactor = 0.0f;
    float m_attackHorFactor = 0.0f;
    float m_attackSeparationMin = 0.0f;
    float m_maxSteepness = 0.0f;
    float m_fallingControlForce = 0.0f;
    float m_headAirMass = 0.0f;
    float m_zepapodEntranceSpeed = 0.0f;
    float m_inAirDamping = 0.0f;
    float m_extraDashSpeed = 0.0f;
    float m_wallJumpFactor = 0.0f;
    float m_wallJumpAngle = 0.0f;
    float m_hopAngle = 0.0f;
    float m_accelerationPush = 0.0f;
    float m_wallJumpForce = 0.0f;
    float m_boneLength = 0.0f;
    // The set-up lays the bones the body art's width apart: the tuning keeps
    // the bone length that was read until the bar changes it.
    float m_readBoneLength = 0.0f;
    float m_setUpBoneLength = 0.0f;
    float m_cameraZoomFactor = 0.0f;
    float m_cameraZoomSlowDown = 0.0f;
    float m_cameraVelocityPush = 0.0f;
    int32_t m_planetDetourTimeFactor = 0;
    int32_t m_chargeDuration = 0;
    int32_t m_rotateBodySpeed = 0;
    int32_t m_afterJumpDuration = 0;
    int32_t m_superJumpMaxForce = 0;
    int32_t m_accelerationTime = 0;
    int32_t m_wallJumpTime = 0;
    int32_t m_width = 0;
    int32_t m_bones = 0;
};
