/*
 * Runs the parts of a playable character's life that its kinds share: set-up, the per-frame
 * feeding of its effects, the two ways a level is left, skins and the tuning bar. InitCommon reads
 * the tuning and makes the timer, effects and shield; UpdateCommon then feeds them every frame,
 * partly from the frog's values. GameOver opens a sequence that UpdateGameOver steps through,
 * while SetCulled and UpdateRespawn pass two flags to each other for the fall-out; both endings
 * wait on the same timer. The rest of the game is reached by broadcasting a message and reading
 * the answer from its fields.
 */
#include "characters/Character.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterBarLayout.h"
#include "characters/Frog.h"
#include "characters/Pelican.h"
#include "data/SaveFile.h"
#include "data/CharacterTuningKeys.h"
#include "engine/Console.h"
#include "engine/FrameTimer.h"
#include "engine/GameEngine.h"
#include "engine/SoundEntry.h"
#include "logic/LogicItem.h"
#include "logic/DeathSpiritEffect.h"
#include "logic/ImpactEffect.h"
#include "logic/ParticleEffectItem.h"
#include "logic/ShieldEffect.h"
#include "objects/ObjectType.h"
#include "physics/CircleShape.h"
#include "physics/Shape.h"
#include "platform/BarLayer.h"
#include "rendering/Camera.h"
#include "rendering/Graphics.h"
#include "rendering/MeshRenderable.h"
#include "rendering/Texture.h"
#include "world/ParticleEffect.h"
#include "world/Portal.h"
#include "world/Shield.h"
#include "world/ZepaPod.h"

namespace {

// Pi / 180: the pulse angle is kept in degrees, and std::cos takes radians.
constexpr float kDegreesToRadians = 0.01745329251994f;
constexpr int32_t kKeyQ = 113;

// Null comes back both when nothing was made and when the object made is not a T, so one check by
// the caller covers both.
template <class T>
T* CreateOwned(Object& owner, int32_t type) {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = type;
    owner.Engine().Bus().Broadcast(create);
    return dynamic_cast<T*>(create.object);
}

// CameraTypeOfKind yields 4 to 7, all inside this range, so once UpdateGameOver's switch has taken
// effect it asks for no second one.
bool IsTargetCameraType(int type) { return type >= 4 && type <= 8; }
// The cut camera (2) and the transition camera (3).
bool IsStaticCameraType(int type) { return type == 2 || type == 3; }

// The spirit rises this far above where the character burst.
const Vector3 kSpiritRise(0.0f, 300.0f, 0.0f);

}  // namespace

Character::Character(GameEngine& engine) : RigidBody(engine) {
    m_position.z = -200.0f;
    SetFlag(ObjectFlags::Solid | ObjectFlags::Sensor, true);
}

// The bar is the character's; a handle the layer dropped already is ignored.
Character::~Character() { bars::DeleteBar(m_tweakBar.GetBar()); }

// Null until InitCommon has made a shield and again after OnDestroy, so callers must check.
Shield* Character::GetShield() const { return m_shieldObject.Get(); }

// Nothing clears the flag, so a second InitCommon on the same object does not subscribe again.
void Character::SubscribeOnce() {
    if (m_subscribed) return;
    Subscribe();
    m_subscribed = true;
}

// The order matters: InitCommon reads the tuning first, so the restitution and friction handed to
// the body further down are the values that were read.
void Character::Init() {
    InitCommon();
    CreateTuningBar();
    // The stand-in look: the kind's own mesh.
    if (GetRenderable() == nullptr) {
        switch (m_type) {
            case ObjectType::Pelican: SetMesh("Pelican"); break;
            case ObjectType::Frog: SetMesh("Frog"); break;
            case ObjectType::Snake: SetMesh("SnakeHead"); break;
            default: break;
        }
    }
    // The stand-in body: one circle with mass, under the level's gravity.
    if (m_shapes.empty()) {
        if (auto* circle = dynamic_cast<CircleShape*>(AddShape(ShapeKind::Circle))) {
            circle->m_radius = kBodyRadius;
            circle->SetPosition(m_position);
        }
    }
    m_inverseMass = 1.0f;
    SetRestitution(m_restitution);
    SetFriction(m_friction);
    ComputeBoundingRadius();
    // Opens the second half of UpdateCommon, which leaves the effects alone until the tuning is in
    // place.
    m_tuningApplied = true;
}

