#include <cstdio>
#include <initializer_list>

#include "characters/Frog.h"
#include "characters/Pelican.h"
#include "characters/Snake.h"
#include "data/Serializer.h"
#include "objects/ObjectType.h"

// Data/Pelican.xml, Data/Frog.xml, Data/Snake.xml: the tuning-bar files of the
// three character bars, read back by fixed readers. Each reader takes only
// the keys listed here, in this order; a missing element, or an attribute
// that is missing or does not parse, leaves the character's value alone.
// The keys are the file's own spellings ("SwirlDecelaration",
// "ZepapodEntrnanceSpeed", "AttackStopTreshold", "StraightingSpeed").

namespace {

// The body's inverse mass, inverse inertia and velocity damping ("Mass",
// "InertiaTensor", and the pelican's and frog's "Damping") are fields of the
// rigid body the characters will derive from; until then their keys are
// listed but bound to nothing, and are skipped.
constexpr void* kBodyField = nullptr;

// Bounds on the snake's shape: its body is built from Bones links and
// Bones + 1 masses, so a count from a broken file must not allocate without
// end or go negative.
constexpr int32_t kMinSnakeBones = 1;
constexpr int32_t kMaxSnakeBones = 256;
constexpr int32_t kMinSnakeWidth = 1;
constexpr int32_t kMaxSnakeWidth = 10000;

struct TuningKey {
    const char* attribute;
    bool isInt;
    void* field;
};

TuningKey F(const char* attribute, float& field) { return {attribute, false, &field}; }
TuningKey I(const char* attribute, int32_t& field) { return {attribute, true, &field}; }
TuningKey Body(const char* attribute) { return {attribute, false, kBodyField}; }

void ReadKeys(const TiXmlElement* element, std::initializer_list<TuningKey> keys) {
    if (element == nullptr) return;
    for (const TuningKey& key : keys) {
        if (key.field == nullptr) continue;
        if (key.isInt) {
            xml::QueryInt(element, key.attribute, *static_cast<int32_t*>(key.field));
        } else {
            xml::QueryFloat(element, key.attribute, *static_cast<float*>(key.field));
        }
    }
}

// The common first element of every character file.
void ReadExplosion(const TiXmlElement* root, Character& c) {
    ReadKeys(xml::FirstChild(root, "Explosion"),
             {F("ExplosionForce", c.m_explosionForce), F("ExplosionCount", c.m_explosionCount),
              F("ExplosionScaleX", c.m_explosionScale.x), F("ExplosionScaleY", c.m_explosionScale.y),
              F("ExplosionScaleZ", c.m_explosionScale.z)});
}

// An int read into a copy, taken only when it lies within bounds.
void ReadBoundedInt(const TiXmlElement* element, const char* attribute, int32_t& field, int32_t low, int32_t high) {
    int32_t value = field;
    if (!xml::QueryInt(element, attribute, value)) return;
    if (value < low || value > high) {
        std::printf("Data/Snake.xml: %s %d lies outside %d to %d; %d is kept\n", attribute, value, low, high, field);
        return;
    }
    field = value;
}

}  // namespace

bool Serializer::LoadCharacterRoot(TiXmlDocument& document, const char* path) {
    return xml::LoadDocument(document, FilePath(path)) == xml::LoadResult::kLoaded && xml::FirstElement(&document);
}

