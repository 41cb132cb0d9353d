/*
 * Sets the ranges, steps and drawing order of a character's tuning bar from constant tables, with
 * one list of limits and one layout per kind. ArrangeCharacterBar applies the shared explosion
 * limits, then the kind's own, and then walks the kind's layout, placing each variable behind the
 * one before it. Tables and bar are joined by variable name alone, and a name the bar does not
 * hold is passed over without a message. The bar must therefore hold its variables before it is
 * arranged, and a spelling here must match the one the variable was added under.
 */
#include "characters/CharacterBarLayout.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/TweakBar.h"
#include "objects/ObjectType.h"
#include "platform/BarLayer.h"

namespace {

// Marks a minimum, maximum or step that a row leaves unset. No real limit can be mistaken for it,
// but NaN is unequal even to itself, so it has to be tested with std::isnan and not with ==.
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// Every kind's Explosion group.
const std::vector<BarLimit> kExplosionLimits = {
    {"ExplosionForce", 0, kNone, kNone},
    {"ExplosionCount", 0, kNone, kNone},
    {"ExplosionTime", 0, kNone, kNone},
};

// The columns are key, minimum, maximum and step. Speed runs from 1 to 10 in steps of 0.1, while
// Mass has a range of 0 to 500 and keeps the step the bar gives it.
const std::vector<BarLimit> kPelicanLimits = {
    {"Speed", 1, 10, 0.1f},           {"Mass", 0, 500, kNone},
    {"Damping", 0, 1, 0.01f},         {"Restitution", 0, 1, 0.01f},
    {"Friction", 0, 1, 0.01f},        {"ChargeSpeed", 1, kNone, kNone},
    {"OrientationSpeed", 0, 10, kNone}, {"SteerForce", 1, kNone, kNone},
    {"LevitationForce", 1, kNone, 0.1f}, {"LevitationDelta", 100, 2000, kNone},
    {"DizzyDuration", 0, kNone, kNone}, {"BoostIncrement", 0, kNone, 0.1f},
    {"BoostMax", 1, kNone, 0.1f},     {"BoostTimer", 1, kNone, kNone},
    {"BoostDeceleration", 0, kNone, 0.01f}, {"CameraSlowDown", 0, kNone, 0.01f},
    {"ChargeRotation", 1, kNone, kNone}, {"WalkRotation", 1, kNone, kNone},
    {"WalkHeuristic", 0, kNone, 0.01f}, {"ZepapodChargeTime", 0, kNone, kNone},
    {"SwirlRotateSpeed", 0, kNone, kNone}, {"SwirlForce", 0, kNone, kNone},
    {"SwirlDecelaration", 0, kNone, 0.01f}, {"SwirlMinRotateSpeed", 0, kNone, 0.01f},
    {"ComboTime", 0, kNone, kNone},   {"SwirlSmoothFactor", 0, kNone, 0.01f},
    {"ReleasedTime", 0, kNone, kNone}, {"RangeWidth", 0, kNone, kNone},
    {"RangeHeight", 0, kNone, kNone}, {"EnterZepapodSpeed", 0, kNone, kNone},
    {"RollTime", 0, kNone, kNone},    {"TurboForce", 0, kNone, kNone},
    {"TurboJerk", 0, kNone, 0.1f},    {"TurboSteerForce", 0, kNone, kNone},
    {"Bloom", 0, kNone, 0.05f},       {"ImpactInterval", 0, kNone, kNone},
    {"ImpactCount", 0, kNone, kNone}, {"BoosterTubeZoom", 0, kNone, kNone},
    {"BoosterTubeFrontOffset", 0, kNone, kNone},
};

// Keys must be spelled as the variables are: "ZepapodEntrnanceSpeed" stands the same way in
// kFrogLayout, and changing one place alone would detach that row silently. LungeAngle ends at 30
// and HighJumpAngle starts at 45, so the two ranges do not meet.
const std::vector<BarLimit> kFrogLimits = {
    {"Mass", 0, 2000, kNone},         {"Speed", 1, 15, 0.1f},
    {"Restitution", 0, 1, 0.01f},     {"Friction", 0, 1, 0.01f},
    {"InertiaTensor", 0, 500, 0.1f},  {"RopeTorqueFactorA", 10, 100, kNone},
    {"RopeTorqueFactorB", 10, 100, kNone}, {"TongueMass", 0, 5000, kNone},
    {"Range", 0, 500, kNone},         {"OrientationSpeed", 1, 10, kNone},
    {"JumpOrientation", 0, 180, 1.0f}, {"SwingForce", 1, 550, kNone},
    {"AirControl", 1, 750, kNone},    {"GoingOnPoleSpeed", 1, kNone, kNone},
    {"RotatorSpeed", 500, kNone, kNone}, {"LaunchSequenceSpeed", 0, kNone, kNone},
    {"JumpDeceleration", 0, kNone, 0.01f}, {"VelocityPush", 0, kNone, 0.0001f},
    {"CameraSlowDown", 0, kNone, 0.001f}, {"RangeWidth", 0, kNone, kNone},
    {"RangeHeight", 0, kNone, kNone}, {"FlickSmoothA", 0, kNone, 0.001f},
    {"FlickForce", 0, kNone, kNone},  {"JumpGravity", 0, kNone, kNone},
    {"AirControlTopSpeed", 0, kNone, 0.001f}, {"ZepapodEntrnanceSpeed", 0, kNone, kNone},
    {"LungePush", 0, kNone, 0.1f},    {"HighJumpPush", 0, kNone, 0.1f},
    {"LungeAngle", 0, 30, kNone},     {"HighJumpAngle", 45, 90, kNone},
    {"FallingTime", 0, kNone, kNone}, {"FallingTimeOffset", 45, kNone, kNone},
    {"LungeFlipFactor", 0, kNone, 0.1f}, {"JumpHillFactor", 0, kNone, kNone},
    {"WallJumpForce", 0, kNone, kNone}, {"WallJumpFlipFactor", 0, kNone, 0.05f},
    {"Bloom", 1, kNone, kNone},       {"DeathSpeed", 1, kNone, 0.05f},
    {"SpiritForce", 0, kNone, kNone}, {"SpiritRate", 0, kNone, kNone},
    {"SpiritDamping", 0, kNone, kNone}, {"SpiritScaleX", 1, kNone, kNone},
    {"SpiritScaleY", 1, kNone, kNone}, {"SpiritScaleZ", 0, kNone, kNone},
    {"ImpactCount", 1, kNone, kNone}, {"ImpactScaleX", 1, kNone, kNone},
    {"ImpactScaleY", 1, kNone, kNone}, {"ImpactScaleZ", 1, kNone, kNone},
    {"ImpactDuration", 1, kNone, kNone}, {"ImpactForce", 1, kNone, kNone},
    {"FallTime", 1, kNone, kNone},    {"WallJumpAngle", 1, kNone, kNone},
    {"HighJumpGravity", 1, kNone, kNone}, {"TurnForce", 1, kNone, kNone},
    {"RotatorExtraForce", 1, kNone, kNone},
};

// Some rows give no lower bound: Mass has just a maximum of 500, and CameraSlowDown and
// WallJumpFactor have a step alone. PullFactor and LandingDistance reach down to -100, so a
// minimum of 0 must not be taken for granted here.
const std::vector<BarLimit> kSnakeLimits = {
    {"Mass", kNone, 500, kNone},      {"HeadMass", 1, kNone, kNone},
    {"Speed", 0, kNone, 0.1f},        {"Friction", 0, 1, 0.01f},
    {"Restitution", 0, 1, 0.01f},     {"Damping", 0, 1, 0.001f},
    {"SteepnessFactor", 0, kNone, kNone}, {"ChargeForce", 0, kNone, kNone},
    {"DanceForce", 1, 500, kNone},    {"AirControlForce", 0, 500, kNone},
    {"FallingControlForce", 0, kNone, kNone}, {"AirRetrievalForce", 0, kNone, kNone},
    {"PlanetSpeed", 1, kNone, kNone}, {"PlanetDanceSpeed", 1, kNone, kNone},
    {"TurnSpeed", 1, kNone, kNone},   {"TurnDepthSpeed", 1, kNone, kNone},
    {"TurnDepthReset", 1, kNone, kNone}, {"LiftUpFactor", 0, kNone, kNone},
    {"PullFactor", -100, kNone, kNone}, {"PlanetDetourTimeFactor", 0, kNone, kNone},
    {"StraightingSpeed", 0, kNone, kNone}, {"OnPlanetMass", 1, kNone, kNone},
    {"OnPlanetIndividualMass", 0, kNone, 0.01f}, {"OnPlanetLiftUpFactor", 0, kNone, kNone},
    {"StraightingUpDeceleration", 0, kNone, 0.001f}, {"OnPlanetStraightingSpeed", 0, kNone, kNone},
    {"DiveSpeed", 0, kNone, kNone},   {"AirDeceleration", 0, kNone, 0.01f},
    {"LandingSpeed", 0, kNone, kNone}, {"LandingDistance", -100, kNone, kNone},
    {"ChargeDuration", 0, kNone, kNone}, {"CameraSlowDown", kNone, kNone, 0.01f},
    {"DownHillDamping", 0, kNone, 0.01f}, {"BackwardDamping", 0, kNone, 0.01f},
    {"LandingSaveFactor", 0, kNone, kNone}, {"RotateBodySpeed", 0, kNone, kNone},
    {"CameraZoomFactor", 0, kNone, kNone}, {"CameraZoomSlowDown", 0, kNone, 0.01f},
    {"CameraVelocityPush", 0, kNone, 0.001f}, {"DefaultChargeForce", 0, kNone, kNone},
    {"HighJumpImpulse", 0, kNone, 0.01f}, {"AfterJumpForce", 0, kNone, kNone},
    {"AfterJumpDuration", 0, kNone, kNone}, {"SuperJumpMaxForce", 0, kNone, kNone},
    {"RecoilVelocity", 0, kNone, kNone}, {"SuperJumpHeuristic", 0, kNone, kNone},
    {"AttackSpeed", 0, kNone, kNone}, {"EnemyKillSlowDown", 0, kNone, 0.01f},
    {"AttackStopTreshold", 0, kNone, kNone}, {"AttackMaxVel", 0, kNone, 0.01f},
    {"AttackVertFactor", 0, kNone, kNone}, {"AttackHorFactor", 0, kNone, kNone},
    {"AttackSeparationMin", 0, kNone, kNone}, {"RangeWidth", 0, kNone, kNone},
    {"RangeHeight", 0, kNone, kNone}, {"MaxSteepness", 0, kNone, 0.01f},
    {"HeadAirMass", 1, kNone, kNone}, {"ZepapodEntranceSpeed", 1, kNone, kNone},
    {"InAirDamping", 0, kNone, 0.001f}, {"ExtraDashSpeed", 1, kNone, kNone},
    {"WallJumpFactor", kNone, kNone, 0.01f}, {"WallJumpAngle", 1, kNone, kNone},
    {"HopAngle", 1, kNone, kNone},    {"AccelerationPush", 1, kNone, kNone},
    {"AccelerationTime", 1, kNone, kNone}, {"WallJumpTime", 1, kNone, kNone},
    {"WallJumpForce", 0, kNone, kNone}, {"Bloom", 0, kNone, 0.05f},
    {"ImpactCount", 0, kNone, kNone},
};

// A group's variables in the order they are drawn. "|" stands for an unnamed
// separator, "|Name" for a separator of that name.
struct GroupLayout {
    // Used for the definition and the names of separators. The variables are not put into a group
    // from here; they got theirs when they were added to the bar.
    const char* group;
    // The order carries the meaning: each entry is placed behind the nearest one before it that
    // the bar holds.
    std::vector<const char*> names;
};

// With no variable named, the first separator stays where it is added and the second is placed
// behind it. They are called PropertiesSeparator1 and PropertiesSeparator2.
const std::vector<GroupLayout> kPelicanLayout = {
    // The pelican's variables keep their order; two separators close the group.
    {"Properties", {"|", "|"}},
};

// The plain "|" after GravityZ becomes PropertiesSeparator1, and "|Tongue" draws a separator
// called Tongue above TongueMass. A variable with limits but no entry here, such as SpiritForce,
// gets its range and is not moved.
const std::vector<GroupLayout> kFrogLayout = {
    {"Properties",
     {"Speed", "Mass", "InertiaTensor", "FlickForce", "RotatorSpeed", "RotatorExtraForce", "AirControl",
      "AirControlTopSpeed", "JumpGravity", "JumpDeceleration", "JumpOrientation", "OrientationSpeed",
      "ZepapodEntrnanceSpeed", "LungePush", "HighJumpPush", "LungeAngle", "HighJumpAngle", "HighJumpGravity",
      "LungeFlipFactor", "JumpHillFactor", "WallJumpForce", "WallJumpFlipFactor", "WallJumpAngle", "RangeWidth",
      "RangeHeight", "RangeOffsetX", "RangeOffsetY", "GravityX", "GravityY", "GravityZ", "|", "Bloom", "DeathSpeed",
      "FallTime", "|Tongue", "TongueMass", "SwingForce", "Restitution", "Friction", "GoingOnPoleSpeed",
      "LaunchSequenceSpeed", "FallingTime", "FallingTimeOffset", "FlickSmoothA", "RopeTorqueFactorA",
      "RopeTorqueFactorB", "TurnForce", "Range"}},
    {"View", {"CameraSlowDown", "VelocityPush", "CamOffsetX", "CamOffsetY", "CamOffsetZ"}},
};

// Limits and layout are independent of each other: BoneLength, Bones and Width have a place here
// but no row in kSnakeLimits, and ImpactCount has a row there but no place here. The camera
// offsets are spelled differently from the frog's (CameraOffsetX against CamOffsetX), so the View
// lists cannot be shared.
const std::vector<GroupLayout> kSnakeLayout = {
    {"Properties",
     {"Speed", "Mass", "HeadMass", "HeadAirMass", "AfterJumpForce", "AfterJumpDuration", "ChargeForce",
      "DefaultChargeForce", "SteepnessFactor", "AirControlForce", "FallingControlForce", "DiveSpeed", "DanceForce",
      "DownHillDamping", "BackwardDamping", "RangeWidth", "RangeHeight", "RangeOffsetX", "RangeOffsetY",
      "MaxSteepness", "ExtraDashSpeed", "ZepapodEntranceSpeed", "InAirDamping", "WallJumpForce", "WallJumpFactor",
      "WallJumpAngle", "WallJumpTime", "HopAngle", "AccelerationPush", "AccelerationTime", "Damping", "GravityX",
      "GravityY", "GravityZ", "|", "TurnSpeed", "TurnDepthSpeed", "TurnDepthReset", "Restitution", "Friction",
      "Bloom", "AirRetrievalForce", "LandingSpeed", "LandingDistance", "ChargeDuration", "StraightingSpeed",
      "StraightingUpDeceleration", "PlanetSpeed", "PlanetDanceSpeed", "LiftUpFactor", "PullFactor",
      "PlanetDetourTimeFactor", "OnPlanetMass", "OnPlanetIndividualMass", "OnPlanetLiftUpFactor",
      "OnPlanetStraightingSpeed", "AirDeceleration", "LandingSaveFactor", "RotateBodySpeed", "HighJumpImpulse",
      "SuperJumpMaxForce", "RecoilVelocity", "SuperJumpHeuristic", "AttackSpeed", "EnemyKillSlowDown",
      "AttackStopTreshold", "AttackMaxVel", "AttackVertFactor", "AttackHorFactor", "AttackSeparationMin"}},
    {"View",
     {"CameraOffsetX", "CameraOffsetY", "CameraOffsetZ", "CameraSlowDown", "CameraZoomFactor", "CameraZoomSlowDown",
      "CameraVelocityPush"}},
    {"Shape", {"BoneLength", "Bones", "Width"}},
};

}  // namespace

