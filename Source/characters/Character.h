#pragma once

#include <cstdint>
#include <vector>

#include "engine/CheckedPtr.h"
#include "engine/TweakBar.h"
#include "engine/Vector3.h"
#include "physics/RigidBody.h"

class MeshRenderable;
class ParticleEffect;
class Shape;
class Shield;
class ZepaPod;
struct FrameTimer;
struct Texture;

// The base of the three playable characters: the tuning values their tuning
// files fill by attribute name, the tuning bar whose file is the character's
// tuning file ("Pelican", "Frog", "Snake": Data/<name>.xml), the twelve input
// bytes the game logic writes every frame, the shield and death effects, and
// the two ends of a life: the game-over sequence and the fall-out respawn.
//
// The base also gives the least body a character needs to stand in a level:
// one circle shape with mass and gravity. Each kind replaces Init and Update
// with its own movement.
class Character : public RigidBody {
public:
    explicit Character(GameEngine& engine);
    ~Character() override;

    void Init() override;
    void Update(float dt) override;
    void Reset() override;
    void HandleMessage(Message& message) override;
    void OnDestroy() override;
    // A character is never marked culled, so it is updated and drawn off
    // screen; going off screen drives the fall-out respawn instead.
    void SetCulled(bool culled) override;

    // The operations every kind provides, in their fixed order.
    virtual void ProcessInput();
    virtual void BuildTweakBar(TweakBar& bar);
    virtual void Die(int milliseconds);
    virtual void TeleportThroughPortal(Object* exit);
    virtual void PredictPosition(Vector3& out, unsigned int frames);
    virtual void SetTarget(Object* target, float x, float y, float z);
    virtual void Release();
    virtual void EnterPod(bool entering, ZepaPod* pod);

    // Makes the character's bar in the bar layer and adds every value its
    // tuning file holds, each in the group of its file element, so
    // that MsgWriteCharacterTuning writes the file the reader reads. The
    // frog's two tongue anchors join the bar once it holds them (after its
    // file was read). Calling it again adds nothing new.
    void CreateTuningBar();
    // The bar's limits, steps, separators and drawing order, once it holds
    // its variables.
    void ArrangeTuningBar();
    // The bar stands at the top right of the frame.
    void PlaceTuningBar();
    // The bar goes with the character (shown while it is), and shows only in
    // edit or debug mode: a tuning panel is no part of the game a player
    // meets. Refresh applies the rule again when a mode changes.
    void ShowTuningBar(bool withCharacter);
    void RefreshTuningBar();

    // The part of Init every kind runs first.
    void InitCommon();
    // The part of Update every kind runs each frame.
    void UpdateCommon();
    // The death pause has begun: the camera closes in, the glow pulses, the
    // character bursts, and the level is left.
    void GameOver();
    void UpdateGameOver();
    // The fall-out: the camera lets the character fall out of view, and the
    // level is left a while after it went off screen.
    void UpdateRespawn();

    // The one answer to "does this touch come from the player": the shape
    // belongs to the character in play, to one of its own bodies or to a body
    // the kind owns (the snake's rope masses, the frog's tongue masses). Every
    // world object that acts on the player when touched asks this.
    static bool IsPlayerContact(const Character* player, const Shape* shape);
    // The body whose motion is the character's own: the character itself;
    // the snake's head mass (its own body never moves).
    virtual const RigidBody& LeadBody() const { return *this; }
    // The bodies a kind carries besides itself; the base owns itself and the
    // bodies made its children.
    virtual bool OwnsBody(const RigidBody* body) const;
    // The circle at the tip of the tongue while one is out; a kind without a
    // tongue has none. Triggers that ignore the tongue compare with it.
    virtual const Shape* TongueTip() const { return nullptr; }

    // The side a portal sends the player out on: its Direction's sign, +1
    // for anything that is not a portal. Every kind leaves a portal by it.
    static float PortalSide(const Object* exit);
    // The impact burst at a point: the particles fly along the surface whose
    // normal is given, starting up to spread along it and depthSpread deep.
    void EmitImpact(const Vector3& at, const Vector3& normal, float spread, float depthSpread);
    // The kind's own step while it falls out, before the off-screen wait:
    // the snake moves its body there and tells when all of it left the view.
    virtual void FallOutStep() {}
    // The death spirit rises from where the character burst.
    void EmitDeathSpirit();
    // The skins the save file names for this kind, on every mesh it wears.
    void ApplySavedSkins();
    void SetDiffuseSkin(const char* name);
    void SetGlowSkin(const char* name);
    // The mesh renderables that wear the skin: the character's own mesh; the
    // snake's are its parts'.
    virtual std::vector<MeshRenderable*> SkinnedMeshes();