void Serializer::LoadPelicanTuning(Pelican& p) {
    TiXmlDocument document;
    if (!LoadCharacterRoot(document, "Data\\Pelican.xml")) return;
    const TiXmlElement* root = xml::FirstElement(&document);
    ReadExplosion(root, p);
    ReadKeys(xml::FirstChild(root, "Properties"),
             {F("Speed", p.m_speed), Body("Mass"), F("Restitution", p.m_restitution), F("Friction", p.m_friction),
              Body("Damping"), F("ChargeSpeed", p.m_chargeSpeed), F("OrientationSpeed", p.m_orientationSpeed),
              F("SteerForce", p.m_steerForce), F("LevitationForce", p.m_levitationForce),
              F("BoostIncrement", p.m_boostIncrement), F("BoostMax", p.m_boostMax),
              F("BoostDeceleration", p.m_boostDeceleration), F("BoostTimer", p.m_boostTimer),
              I("LevitationDelta", p.m_levitationDelta), I("DizzyDuration", p.m_dizzyDuration),
              F("ChargeRotation", p.m_chargeRotation), F("WalkRotation", p.m_walkRotation),
              F("WalkHeuristic", p.m_walkHeuristic), I("ZepapodChargeTime", p.m_zepapodChargeTime),
              F("SwirlForce", p.m_swirlForce), F("SwirlRotateSpeed", p.m_swirlRotateSpeed),
              F("SwirlDecelaration", p.m_swirlDecelaration), F("SwirlMinRotateSpeed", p.m_swirlMinRotateSpeed),
              F("SwirlSmoothFactor", p.m_swirlSmoothFactor), I("ReleasedTime", p.m_releasedTime),
              I("ComboTime", p.m_comboTime), F("RangeWidth", p.m_rangeWidth), F("RangeHeight", p.m_rangeHeight),
              F("RangeOffsetX", p.m_rangeOffsetX), F("RangeOffsetY", p.m_rangeOffsetY),
              F("EnterZepapodSpeed", p.m_enterZepapodSpeed), I("RollTime", p.m_rollTime),
              F("TurboForce", p.m_turboForce), F("TurboJerk", p.m_turboJerk),
              F("TurboSteerForce", p.m_turboSteerForce), F("Bloom", p.m_bloom),
              F("BoosterTubeZoom", p.m_boosterTubeZoom), F("BoosterTubeFrontOffset", p.m_boosterTubeFrontOffset)});
    ReadKeys(xml::FirstChild(root, "View"),
             {F("CameraSlowDown", p.m_cameraSlowDown), F("CamOffsetX", p.m_cameraOffset.x),
              F("CamOffsetY", p.m_cameraOffset.y), F("CamOffsetZ", p.m_cameraOffset.z)});
    ReadKeys(xml::FirstChild(root, "Impact"),
             {F("ImpactScaleX", p.m_impactScale.x), F("ImpactScaleY", p.m_impactScale.y),
              F("ImpactScaleZ", p.m_impactScale.z), F("ImpactCount", p.m_impactCount),
              I("ImpactInterval", p.m_impactInterval)});
}