// The time step is unused: the pod pull is a fixed distance per call, and the stick sets a speed.
void Character::Update(float) {
    UpdateCommon();
    // The return below comes before ProcessInput, so a character in a pod ignores the stick even
    // when the pod pointer is null.
    if (m_inPod) {
        // Drawn toward the pod's core; the kinds have their own way in.
        if (ZepaPod* pod = m_pod.Get()) {
            const Vector3 toCore = pod->CoreCentre() - m_position.Xyz();
            const float distance = toCore.Length();
            // Limited to the distance left, so the pull ends on the core without overshooting:
            // from 100 units away it takes eight steps of 12 and one of 4.
            const float step = std::min(distance, kPodPullStep);
            // At the core itself the distance is 0, and the division below must not run.
            if (distance > 0.0f) {
                const Vector3 move = toCore * (step / distance);
                SetPosition(m_position.x + move.x, m_position.y + move.y, m_position.z + move.z, m_position.w);
            }
            m_velocity = Vector3();
        }
        return;
    }
    ProcessInput();
}

// Can run more than once on one object: the timer, each effect and the shield are made only while
// their slot is empty. The tuning is read first because the kept camera offset below is copied
// from it.
void Character::InitCommon() {
    auto tuning = MakeMessage<MsgReadCharacterTuning>();
    tuning.character = this;
    Broadcast(tuning);

    if (m_deathTimer == nullptr) {
        auto timer = MakeMessage<MsgCreateTimer>();
        Broadcast(timer);
        m_deathTimer = timer.timer;
    }
    auto bits = MakeMessage<MsgGetPadBits>();
    Broadcast(bits);
    // The pointer is kept and not the value, so a later read through it sees the bits as they are
    // then.
    m_padBits = bits.bits;

    // One row per effect: the slot to fill, the logic item to hang on the object, and a texture,
    // where null leaves the item's own in place.
    struct EffectSlot {
        ObjectPtr<ParticleEffect>* slot;
        int32_t item;
        const char* texture;
    };
    const EffectSlot effects[] = {
        {&m_deathSpiritObject, LogicItemType::DeathSpiritEffect, nullptr},
        {&m_impactObject, LogicItemType::ImpactEffect, "RivudezizPoof"},
        {&m_explosionObject, LogicItemType::ExplosionEffect, "RivudezizDeathExplosion"},
    };
    for (const EffectSlot& effect : effects) {
        if (*effect.slot) continue;
        auto* object = CreateOwned<ParticleEffect>(*this, ObjectType::ParticleEffect);
        // One failure does not stop the other effects; the code that uses the slots checks for an
        // empty one.
        if (object == nullptr) {
            ConsoleLine("Character", "no particle effect object could be made");
            continue;
        }
        *effect.slot = object;
        auto* item = dynamic_cast<ParticleEffectItem*>(object->GetOrAddItem(effect.item));
        if (item != nullptr && effect.texture != nullptr) item->SetTexture(effect.texture);
    }

    if (!m_shieldObject) {
        auto* shield = CreateOwned<Shield>(*this, ObjectType::Shield);
        if (shield != nullptr) {
            m_shieldObject = shield;
            // The slot is filled before this call, so GetShield already answers while the shield
            // sets itself up.
            shield->Init();
        } else {
            ConsoleLine("Character", "no shield could be made");
        }
    }

    // HeldTuning hands these values to the tuning file in place of whatever the running offset has
    // become, so the copy must follow the read above.
    m_keptCameraOffset = m_cameraOffset;
    AddSound("DeathExplosion");
    AddSound("DeathOverSound");
    m_collectFrequencySpeed = 25.0f;
    m_collectAmplitude = 20000.0f;
    m_collectReset = 200.0f;
    SubscribeOnce();
    AddTweakFloat("Character/CollectZepaballFrequencySpeed", &m_collectFrequencySpeed);
    AddTweakFloat("Character/CollectZepaballAmplitude", &m_collectAmplitude);
    AddTweakFloat("Character/CollectZepballReset", &m_collectReset);
}