// The reference stays valid for as long as the program runs, and a kind without a table gets an
// empty list, over which a loop does nothing. The explosion limits are not part of the answer. The
// tables are filled at start-up, so this must not be called from a static initialiser in another
// source file.
const std::vector<BarLimit>& CharacterBarLimits(int32_t kind) {
    // Static because a reference to it is returned; an ordinary local would be gone by the time
    // the caller read it.
    static const std::vector<BarLimit> none;
    switch (kind) {
        case ObjectType::Pelican: return kPelicanLimits;
        case ObjectType::Frog: return kFrogLimits;
        case ObjectType::Snake: return kSnakeLimits;
        default: return none;
    }
}

namespace {

// Keeps the same rule as CharacterBarLimits: an unlisted kind gets an empty layout, so its bar
// receives the explosion limits and is otherwise left as it was.
const std::vector<GroupLayout>& LayoutOf(int32_t kind) {
    static const std::vector<GroupLayout> none;
    switch (kind) {
        case ObjectType::Pelican: return kPelicanLayout;
        case ObjectType::Frog: return kFrogLayout;
        case ObjectType::Snake: return kSnakeLayout;
        default: return none;
    }
}

// The three parts of a row are applied separately, so a row with just a maximum leaves the bar's
// own minimum and step in place.
void ApplyLimits(TweakBar& bar, const std::vector<BarLimit>& limits) {
    for (const BarLimit& limit : limits) {
        // Lets the shared explosion rows be applied to a bar that lacks some of those variables.
        if (bar.Variables().count(limit.key) == 0) continue;
        // The NaN test must come before the cast, since converting NaN to an int is undefined. The
        // cast also drops any fraction, so a bound of 0.5 would arrive as 0; the bounds in the
        // tables are whole numbers.
        if (!std::isnan(limit.min)) bar.SetMin(limit.key, static_cast<int>(limit.min));
        if (!std::isnan(limit.max)) bar.SetMax(limit.key, static_cast<int>(limit.max));
        // Passed on as a float, because steps go down to 0.0001.
        if (!std::isnan(limit.step)) bar.SetStep(limit.key, limit.step);
    }
}

}  // namespace