void Serializer::LoadFrogTuning(Frog& f) {
    TiXmlDocument document;
    if (!LoadCharacterRoot(document, "Data\\Frog.xml")) return;
    const TiXmlElement* root = xml::FirstElement(&document);
    ReadExplosion(root, f);
    ReadKeys(xml::FirstChild(root, "Properties"),
             {Body("Mass"), Body("InertiaTensor"), F("Speed", f.m_speed), F("Restitution", f.m_restitution),
              F("Friction", f.m_friction), F("GravityX", f.m_gravity.x), F("GravityY", f.m_gravity.y),
              F("GravityZ", f.m_gravity.z), Body("Damping"), F("TongueMass", f.m_tongueMass),
              F("FlickSpeed", f.m_flickSpeed), F("Range", f.m_range), F("OrientationSpeed", f.m_orientationSpeed),
              F("JumpOrientation", f.m_jumpOrientation), F("RopeTorqueFactorA", f.m_ropeTorqueFactorA),
              F("RopeTorqueFactorB", f.m_ropeTorqueFactorB), F("SwingForce", f.m_swingForce),
              F("AirControl", f.m_airControl), F("GoingOnPoleSpeed", f.m_goingOnPoleSpeed),
              F("RotatorSpeed", f.m_rotatorSpeed), F("LaunchSequenceSpeed", f.m_launchSequenceSpeed),
              F("JumpDeceleration", f.m_jumpDeceleration), F("RangeWidth", f.m_rangeWidth),
              F("RangeHeight", f.m_rangeHeight), F("RangeOffsetX", f.m_rangeOffsetX),
              F("RangeOffsetY", f.m_rangeOffsetY), F("FlickSmoothA", f.m_flickSmoothA),
              F("FlickForce", f.m_flickForce), F("AirControlTopSpeed", f.m_airControlTopSpeed),
              F("JumpGravity", f.m_jumpGravity), F("ZepapodEntrnanceSpeed", f.m_zepapodEntrnanceSpeed),
              I("FallingTime", f.m_fallingTime), F("LungePush", f.m_lungePush), F("HighJumpPush", f.m_highJumpPush),
              F("LungeAngle", f.m_lungeAngle), F("HighJumpAngle", f.m_highJumpAngle),
              F("FallingTimeOffset", f.m_fallingTimeOffset), F("LungeFlipFactor", f.m_lungeFlipFactor),
              F("JumpHillFactor", f.m_jumpHillFactor), F("WallJumpForce", f.m_wallJumpForce),
              F("WallJumpFlipFactor", f.m_wallJumpFlipFactor), F("Bloom", f.m_bloom),
              F("DeathSpeed", f.m_deathSpeed), I("FallTime", f.m_fallTime), F("WallJumpAngle", f.m_wallJumpAngle),
              F("HighJumpGravity", f.m_highJumpGravity), F("TurnForce", f.m_turnForce),
              F("RotatorExtraForce", f.m_rotatorExtraForce)});

    // Two anchors are appended on every read and the first two are set, so a
    // frog that reads its file twice holds four.
    f.m_tongueAnchors.push_back(Vector3());
    f.m_tongueAnchors.push_back(Vector3());
    Vector3& a = f.m_tongueAnchors[0];
    Vector3& b = f.m_tongueAnchors[1];
    ReadKeys(xml::FirstChild(root, "Shape"), {F("TonguePosAX", a.x), F("TonguePosAY", a.y), F("TonguePosAZ", a.z),
                                              F("TonguePosBX", b.x), F("TonguePosBY", b.y), F("TonguePosBZ", b.z)});
    ReadKeys(xml::FirstChild(root, "View"),
             {F("VelocityPush", f.m_velocityPush), F("CameraSlowDown", f.m_cameraSlowDown),
              F("CamOffsetX", f.m_cameraOffset.x), F("CamOffsetY", f.m_cameraOffset.y),
              F("CamOffsetZ", f.m_cameraOffset.z)});
    ReadKeys(xml::FirstChild(root, "Death"),
             {F("SpiritForce", f.m_spiritForce), F("SpiritRate", f.m_spiritRate),
              F("SpiritDamping", f.m_spiritDamping), F("SpiritScaleX", f.m_spiritScale.x),
              F("SpiritScaleY", f.m_spiritScale.y), F("SpiritScaleZ", f.m_spiritScale.z),
              F("SpiritBloom", f.m_spiritBloom), F("SpiritColorX", f.m_spiritColor.x),
              F("SpiritColorY", f.m_spiritColor.y), F("SpiritColorZ", f.m_spiritColor.z)});
    ReadKeys(xml::FirstChild(root, "Impact"),
             {F("ImpactCount", f.m_impactCount), F("ImpactForce", f.m_impactForce),
              F("ImpactDuration", f.m_impactDuration), F("ImpactScaleX", f.m_impactScale.x),
              F("ImpactScaleY", f.m_impactScale.y), F("ImpactScaleZ", f.m_impactScale.z)});
    ReadKeys(xml::FirstChild(root, "Explosion"), {I("ExplosionTime", f.m_explosionTime)});
}