// The shield follows the character from the first call, but the effects wait for m_tuningApplied
// and for a frog to answer. Their values are copied again on each call, so a change made on the
// bar reaches them at the next one.
void Character::UpdateCommon() {
    Shield* shield = m_shieldObject.Get();
    if (shield != nullptr) {
        shield->SetPosition(m_position.x, m_position.y, m_position.z, m_position.w);
        // Half the size plus a margin of 50, and the larger of the two serves both axes so the
        // shield stays round: a character 80 wide and 120 high gives 90 and 110, so r is 110.
        const float byWidth = GetWidth() * 0.5f + 50.0f;
        const float byHeight = GetHeight() * 0.5f + 50.0f;
        const float r = byWidth >= byHeight ? byWidth : byHeight;
        shield->m_scale.x = r;
        shield->m_scale.y = r;
        if (auto* effect = dynamic_cast<ShieldEffect*>(shield->FindItem(LogicItemType::ShieldEffect))) {
            effect->m_radius = r;
            // Asked on each call, so a shield raised elsewhere starts emitting at the next one,
            // and one already emitting is not started twice.
            if (shield->m_isUp && !effect->m_emitting) effect->Emit();
        }
    }
    if (!m_tuningApplied) return;
    Character* frog = TimingSource();
    if (frog == nullptr) return;
    auto* tuning = dynamic_cast<Frog*>(frog);
    if (tuning == nullptr) return;
    // Folds a missing object, a missing item and an item of another class into one null, so each
    // block below needs a single check.
    auto itemOf = [](const ObjectPtr<ParticleEffect>& object, int32_t kind) -> ParticleEffectItem* {
        ParticleEffect* effect = object.Get();
        return effect != nullptr ? dynamic_cast<ParticleEffectItem*>(effect->FindItem(kind)) : nullptr;
    };
    if (auto* spirit = dynamic_cast<DeathSpiritEffect*>(itemOf(m_deathSpiritObject, LogicItemType::DeathSpiritEffect))) {
        spirit->m_attractionForce = tuning->m_spiritForce;
        // A rate past what an int holds, or not a number, emits nothing.
        const float rate = tuning->m_spiritRate;
        // Both comparisons are false for NaN, and 2.0e9 lies below the int32_t limit of
        // 2147483647, so the cast stays in range. 12.7 becomes 12, and a negative rate becomes 0.
        spirit->m_period = rate >= 0.0f && rate < 2.0e9f ? static_cast<int32_t>(rate) : 0;
        spirit->m_damping = tuning->m_spiritDamping;
        spirit->m_scale = tuning->m_spiritScale;
        spirit->m_color = Vector4(tuning->m_spiritColor.x, tuning->m_spiritColor.y, tuning->m_spiritColor.z, 0.0f);
        spirit->m_bloom = tuning->m_spiritBloom;
        // The spirit's own particles wear the same look, seen whole.
        spirit->m_ownSize = tuning->m_spiritScale;
        spirit->m_ownColor = Vector4(tuning->m_spiritColor.x, tuning->m_spiritColor.y, tuning->m_spiritColor.z, 1.0f);
    }
    // Two sources meet here: force and life time are the frog's, count and scale this character's
    // own, so the kinds can differ in the number and size of their particles.
    if (ParticleEffectItem* impact = itemOf(m_impactObject, LogicItemType::ImpactEffect)) {
        impact->m_force = tuning->m_impactForce;
        impact->m_lifeTime = tuning->m_impactDuration;
        impact->m_count = m_impactCount;
        impact->m_scale = m_impactScale;
    }
    if (ParticleEffectItem* explosion = itemOf(m_explosionObject, LogicItemType::ExplosionEffect)) {
        explosion->m_force = m_explosionForce;
        explosion->m_scale = m_explosionScale;
        explosion->m_count = m_explosionCount;
        // The frog's time is in milliseconds and the item's in seconds: 1500 becomes 1.5.
        explosion->m_lifeTime = static_cast<float>(tuning->m_explosionTime) / 1000.0f;
    }
}