    Vector3 GetMoveInput();
    Vector3 GetAimInput();
    static bool HasInput(const Vector3& input) { return input.x != 0.0f || input.y != 0.0f; }
    // 'q': writes the tuning file (MsgWriteCharacterTuning) with the tuned
    // value in every field that play has changed (HeldTuning).
    void SaveTuning();
    // A tuning field whose value play (or the set-up) has replaced, and the
    // value its tuning holds.
    struct HeldValue {
        float* field;
        float tuned;
    };
    virtual void HeldTuning(std::vector<HeldValue>& held);
    // The character camera of this kind: 4 pelican, 5 frog, 6 snake.
    int32_t CameraTypeOfKind() const;
    Shield* GetShield() const;

    TweakBar m_tweakBar;
    float m_explosionForce = 0.0f;
    float m_explosionCount = 0.0f;
    // Milliseconds; the frog's is the one every kind's death waits on.
    int32_t m_explosionTime = 0;
    Vector3 m_explosionScale{};
    Vector3 m_impactScale{};
    float m_impactCount = 0.0f;
    float m_bloom = 0.0f;
    float m_speed = 1.0f;
    float m_restitution = 0.0f;
    float m_friction = 0.0f;
    float m_chargeSpeed = 0.0f;
    float m_orientationSpeed = 0.0f;
    float m_rangeWidth = 0.0f;
    float m_rangeHeight = 0.0f;
    float m_rangeOffsetX = 0.0f;
    float m_rangeOffsetY = 0.0f;
    Vector3 m_gravity{};

    Vector3 m_keptCameraOffset{};
    float m_cameraHeightOffset = 0.0f;
    float m_cameraAnchor = 0.0f;
    float m_pulseAngle = 0.0f;
    float m_pulseValue = 0.0f;
    float m_collectFrequencySpeed = 0.0f;
    float m_collectAmplitude = 0.0f;
    float m_collectReset = 0.0f;
    ObjectPtr<ZepaPod> m_pod;
    ObjectPtr<ParticleEffect> m_deathSpiritObject;
    ObjectPtr<ParticleEffect> m_impactObject;
    ObjectPtr<ParticleEffect> m_explosionObject;
    ObjectPtr<Shield> m_shieldObject;
    FrameTimer* m_deathTimer = nullptr;
    uint32_t* m_padBits = nullptr;

    // Written by the game logic every frame, for all three characters.
    bool m_leftTriggerPressed = false;
    bool m_rightTriggerPressed = false;
    bool m_leftTriggerReleased = false;
    bool m_rightTriggerReleased = false;
    bool m_leftTriggerHeld = false;
    bool m_rightTriggerHeld = false;
    bool m_leftStickPressed = false;
    bool m_rightStickPressed = false;
    bool m_leftStickReleased = false;
    bool m_rightStickReleased = false;
    bool m_leftStickHeld = false;
    bool m_rightStickHeld = false;

    bool m_inPod = false;
    bool m_tuningBarWithCharacter = false;
    bool m_tuningApplied = false;
    // Set when the tuning file was read: only tuning that was read is written
    // back.
    bool m_tuningRead = false;
    // A zoom camera trigger has put its own offset in place of the tuned one
    // (kept in m_keptCameraOffset).
    bool m_cameraOffsetPosed = false;
    bool m_debugDraw = false;
    bool m_isGameOver = false;
    bool m_waitingForCamera = false;
    bool m_isDead = false;
    bool m_respawnArmed = false;
    bool m_respawnReady = false;
    bool m_inMenu = false;
    bool m_cameraReturned = false;

    // The radius of the stand-in body the base gives a kind without its own.
    static constexpr float kBodyRadius = 40.0f;
    // The glow pulse bursts the character when its value lies in this window.
    static constexpr float kPulseLow = -1.35f;
    static constexpr float kPulseHigh = -1.25f;
    // The camera has closed in when its last step is shorter than this.
    static constexpr float kCameraSettled = 20.0f;
    // The stand-in walk speed (units a second) and the pull into a pod a frame.
    static constexpr float kWalkSpeed = 400.0f;
    static constexpr float kPodPullStep = 12.0f;

    // The lock-on search box, for the kinds' debug drawing.
    void DrawRange(Graphics& graphics);

protected:
    // The glow factor of every mesh the character wears.
    void SetGlow(float glow);
    // The named texture in one map of every mesh the character wears.
    void SetSkin(const char* name, Texture* MeshRenderable::*map);

private:
    // The frog carries the death and respawn timing for all three kinds.
    Character* TimingSource();
    void SubscribeOnce();
    bool m_subscribed = false;
    bool m_barArranged = false;
    // Degrees the pulse has run; the burst comes at half a turn at the latest.
    float m_pulseTravel = 0.0f;
    Vector3 m_keptCameraPosition{};
    bool m_cameraMeasured = false;
};