void Serializer::LoadSnakeTuning(Snake& s) {
    TiXmlDocument document;
    if (!LoadCharacterRoot(document, "Data\\Snake.xml")) return;
    const TiXmlElement* root = xml::FirstElement(&document);
    ReadExplosion(root, s);
    ReadKeys(
        xml::FirstChild(root, "Properties"),
        {Body("Mass"), F("Speed", s.m_speed), F("HeadMass", s.m_headMass), F("TurnSpeed", s.m_turnSpeed),
         F("TurnDepthSpeed", s.m_turnDepthSpeed), F("TurnDepthReset", s.m_turnDepthReset),
         F("ChargeSpeed", s.m_chargeSpeed), F("Restitution", s.m_restitution), F("Friction", s.m_friction),
         F("GravityX", s.m_gravity.x), F("GravityY", s.m_gravity.y), F("GravityZ", s.m_gravity.z),
         F("Damping", s.m_damping), F("ChargeForce", s.m_chargeForce), F("AirControlForce", s.m_airControlForce),
         F("DanceForce", s.m_danceForce), F("PlanetSpeed", s.m_planetSpeed),
         F("PlanetDanceSpeed", s.m_planetDanceSpeed), F("LiftUpFactor", s.m_liftUpFactor),
         F("PullFactor", s.m_pullFactor), F("StraightingSpeed", s.m_straightingSpeed),
         I("PlanetDetourTimeFactor", s.m_planetDetourTimeFactor), F("OnPlanetMass", s.m_onPlanetMass),
         F("OnPlanetIndividualMass", s.m_onPlanetIndividualMass), F("OnPlanetLiftUpFactor", s.m_onPlanetLiftUpFactor),
         F("StraightingUpDeceleration", s.m_straightingUpDeceleration),
         F("OnPlanetStraightingSpeed", s.m_onPlanetStraightingSpeed), F("DiveSpeed", s.m_diveSpeed),
         F("LandingSpeed", s.m_landingSpeed), F("LandingDistance", s.m_landingDistance),
         I("ChargeDuration", s.m_chargeDuration), F("SteepnessFactor", s.m_steepnessFactor),
         F("AirDeceleration", s.m_airDeceleration), F("DownHillDamping", s.m_downHillDamping),
         F("BackwardDamping", s.m_backwardDamping), F("LandingSaveFactor", s.m_landingSaveFactor),
         I("RotateBodySpeed", s.m_rotateBodySpeed), F("AirRetrievalForce", s.m_airRetrievalForce),
         F("DefaultChargeForce", s.m_defaultChargeForce), F("AfterJumpForce", s.m_afterJumpForce),
         I("AfterJumpDuration", s.m_afterJumpDuration), F("HighJumpImpulse", s.m_highJumpImpulse),
         I("SuperJumpMaxForce", s.m_superJumpMaxForce), F("RecoilVelocity", s.m_recoilVelocity),
         F("SuperJumpHeuristic", s.m_superJumpHeuristic), F("AttackSpeed", s.m_attackSpeed),
         F("EnemyKillSlowDown", s.m_enemyKillSlowDown), F("AttackStopTreshold", s.m_attackStopTreshold),
         F("AttackMaxVel", s.m_attackMaxVel), F("AttackVertFactor", s.m_attackVertFactor),
         F("AttackHorFactor", s.m_attackHorFactor), F("AttackSeparationMin", s.m_attackSeparationMin),
         F("RangeWidth", s.m_rangeWidth), F("RangeHeight", s.m_rangeHeight), F("RangeOffsetX", s.m_rangeOffsetX),
         F("RangeOffsetY", s.m_rangeOffsetY), F("MaxSteepness", s.m_maxSteepness),
         F("FallingControlForce", s.m_fallingControlForce), F("HeadAirMass", s.m_headAirMass),
         F("ZepapodEntranceSpeed", s.m_zepapodEntranceSpeed), F("InAirDamping", s.m_inAirDamping),
         F("ExtraDashSpeed", s.m_extraDashSpeed), F("WallJumpFactor", s.m_wallJumpFactor),
         F("WallJumpAngle", s.m_wallJumpAngle), F("HopAngle", s.m_hopAngle),
         F("AccelerationPush", s.m_accelerationPush), I("AccelerationTime", s.m_accelerationTime),
         I("WallJumpTime", s.m_wallJumpTime), F("WallJumpForce", s.m_wallJumpForce), F("Bloom", s.m_bloom)});

    const TiXmlElement* shape = xml::FirstChild(root, "Shape");
    ReadBoundedInt(shape, "Width", s.m_width, kMinSnakeWidth, kMaxSnakeWidth);
    ReadKeys(shape, {F("BoneLength", s.m_boneLength)});
    ReadBoundedInt(shape, "Bones", s.m_bones, kMinSnakeBones, kMaxSnakeBones);

    ReadKeys(xml::FirstChild(root, "View"),
             {F("CameraOffsetX", s.m_cameraOffset.x), F("CameraOffsetY", s.m_cameraOffset.y),
              F("CameraOffsetZ", s.m_cameraOffset.z), F("CameraSlowDown", s.m_cameraSlowDown),
              F("CameraZoomFactor", s.m_cameraZoomFactor), F("CameraZoomSlowDown", s.m_cameraZoomSlowDown),
              F("CameraVelocityPush", s.m_cameraVelocityPush)});
    ReadKeys(xml::FirstChild(root, "Impact"),
             {F("ImpactScaleX", s.m_impactScale.x), F("ImpactScaleY", s.m_impactScale.y),
              F("ImpactScaleZ", s.m_impactScale.z), F("ImpactCount", s.m_impactCount)});
}

void Serializer::LoadCharacterTuning(Character& character) {
    // The kind decides the reader; a type id outside 1 to 3 reads nothing.
    switch (character.GetType()) {
        case ObjectType::Pelican:
            LoadPelicanTuning(static_cast<Pelican&>(character));
            break;
        case ObjectType::Frog:
            LoadFrogTuning(static_cast<Frog&>(character));
            break;
        case ObjectType::Snake:
            LoadSnakeTuning(static_cast<Snake&>(character));
            break;
        default:
            break;
    }
}