// May return null. UpdateCommon then leaves the effects as they are, UpdateGameOver bursts the
// character at its first pulse step, and UpdateRespawn waits 0 milliseconds.
Character* Character::TimingSource() {
    auto frog = MakeMessage<MsgGetCharacter>();
    frog.kind = ObjectType::Frog;
    Broadcast(frog);
    return frog.character;
}

int32_t Character::CameraTypeOfKind() const {
    switch (m_type) {
        case ObjectType::Pelican: return 4;
        case ObjectType::Frog: return 5;
        case ObjectType::Snake: return 6;
        default: return 7;
    }
}

// Goes through SkinnedMeshes, so a kind that overrides it gets the glow on all its parts.
void Character::SetGlow(float glow) {
    for (MeshRenderable* mesh : SkinnedMeshes()) mesh->m_glow = glow;
}

// The sign of m_direction.z mirrors the horizontal offset, and zero counts as positive: an offset
// of 50 at x 100 centres the box on 150, or on 50 for a negative z. The vertical offset is not
// mirrored.
void Character::DrawRange(Graphics& graphics) {
    const float side = m_direction.z < 0.0f ? -1.0f : 1.0f;
    graphics.DrawBox(m_rangeWidth * 0.5f, m_rangeHeight * 0.5f, 0.0f, m_position.x + side * m_rangeOffsetX,
                     m_position.y + m_rangeOffsetY, m_position.z, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}

// Prepares the state that UpdateGameOver works through. Angle and travel go back to 0 so that a
// second death pulses from the start.
void Character::GameOver() {
    m_pulseAngle = 0.0f;
    m_pulseTravel = 0.0f;
    m_isGameOver = true;
    m_waitingForCamera = true;
    auto music = MakeMessage<MsgGetLevelMusic>();
    Broadcast(music);
    if (music.sound != nullptr) music.sound->Stop();
    PlaySound("DeathOverSound");
}

// Each call does the work of one phase: waiting for the camera, pulsing until Die sets m_isDead,
// then waiting for the death timer. The first two return early.
void Character::UpdateGameOver() {
    auto* frog = dynamic_cast<Frog*>(TimingSource());
    const float deathSpeed = frog != nullptr ? frog->m_deathSpeed : 0.0f;
    const int explosionTime = frog != nullptr ? std::max(0, frog->m_explosionTime) : 0;

    if (m_waitingForCamera) {
        auto get = MakeMessage<MsgGetCamera>();
        Broadcast(get);
        Camera* camera = get.camera;
        if (camera != nullptr && !IsTargetCameraType(camera->GetType())) {
            auto switchCamera = MakeMessage<MsgSwitchCamera>();
            switchCamera.cameraType = CameraTypeOfKind();
            switchCamera.cutTime = -1;
            switchCamera.target = this;
            Broadcast(switchCamera);
            // Asked again because the switch may have put another camera in play, and the step
            // below must be measured on that one.
            get = MakeMessage<MsgGetCamera>();
            Broadcast(get);
            camera = get.camera;
        }
        // The camera's last step is measured here, frame to frame, so a
        // camera that does not move (or none at all) counts as settled.
        if (camera == nullptr) {
            m_waitingForCamera = false;
        } else {
            const Vector3 now = camera->m_position.Xyz();
            const Vector3 step = now - m_keptCameraPosition;
            const bool measured = m_cameraMeasured;
            m_keptCameraPosition = now;
            m_cameraMeasured = true;
            // The first call has no earlier position to compare with, so the verdict waits for the
            // second. Then a step of 19 ends the wait and one of 20 does not.
            if (measured && step.Length() < kCameraSettled) m_waitingForCamera = false;
        }
        return;
    }
    if (!m_isDead) {
        // With a bloom of 2 the pulse starts at 2, passes 0 at 90 degrees and enters the window
        // near 129 degrees, at about -1.26. With a bloom of 1 it goes no lower than -1, so the
        // half-turn limit ends it.
        m_pulseValue = std::cos(m_pulseAngle * kDegreesToRadians) * m_bloom;
        // The burst comes when the pulse reaches its window, and at half a
        // turn whatever the glow is, so a dim character cannot pulse for ever.
        const bool inWindow = m_pulseValue >= kPulseLow && m_pulseValue <= kPulseHigh;
        // The negated comparison catches zero, negative and NaN speeds alike; with any of these
        // the travel would not reach 180.
        if (inWindow || m_pulseTravel >= 180.0f || !(deathSpeed > 0.0f)) {
            m_pulseValue = 0.0f;
            // The added second outlasts the explosion: a time of 1500 waits 2500 milliseconds, and
            // a time of 0 still waits 1000.
            Die(explosionTime + 1000);
        }
        m_pulseAngle += deathSpeed;
        m_pulseTravel += deathSpeed;
        // On the burst's call the value is already 0, so this also puts the glow out.
        SetGlow(m_pulseValue);
        return;
    }
    // The world stands still in the death pause; the spirit rises all the same.
    if (ParticleEffect* spirit = m_deathSpiritObject.Get()) {
        if (LogicItem* item = spirit->FindItem(LogicItemType::DeathSpiritEffect)) item->Update(ParticleEffectItem::kStep);
    }
    // An idle timer counts as done, since one that is not running would not expire and the level
    // would not be left.
    if (m_deathTimer == nullptr || m_deathTimer->HasExpired() || m_deathTimer->IsIdle()) {
        m_isDead = false;
        m_isGameOver = false;
        m_cameraMeasured = false;
        if (m_deathTimer != nullptr) m_deathTimer->Stop();
        // The burst left the glow at 0, so the tuned bloom is put back before the level is left.
        SetGlow(m_bloom);
        auto resume = MakeMessage<MsgSetPaused>();
        Broadcast(resume);
        auto exit = MakeMessage<MsgExitLevel>();
        Broadcast(exit);
    }
}

// Shares its state with SetCulled. The first call arms the fall-out; SetCulled(true) then sets
// m_respawnReady while the timer is idle; the next call here starts the timer, and once that has
// expired the level is left.
void Character::UpdateRespawn() {
    if (!m_respawnArmed) {
        m_respawnArmed = true;
        return;
    }
    FallOutStep();
    if (m_deathTimer == nullptr) {
        // Without a timer the wait is skipped, never endless.
        m_respawnArmed = false;
        m_respawnReady = false;
        auto exit = MakeMessage<MsgExitLevel>();
        Broadcast(exit);
        return;
    }
    if (m_respawnReady) {
        auto* frog = dynamic_cast<Frog*>(TimingSource());
        // Start takes an unsigned number, so a negative time must be raised to 0 first: -1 would
        // turn into a wait of nearly 50 days.
        const int fallTime = frog != nullptr ? std::max(0, frog->m_fallTime) : 0;
        m_deathTimer->Start(static_cast<unsigned int>(fallTime));
        m_respawnReady = false;
    }
    if (m_deathTimer->HasExpired()) {
        auto exit = MakeMessage<MsgExitLevel>();
        Broadcast(exit);
        m_respawnArmed = false;
        // Leaves the timer idle, which SetCulled needs to see before it readies the next wait.
        m_deathTimer->Stop();
    }
}

// Has two separate effects while off screen: it readies the respawn wait, and it sends a static
// camera back once per stay. Coming into view again allows the next return.
void Character::SetCulled(bool culled) {
    if (!culled) {
        m_cameraReturned = false;
        return;
    }
    if (m_respawnArmed && (m_deathTimer == nullptr || m_deathTimer->IsIdle())) m_respawnReady = true;
    // Stands after the respawn line, so a camera already sent back does not hold up the respawn.
    if (m_cameraReturned) return;
    auto get = MakeMessage<MsgGetCamera>();
    Broadcast(get);
    const bool shopOrCredits = InShopOrCredits(*this);
    // A cut or transition camera is the static view of a room; the view goes
    // back to the camera before it when the character walks out of it.
    if (!shopOrCredits && get.camera != nullptr && IsStaticCameraType(get.camera->GetType())) {
        auto back = MakeMessage<MsgReturnToPreviousCamera>();
        Broadcast(back);
        // Set only once a return was broadcast, so a static camera that comes into play later in
        // the same stay is still sent back.
        m_cameraReturned = true;
    }
}

// Looks one parent up, so a child of a child does not count.
bool Character::OwnsBody(const RigidBody* body) const {
    return body != nullptr && (body == this || body->m_parent == this);
}

// Goes through the virtual OwnsBody, so the extra bodies of a kind count as the player. A dead
// player touches nothing.
bool Character::IsPlayerContact(const Character* player, const Shape* shape) {
    if (player == nullptr || shape == nullptr || player->IsDead()) return false;
    return shape->m_owner != nullptr && player->OwnsBody(shape->m_owner);
}

Vector3 Character::GetMoveInput() {
    auto stick = MakeMessage<MsgGetLeftStick>();
    Broadcast(stick);
    return Vector3(stick.x, stick.y, 0.0f);
}

Vector3 Character::GetAimInput() {
    auto stick = MakeMessage<MsgGetRightStick>();
    Broadcast(stick);
    return Vector3(stick.x, stick.y, 0.0f);
}

// Stops the timer along with the flags, so a wait begun in the last life does not run on into this
// one.
void Character::Reset() {
    RigidBody::Reset();
    m_respawnReady = false;
    m_respawnArmed = false;
    m_isDead = false;
    m_isGameOver = false;
    if (m_deathTimer != nullptr) m_deathTimer->Stop();
}

void Character::HandleMessage(Message& message) {
    if (message.id == MsgKeyDown && As<MsgKeyDown>(message).key == kKeyQ) SaveTuning();
}

void Character::OnDestroy() {
    RigidBody::OnDestroy();
    // Everything the character borrowed or made goes with it.
    if (m_deathTimer != nullptr) {
        // The timer came from MsgCreateTimer, so it is handed back by message and not deleted
        // here.
        auto destroy = MakeMessage<MsgDestroyTimer>();
        destroy.timer = m_deathTimer;
        Broadcast(destroy);
        m_deathTimer = nullptr;
    }
    for (ObjectPtr<ParticleEffect>* effect : {&m_deathSpiritObject, &m_impactObject, &m_explosionObject}) {
        // Killed before the slot is cleared, because afterwards the object could no longer be
        // reached from here.
        if (ParticleEffect* object = effect->Get()) object->Kill();
        effect->Reset();
    }
    if (Shield* shield = m_shieldObject.Get()) shield->Kill();
    m_shieldObject.Reset();
    // The bar goes with the character, before the next level's character of
    // the kind makes its own bar of the same name (which the layer would
    // otherwise hand back, and this one's deletion take away).
    bars::DeleteBar(m_tweakBar.GetBar());
    // The null handle keeps the destructor from passing on a deleted bar. The name is handed over
    // again because CreateTuningBar builds nothing without one.
    m_tweakBar.SetBar(nullptr, m_tweakBar.Name());
}

void Character::ProcessInput() {
    // The stand-in walk: the stick sets the speed along the ground.
    const Vector3 move = GetMoveInput();
    // A centred stick leaves the speed as it is, and the vertical speed is not touched. Half a
    // stick, 0.5, gives 200 units a second.
    if (HasInput(move)) m_velocity.x = move.x * kWalkSpeed;
}

void Character::BuildTweakBar(TweakBar&) { CreateTuningBar(); }

// Setting m_isDead moves UpdateGameOver into its last phase, which waits on the timer started
// here.
void Character::Die(int milliseconds) {
    SetVisible(false);
    SetActive(false);
    m_isDead = true;
    // A negative duration from a file ends the wait at once.
    if (m_deathTimer != nullptr) m_deathTimer->Start(static_cast<unsigned int>(std::max(0, milliseconds)));
    PlaySound("DeathExplosion");
    EmitDeathSpirit();
}

void Character::TeleportThroughPortal(Object*) {}

float Character::PortalSide(const Object* exit) {
    const auto* portal = dynamic_cast<const Portal*>(exit);
    return portal != nullptr ? portal->SideSign() : 1.0f;
}

// One impact object serves all of this character's impacts, so it is moved and aimed before each
// Emit. The w of its position is carried over unchanged.
void Character::EmitImpact(const Vector3& at, const Vector3& normal, float spread, float depthSpread) {
    ParticleEffect* impact = m_impactObject.Get();
    if (impact == nullptr) return;
    impact->SetPosition(at.x, at.y, at.z, impact->m_position.w);
    impact->m_direction = Vector4(normal, 0.0f);
    auto* item = dynamic_cast<ImpactEffect*>(impact->FindItem(LogicItemType::ImpactEffect));
    if (item == nullptr) return;
    item->m_normal = normal;
    item->m_spread = spread;
    item->m_depthSpread = depthSpread;
    item->Emit();
}

void Character::EmitDeathSpirit() {
    ParticleEffect* spirit = m_deathSpiritObject.Get();
    if (spirit == nullptr) return;
    spirit->SetPosition(m_position.x, m_position.y, m_position.z, spirit->m_position.w);
    auto* item = dynamic_cast<DeathSpiritEffect*>(spirit->FindItem(LogicItemType::DeathSpiritEffect));
    if (item == nullptr) return;
    // One stream from the burst's point, drawn up and away.
    if (item->m_emissionPoints.empty()) item->m_emissionPoints.push_back(Vector3());
    item->m_attractorOffset = kSpiritRise;
    item->Emit();
}

// Without a mesh the list is empty and does not hold a null, so callers can use each entry
// unchecked.
std::vector<MeshRenderable*> Character::SkinnedMeshes() {
    MeshRenderable* mesh = GetMeshRenderable();
    return mesh != nullptr ? std::vector<MeshRenderable*>{mesh} : std::vector<MeshRenderable*>{};
}

// The map is a pointer to member, so one method can fill either the diffuse or the emissive
// texture of each mesh.
void Character::SetSkin(const char* name, Texture* MeshRenderable::*map) {
    // No name, or a texture that does not load, leaves the skin worn now.
    if (name == nullptr || name[0] == '\0') return;
    auto texture = MakeMessage<MsgGetTexture>();
    texture.path = name;
    Broadcast(texture);
    // Worn as a glow, the white stand-in of an image that did not load would
    // hide the character in a glare.
    if (texture.texture == nullptr || !texture.texture->IsImageAt(name)) return;
    for (MeshRenderable* mesh : SkinnedMeshes()) mesh->*map = texture.texture;
}

void Character::SetDiffuseSkin(const char* name) { SetSkin(name, &MeshRenderable::m_diffuse); }

void Character::SetGlowSkin(const char* name) { SetSkin(name, &MeshRenderable::m_emissive); }

// Writes to the meshes worn at this moment, so it has to come after they are made. An empty name
// in the save leaves that map as it is.
void Character::ApplySavedSkins() {
    auto save = MakeMessage<MsgGetSaveFile>();
    Broadcast(save);
    if (save.saveFile == nullptr) return;
    SetDiffuseSkin(save.saveFile->DiffuseSkin(m_type).c_str());
    SetGlowSkin(save.saveFile->GlowSkin(m_type).c_str());
}

// A straight line at 16 milliseconds a frame, without gravity or collisions: at 100 units a
// second, 30 frames add 48 units.
void Character::PredictPosition(Vector3& out, unsigned int frames) {
    out = m_position.Xyz() + m_velocity * (0.016f * static_cast<float>(frames));
}

void Character::SetTarget(Object*, float, float, float) {}

void Character::Release() {}

// Flag and pointer are stored independently, and Update copes with a set flag and a null pod.
void Character::EnterPod(bool entering, ZepaPod* pod) {
    m_inPod = entering;
    m_pod = pod;
}

void Character::HeldTuning(std::vector<HeldValue>& held) {
    // The file always holds the camera depth offset that was loaded; a zoom
    // camera's offset is the camera's, not the character's.
    held.push_back({&m_cameraOffset.z, m_keptCameraOffset.z});
    // Without a posed zoom the running x and y are the tuned ones. Listing them anyway would write
    // the loaded values over any change made since.
    if (m_cameraOffsetPosed) {
        held.push_back({&m_cameraOffset.x, m_keptCameraOffset.x});
        held.push_back({&m_cameraOffset.y, m_keptCameraOffset.y});
    }
}

void Character::SaveTuning() {
    // Each field that play has changed holds its tuning for the write, and
    // its running value again after it.
    std::vector<HeldValue> held;
    HeldTuning(held);
    std::vector<float> running;
    for (HeldValue& value : held) {
        running.push_back(*value.field);
        *value.field = value.tuned;
    }
    auto write = MakeMessage<MsgWriteCharacterTuning>();
    write.character = this;
    // The fields must be read during this call, because the loop below takes the tuned values out
    // again.
    Broadcast(write);
    // Backwards, so a field listed twice ends with its true running value: 5 held twice at 9 is
    // recorded as 5, then 9, and undone as 9, then 5.
    for (std::size_t i = held.size(); i-- > 0;) *held[i].field = running[i];
}

// The flag is set after the check for a bar, so a call made too early does not use up the one
// arrangement.
void Character::ArrangeTuningBar() {
    if (m_barArranged || m_tweakBar.GetBar() == nullptr) return;
    m_barArranged = true;
    ArrangeCharacterBar(m_tweakBar, m_type);
}

void Character::PlaceTuningBar() {
    // Keeps the right edge at 1160 whatever the width: a bar 300 wide starts at 860.
    if (m_tweakBar.GetBar() != nullptr) m_tweakBar.SetPosition(1160 - m_tweakBar.Size(0), 10);
}

// The wish is stored even when there is no bar yet; CreateTuningBar refreshes right after making
// one, and it takes effect then.
void Character::ShowTuningBar(bool withCharacter) {
    m_tuningBarWithCharacter = withCharacter;
    RefreshTuningBar();
}

void Character::RefreshTuningBar() {
    // A bar never built has nothing to show or hide.
    if (m_tweakBar.GetBar() == nullptr) return;
    auto edit = MakeMessage<MsgGetEditorMode>();
    Broadcast(edit);
    auto debug = MakeMessage<MsgGetDebugDraw>();
    Broadcast(debug);
    m_tweakBar.SetVisible(m_tuningBarWithCharacter && (edit.value != 0 || debug.value != 0));
}

void Character::CreateTuningBar() {
    const std::string name = m_tweakBar.Name();
    if (name.empty()) return;
    if (m_tweakBar.GetBar() == nullptr) {
        m_tweakBar.SetBar(bars::NewBar(name.c_str()), name);
        RefreshTuningBar();
    }
    for (const CharacterTuningKey& key : CharacterTuningKeys(*this)) {
        // Skipping the variables the bar already holds is what allows a repeated call; a key that
        // has appeared since the last one is added then.
        if (!key.OnBar() || m_tweakBar.Variables().count(key.attribute) != 0) continue;
        // The flag decides how the untyped field pointer is cast, so it must match the field, or
        // the bar would read a float's bits as an integer.
        if (key.isInt) {
            m_tweakBar.AddInt(key.attribute, static_cast<int*>(key.field), "w");
        } else {
            m_tweakBar.AddFloat(key.attribute, static_cast<float*>(key.field), "w");
        }
        if (key.group[0] != '\0') m_tweakBar.SetGroup(key.attribute, key.group);
    }
    ArrangeTuningBar();
}