// The kind's limits come after the shared ones, so a key listed in both would end with the kind's
// values.
void ArrangeCharacterBar(TweakBar& bar, int32_t kind) {
    Bar* handle = bar.GetBar();
    if (handle == nullptr) return;
    ApplyLimits(bar, kExplosionLimits);
    ApplyLimits(bar, CharacterBarLimits(kind));
    for (const GroupLayout& layout : LayoutOf(kind)) {
        // Gives group='Properties' for the first group of each kind, which puts the separators
        // among that group's variables.
        const std::string definition = std::string("group='") + layout.group + "'";
        // Both start afresh for each group, so no variable is placed behind one from another
        // group. The numbering begins at 1 each time, and the group name in front keeps the
        // separators' names apart.
        std::string previous;
        int separators = 0;
        for (const char* name : layout.names) {
            if (name[0] == '|') {
                // A separator draws no name: an unnamed one gets one of its own.
                const std::string separator =
                    name[1] != '\0' ? std::string(name + 1)
                                    : std::string(layout.group) + "Separator" + std::to_string(++separators);
                bars::AddSeparator(handle, separator.c_str(), definition.c_str());
                // It follows the variable before it; at the head of the list
                // it closes the group, where it was added.
                if (!previous.empty()) bars::PlaceAfter(handle, separator.c_str(), previous.c_str());
                // The separator becomes the anchor, so the next variable lands below it and not
                // between it and the variable above.
                previous = separator;
                continue;
            }
            // Leaves previous as it was, so the order closes over the gap: if the frog's bar had
            // no Mass, InertiaTensor would go straight behind Speed.
            if (bar.Variables().count(name) == 0) continue;
            // The first variable found is not moved; it stays where it was added and the others
            // line up behind it.
            if (!previous.empty()) bars::PlaceAfter(handle, name, previous.c_str());
            previous = name;
        }
    }
}
