/*
 * Describes a character's tuning as a list of keys, each tying an element and attribute name to
 * the address of the field that holds the value. CharacterTuningKeys picks the builder by the
 * character's type, and the builder names an element with In and then chains one call per
 * attribute. The helper chosen for an attribute fixes its value type, its bounds and whether it is
 * read, written or both. No value is copied here, so the keys are usable only while the character
 * lives.
 */
#include "data/CharacterTuningKeys.h"

#include "characters/Frog.h"
#include "characters/Pelican.h"
#include "characters/Snake.h"
#include "objects/ObjectType.h"

// The keys are the files' own spellings ("SwirlDecelaration",
// "ZepapodEntrnanceSpeed", "AttackStopTreshold", "StraightingSpeed").

namespace {

// Bounds on the snake's shape: its body is built from Bones links and
// Bones + 1 masses, so a count from a broken file must not allocate without
// end or go negative. Width is kept only; the shipped width stands in.
constexpr int32_t kMinSnakeBones = 1;
// The upper end still makes a finite body: 256 links and 257 masses.
constexpr int32_t kMaxSnakeBones = 256;
// With 12 links the body has 13 masses, numbered 0 at the head to 12 at the tail end.
constexpr int32_t kDefaultSnakeBones = 12;
constexpr int32_t kMinSnakeWidth = 1;
constexpr int32_t kMaxSnakeWidth = 10000;
// A fallback has to lie within its own bounds, here 1 to 10000.
constexpr int32_t kDefaultSnakeWidth = 24;
// Durations (milliseconds or frames) start timers and are added to; ten
// minutes is far past any tuning and far from the int's end.
constexpr int32_t kMaxDuration = 600000;
// The ints no behaviour reads are kept within the same kind of bound.
constexpr int32_t kMaxStoredInt = 1000000;

// Adds the keys of one element.
class KeyList {
public:
    // Keeps a reference to the caller's vector and appends to it directly, so the vector must
    // outlive this object.
    explicit KeyList(std::vector<CharacterTuningKey>& keys) : m_keys(keys) {}
    // Chooses the element for the keys that follow. The choice holds until the next In, so a key
    // added in the wrong place of a chain lands in the wrong element. The pointer is stored as it
    // is; string literals are what make that work after the builder returns.
    KeyList& In(const char* group) {
        m_group = group;
        return *this;
    }
    // Adds a float that is read and written in the common way. The key gets no bounds, and the
    // field's own address, so a change made through the key reaches the character directly.
    KeyList& F(const char* attribute, float& field) {
        m_keys.push_back({m_group, attribute, false, &field});
        return *this;
    }
    // Read from the file but neither on the bar nor written back.
    KeyList& ReadOnly(const char* attribute, float& field) {
        m_keys.push_back({m_group, attribute, false, &field});
        // The role is set on the key just added, so nothing may be appended between these two
        // lines.
        m_keys.back().role = TuningKeyRole::kReadOnly;
        return *this;
    }
    // On the bar and written, read by the kind's own reader.
    KeyList& OwnReader(const char* attribute, float& field) {
        m_keys.push_back({m_group, attribute, false, &field});
        // Marks the key so that the common reading can leave it to the code that knows this kind's
        // file.
        m_keys.back().role = TuningKeyRole::kOwnReader;
        return *this;
    }
    // On the bar and written, never read back.
    KeyList& WriteOnly(const char* attribute, float& field) {
        m_keys.push_back({m_group, attribute, false, &field});
        m_keys.back().role = TuningKeyRole::kWriteOnly;
        return *this;
    }
    KeyList& WriteOnlyDuration(const char* attribute, int32_t& field) {
        // Duration adds the key with its bounds of 0 to 600000 first; only its role is changed
        // afterwards, so the bounds stay.
        Duration(attribute, field);
        m_keys.back().role = TuningKeyRole::kWriteOnly;
        return *this;
    }
    // A duration, in milliseconds or frames.
    KeyList& Duration(const char* attribute, int32_t& field) { return Bounded(attribute, field, 0, kMaxDuration, 0); }
    // Same form as a duration with a wider range: 0 to 1000000, and 0 as the fallback.
    KeyList& StoredInt(const char* attribute, int32_t& field) { return Bounded(attribute, field, 0, kMaxStoredInt, 0); }
    // The one place where integer keys are made. Low and high are the accepted range and the
    // fallback is the value to stand in for a bad one: "Bones" passes 1, 256 and 12, a duration
    // passes 0, 600000 and 0.
    KeyList& Bounded(const char* attribute, int32_t& field, int32_t low, int32_t high, int32_t fallback) {
        // The true marks the field as an int32_t. It has to agree with the pointer's real type,
        // because the key carries both kinds of field; the typed parameters of F and Bounded keep
        // the two in step.
        m_keys.push_back({m_group, attribute, true, &field, low, high, fallback});
        return *this;
    }

private:
    // A reference, not a copy: the keys must end up in the list that CharacterTuningKeys returns.
    std::vector<CharacterTuningKey>& m_keys;
    const char* m_group = "";
};

// The common first element of every character file. Its time is on every
// bar and in every file, but only the frog reads it back (at the file's end).
void ExplosionKeys(KeyList& k, Character& c) {
    // The scale is one vector in the character but three attributes in the file, so each component
    // gets a key of its own. The other vectors below are split in the same way.
    k.In("Explosion")
        .F("ExplosionForce", c.m_explosionForce)
        .F("ExplosionCount", c.m_explosionCount)
        .F("ExplosionScaleX", c.m_explosionScale.x)
        .F("ExplosionScaleY", c.m_explosionScale.y)
        .F("ExplosionScaleZ", c.m_explosionScale.z);
    // The frog is left out here because FrogKeys adds this attribute itself at its end, as a key
    // that is also read. Adding it in both places would give the frog two keys for one field.
    if (c.GetType() != ObjectType::Frog) k.WriteOnlyDuration("ExplosionTime", c.m_explosionTime);
}

// "Mass" is the body's inverse mass and "InertiaTensor" its inverse inertia,
// used as stored; the pelican's and frog's "Damping" is the body's velocity
// damping.
void PelicanKeys(KeyList& k, Pelican& p) {
    // Called first so that the shared element leads the list, as it does for the frog and the
    // snake.
    ExplosionKeys(k, p);
    // The attributes added with Duration are integers held to 0 to 600000. "BoostTimer" is a float
    // in spite of its name, so it goes through F and has no bounds.
    k.In("Properties")
        .F("Speed", p.m_speed)
        .F("Mass", p.m_inverseMass)
        .F("Restitution", p.m_restitution)
        .F("Friction", p.m_friction)
        .F("Damping", p.m_damping)
        .F("ChargeSpeed", p.m_chargeSpeed)
        .F("OrientationSpeed", p.m_orientationSpeed)
        .F("SteerForce", p.m_steerForce)
        .F("LevitationForce", p.m_levitationForce)
        .F("BoostIncrement", p.m_boostIncrement)
        .F("BoostMax", p.m_boostMax)
        .F("BoostDeceleration", p.m_boostDeceleration)
        .F("BoostTimer", p.m_boostTimer)
        .Duration("LevitationDelta", p.m_levitationDelta)
        .Duration("DizzyDuration", p.m_dizzyDuration)
        .F("ChargeRotation", p.m_chargeRotation)
        .F("WalkRotation", p.m_walkRotation)
        .F("WalkHeuristic", p.m_walkHeuristic)
        .Duration("ZepapodChargeTime", p.m_zepapodChargeTime)
        .F("SwirlForce", p.m_swirlForce)
        .F("SwirlRotateSpeed", p.m_swirlRotateSpeed)
        .F("SwirlDecelaration", p.m_swirlDecelaration)
        .F("SwirlMinRotateSpeed", p.m_swirlMinRotateSpeed)
        .F("SwirlSmoothFactor", p.m_swirlSmoothFactor)
        .Duration("ReleasedTime", p.m_releasedTime)
        .Duration("ComboTime", p.m_comboTime)
        .F("RangeWidth", p.m_rangeWidth)
        .F("RangeHeight", p.m_rangeHeight)
        .F("RangeOffsetX", p.m_rangeOffsetX)
        .F("RangeOffsetY", p.m_rangeOffsetY)
        .F("EnterZepapodSpeed", p.m_enterZepapodSpeed)
        .Duration("RollTime", p.m_rollTime)
        .F("TurboForce", p.m_turboForce)
        .F("TurboJerk", p.m_turboJerk)
        .F("TurboSteerForce", p.m_turboSteerForce)
        .F("Bloom", p.m_bloom)
        .F("BoosterTubeZoom", p.m_boosterTubeZoom)
        .F("BoosterTubeFrontOffset", p.m_boosterTubeFrontOffset);
    // The charge colour: attributes of the root element, kept on the bar and
    // written, read by nothing.
    k.In("")
        .WriteOnly("ChargeColX", p.m_chargeCol.x)
        .WriteOnly("ChargeColY", p.m_chargeCol.y)
        .WriteOnly("ChargeColZ", p.m_chargeCol.z);
    // The pelican and the frog spell the offset "CamOffsetX", the snake "CameraOffsetX". The
    // strings have to match the files, so the spellings cannot be made uniform here alone.
    k.In("View")
        .F("CameraSlowDown", p.m_cameraSlowDown)
        .F("CamOffsetX", p.m_cameraOffset.x)
        .F("CamOffsetY", p.m_cameraOffset.y)
        .F("CamOffsetZ", p.m_cameraOffset.z);
    // Each kind has its own set in this element: the interval is the pelican's, force and duration
    // are the frog's, and the snake has just scale and count.
    k.In("Impact")
        .F("ImpactScaleX", p.m_impactScale.x)
        .F("ImpactScaleY", p.m_impactScale.y)
        .F("ImpactScaleZ", p.m_impactScale.z)
        .F("ImpactCount", p.m_impactCount)
        .Duration("ImpactInterval", p.m_impactInterval);
}

// Lists the frog's keys. It differs from the other two in that "Explosion" is entered twice, and
// in that the number of keys depends on the state of the frog, through its tongue anchors.
void FrogKeys(KeyList& k, Frog& f) {
    ExplosionKeys(k, f);
    // "Damping" and "FlickSpeed" are taken from the file but not written back, so a changed value
    // of either does not survive a save made through these keys. "FallingTime" and "FallTime" are
    // two separate durations, while "FallingTimeOffset" is a float without bounds.
    k.In("Properties")
        .F("Mass", f.m_inverseMass)
        .F("InertiaTensor", f.m_inverseInertia)
        .F("Speed", f.m_speed)
        .F("Restitution", f.m_restitution)
        .F("Friction", f.m_friction)
        .F("GravityX", f.m_gravity.x)
        .F("GravityY", f.m_gravity.y)
        .F("GravityZ", f.m_gravity.z)
        .ReadOnly("Damping", f.m_damping)
        .F("TongueMass", f.m_tongueMass)
        .ReadOnly("FlickSpeed", f.m_flickSpeed)
        .F("Range", f.m_range)
        .F("OrientationSpeed", f.m_orientationSpeed)
        .F("JumpOrientation", f.m_jumpOrientation)
        .F("RopeTorqueFactorA", f.m_ropeTorqueFactorA)
        .F("RopeTorqueFactorB", f.m_ropeTorqueFactorB)
        .F("SwingForce", f.m_swingForce)
        .F("AirControl", f.m_airControl)
        .F("GoingOnPoleSpeed", f.m_goingOnPoleSpeed)
        .F("RotatorSpeed", f.m_rotatorSpeed)
        .F("LaunchSequenceSpeed", f.m_launchSequenceSpeed)
        .F("JumpDeceleration", f.m_jumpDeceleration)
        .F("RangeWidth", f.m_rangeWidth)
        .F("RangeHeight", f.m_rangeHeight)
        .F("RangeOffsetX", f.m_rangeOffsetX)
        .F("RangeOffsetY", f.m_rangeOffsetY)
        .F("FlickSmoothA", f.m_flickSmoothA)
        .F("FlickForce", f.m_flickForce)
        .F("AirControlTopSpeed", f.m_airControlTopSpeed)
        .F("JumpGravity", f.m_jumpGravity)
        .F("ZepapodEntrnanceSpeed", f.m_zepapodEntrnanceSpeed)
        .Duration("FallingTime", f.m_fallingTime)
        .F("LungePush", f.m_lungePush)
        .F("HighJumpPush", f.m_highJumpPush)
        .F("LungeAngle", f.m_lungeAngle)
        .F("HighJumpAngle", f.m_highJumpAngle)
        .F("FallingTimeOffset", f.m_fallingTimeOffset)
        .F("LungeFlipFactor", f.m_lungeFlipFactor)
        .F("JumpHillFactor", f.m_jumpHillFactor)
        .F("WallJumpForce", f.m_wallJumpForce)
        .F("WallJumpFlipFactor", f.m_wallJumpFlipFactor)
        .F("Bloom", f.m_bloom)
        .F("DeathSpeed", f.m_deathSpeed)
        .Duration("FallTime", f.m_fallTime)
        .F("WallJumpAngle", f.m_wallJumpAngle)
        .F("HighJumpGravity", f.m_highJumpGravity)
        .F("TurnForce", f.m_turnForce)
        .F("RotatorExtraForce", f.m_rotatorExtraForce);
    // The reader appends the anchors and sets the first two from "Shape"
    // (Serializer::LoadFrogTuning); the deque keeps their places.
    if (f.m_tongueAnchors.size() >= 2) {
        // With fewer than two anchors the six "Shape" keys are left out, and the index 1 below
        // would be out of range. A list built before the anchors exist lacks these keys for good;
        // it has to be built again to offer them.
        Vector3& a = f.m_tongueAnchors[0];
        Vector3& b = f.m_tongueAnchors[1];
        // The keys point into the deque's elements. Appending anchors keeps those addresses good,
        // but clearing the deque would leave the keys dangling.
        k.In("Shape")
            .OwnReader("TonguePosAX", a.x)
            .OwnReader("TonguePosAY", a.y)
            .OwnReader("TonguePosAZ", a.z)
            .OwnReader("TonguePosBX", b.x)
            .OwnReader("TonguePosBY", b.y)
            .OwnReader("TonguePosBZ", b.z);
    }
    // "VelocityPush" is the frog's own name here; the snake's similar attribute is
    // "CameraVelocityPush".
    k.In("View")
        .F("VelocityPush", f.m_velocityPush)
        .F("CameraSlowDown", f.m_cameraSlowDown)
        .F("CamOffsetX", f.m_cameraOffset.x)
        .F("CamOffsetY", f.m_cameraOffset.y)
        .F("CamOffsetZ", f.m_cameraOffset.z);
    // Only the frog has this element. The spirit's scale and colour are vectors, so they take
    // three keys each.
    k.In("Death")
        .F("SpiritForce", f.m_spiritForce)
        .F("SpiritRate", f.m_spiritRate)
        .F("SpiritDamping", f.m_spiritDamping)
        .F("SpiritScaleX", f.m_spiritScale.x)
        .F("SpiritScaleY", f.m_spiritScale.y)
        .F("SpiritScaleZ", f.m_spiritScale.z)
        .F("SpiritBloom", f.m_spiritBloom)
        .F("SpiritColorX", f.m_spiritColor.x)
        .F("SpiritColorY", f.m_spiritColor.y)
        .F("SpiritColorZ", f.m_spiritColor.z);
    // "ImpactDuration" is a float field, so unlike the pelican's "ImpactInterval" it is not held
    // to the duration bounds.
    k.In("Impact")
        .F("ImpactCount", f.m_impactCount)
        .F("ImpactForce", f.m_impactForce)
        .F("ImpactDuration", f.m_impactDuration)
        .F("ImpactScaleX", f.m_impactScale.x)
        .F("ImpactScaleY", f.m_impactScale.y)
        .F("ImpactScaleZ", f.m_impactScale.z);
    // The closing "Explosion" is the same element as the first.
    k.In("Explosion").Duration("ExplosionTime", f.m_explosionTime);
}

// The snake's "Damping" is the snake's own field, not the body's.
void SnakeKeys(KeyList& k, Snake& s) {
    // The snake's type is not the frog's, so this call also adds its explosion time, as a key that
    // is written and not read.
    ExplosionKeys(k, s);
    // "Mass" fills the inverse mass: a stored 0.5 means a mass of 2, and a larger number makes a
    // lighter body. "ChargeSpeed" is the one attribute here that is read but not written back.
    // "PlanetDetourTimeFactor" is an integer treated as a duration, whatever its name suggests.
    // "RotateBodySpeed" and "SuperJumpMaxForce" are integers too, but with the wider bound of
    // 1000000.
    k.In("Properties")
        .F("Mass", s.m_inverseMass)
        .F("Speed", s.m_speed)
        .F("HeadMass", s.m_headMass)
        .F("TurnSpeed", s.m_turnSpeed)
        .F("TurnDepthSpeed", s.m_turnDepthSpeed)
        .F("TurnDepthReset", s.m_turnDepthReset)
        .ReadOnly("ChargeSpeed", s.m_chargeSpeed)
        .F("Restitution", s.m_restitution)
        .F("Friction", s.m_friction)
        .F("GravityX", s.m_gravity.x)
        .F("GravityY", s.m_gravity.y)
        .F("GravityZ", s.m_gravity.z)
        .F("Damping", s.m_damping)
        .F("ChargeForce", s.m_chargeForce)
        .F("AirControlForce", s.m_airControlForce)
        .F("DanceForce", s.m_danceForce)
        .F("PlanetSpeed", s.m_planetSpeed)
        .F("PlanetDanceSpeed", s.m_planetDanceSpeed)
        .F("LiftUpFactor", s.m_liftUpFactor)
        .F("PullFactor", s.m_pullFactor)
        .F("StraightingSpeed", s.m_straightingSpeed)
        .Duration("PlanetDetourTimeFactor", s.m_planetDetourTimeFactor)
        .F("OnPlanetMass", s.m_onPlanetMass)
        .F("OnPlanetIndividualMass", s.m_onPlanetIndividualMass)
        .F("OnPlanetLiftUpFactor", s.m_onPlanetLiftUpFactor)
        .F("StraightingUpDeceleration", s.m_straightingUpDeceleration)
        .F("OnPlanetStraightingSpeed", s.m_onPlanetStraightingSpeed)
        .F("DiveSpeed", s.m_diveSpeed)
        .F("LandingSpeed", s.m_landingSpeed)
        .F("LandingDistance", s.m_landingDistance)
        .Duration("ChargeDuration", s.m_chargeDuration)
        .F("SteepnessFactor", s.m_steepnessFactor)
        .F("AirDeceleration", s.m_airDeceleration)
        .F("DownHillDamping", s.m_downHillDamping)
        .F("BackwardDamping", s.m_backwardDamping)
        .F("LandingSaveFactor", s.m_landingSaveFactor)
        .StoredInt("RotateBodySpeed", s.m_rotateBodySpeed)
        .F("AirRetrievalForce", s.m_airRetrievalForce)
        .F("DefaultChargeForce", s.m_defaultChargeForce)
        .F("AfterJumpForce", s.m_afterJumpForce)
        .Duration("AfterJumpDuration", s.m_afterJumpDuration)
        .F("HighJumpImpulse", s.m_highJumpImpulse)
        .StoredInt("SuperJumpMaxForce", s.m_superJumpMaxForce)
        .F("RecoilVelocity", s.m_recoilVelocity)
        .F("SuperJumpHeuristic", s.m_superJumpHeuristic)
        .F("AttackSpeed", s.m_attackSpeed)
        .F("EnemyKillSlowDown", s.m_enemyKillSlowDown)
        .F("AttackStopTreshold", s.m_attackStopTreshold)
        .F("AttackMaxVel", s.m_attackMaxVel)
        .F("AttackVertFactor", s.m_attackVertFactor)
        .F("AttackHorFactor", s.m_attackHorFactor)
        .F("AttackSeparationMin", s.m_attackSeparationMin)
        .F("RangeWidth", s.m_rangeWidth)
        .F("RangeHeight", s.m_rangeHeight)
        .F("RangeOffsetX", s.m_rangeOffsetX)
        .F("RangeOffsetY", s.m_rangeOffsetY)
        .F("MaxSteepness", s.m_maxSteepness)
        .F("FallingControlForce", s.m_fallingControlForce)
        .F("HeadAirMass", s.m_headAirMass)
        .F("ZepapodEntranceSpeed", s.m_zepapodEntranceSpeed)
        .F("InAirDamping", s.m_inAirDamping)
        .F("ExtraDashSpeed", s.m_extraDashSpeed)
        .F("WallJumpFactor", s.m_wallJumpFactor)
        .F("WallJumpAngle", s.m_wallJumpAngle)
        .F("HopAngle", s.m_hopAngle)
        .F("AccelerationPush", s.m_accelerationPush)
        .Duration("AccelerationTime", s.m_accelerationTime)
        .Duration("WallJumpTime", s.m_wallJumpTime)
        .F("WallJumpForce", s.m_wallJumpForce)
        .F("Bloom", s.m_bloom);
    // Width and bone count are bounded because they are integers that describe the body's size.
    // "BoneLength" is a plain float and gets no limit from its key. The lower bound of one bone
    // leaves two masses, which is the least from which a head direction, mass 1 to mass 0, can be
    // taken.
    k.In("Shape")
        .Bounded("Width", s.m_width, kMinSnakeWidth, kMaxSnakeWidth, kDefaultSnakeWidth)
        .F("BoneLength", s.m_boneLength)
        .Bounded("Bones", s.m_bones, kMinSnakeBones, kMaxSnakeBones, kDefaultSnakeBones);
    // Besides the offset and slow-down that the other kinds also have, the snake has two zoom
    // values here. They are plain floats without bounds.
    k.In("View")
        .F("CameraOffsetX", s.m_cameraOffset.x)
        .F("CameraOffsetY", s.m_cameraOffset.y)
        .F("CameraOffsetZ", s.m_cameraOffset.z)
        .F("CameraSlowDown", s.m_cameraSlowDown)
        .F("CameraZoomFactor", s.m_cameraZoomFactor)
        .F("CameraZoomSlowDown", s.m_cameraZoomSlowDown)
        .F("CameraVelocityPush", s.m_cameraVelocityPush);
    // The last element of the snake's list. An attribute added to this chain belongs to "Impact";
    // one for another element needs its own In first or a place in that element's chain.
    k.In("Impact")
        .F("ImpactScaleX", s.m_impactScale.x)
        .F("ImpactScaleY", s.m_impactScale.y)
        .F("ImpactScaleZ", s.m_impactScale.z)
        .F("ImpactCount", s.m_impactCount);
}

}  // namespace

// Makes a new list on each call, in the order in which the builder adds the keys. Returning the
// vector is fine because the keys hold addresses inside the character, not inside the list; the
// caller must drop the list before the character is destroyed.
std::vector<CharacterTuningKey> CharacterTuningKeys(Character& character) {
    std::vector<CharacterTuningKey> keys;
    // Declared after the vector it refers to and used only within this call.
    KeyList list(keys);
    // The type id decides; a class that does not match it gives no keys.
    switch (character.GetType()) {
        case ObjectType::Pelican:
            // The cast guards against an object that carries the pelican's type id without being
            // one: the pointer is then null and the list stays empty.
            if (auto* pelican = dynamic_cast<Pelican*>(&character)) PelicanKeys(list, *pelican);
            break;
        case ObjectType::Frog:
            // Both checks matter for the frog. ExplosionKeys goes by the type id and FrogKeys by
            // the class, and since they agree here, "ExplosionTime" is added exactly once.
            if (auto* frog = dynamic_cast<Frog*>(&character)) FrogKeys(list, *frog);
            break;
        case ObjectType::Snake:
            // A new kind of character needs a case like this one and a builder of its own.
            if (auto* snake = dynamic_cast<Snake*>(&character)) SnakeKeys(list, *snake);
            break;
        default:
            // Other types are not an error; the caller gets an empty list and has to cope with
            // one.
            break;
    }
    return keys;
}
