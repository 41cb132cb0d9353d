#pragma once

#include <cstdint>
#include <string_view>

// The one list of object kinds: the number that names every kind of game
// object and screen in MsgCreateObject, the level files and the editor tools,
// the class the factory builds for it, and the traits the systems ask about.
// The type ids, the factory's rows and the pool's element size are all made
// from this list, so a new kind is one line here and nowhere else. The
// numbers 9, 11 and 30 name no kind.
//
// X(Class, id, traits): the kind's name is its class's name.
#define ZEPALUNE_OBJECT_KINDS(X) \
    X(Pelican, 1, ObjectKind::kCharacter) \
    X(Frog, 2, ObjectKind::kCharacter) \
    X(Snake, 3, ObjectKind::kCharacter) \
    X(Snail, 4, ObjectKind::kNone) \
    X(Tiger, 5, ObjectKind::kNone) \
    X(Hornet, 6, ObjectKind::kNone) \
    X(VultureSpawner, 7, ObjectKind::kNone) \
    X(Vulture, 8, ObjectKind::kNone) \
    X(RigidBody, 10, ObjectKind::kNone) \
    X(Land, 12, ObjectKind::kNone) \
    X(Mass, 13, ObjectKind::kNone) \
    X(Rod, 14, ObjectKind::kNone) \
    X(Rope, 15, ObjectKind::kNone) \
    X(RopeComponent, 16, ObjectKind::kNone) \
    X(SnakePart, 17, ObjectKind::kNone) \
    X(LaunchPole, 18, ObjectKind::kNone) \
    X(SwingerPole, 19, ObjectKind::kNone) \
    X(RotatorPole, 20, ObjectKind::kNone) \
    X(RotatorPlanet, 21, ObjectKind::kNone) \
    X(MagnetPlanet, 22, ObjectKind::kNone) \
    X(BoosterRing, 23, ObjectKind::kNone) \
    X(BoosterTube, 24, ObjectKind::kNone) \
    X(Doll, 25, ObjectKind::kSteppedDoll) \
    X(RigidRectangle, 26, ObjectKind::kSteppedDoll) \
    X(RigidTriangle, 27, ObjectKind::kSteppedDoll) \
    X(RigidHexagon, 28, ObjectKind::kSteppedDoll) \
    X(CameraTrigger, 29, ObjectKind::kNone) \
    X(ZepaPod, 31, ObjectKind::kNone) \
    X(LogicalDeathTrigger, 32, ObjectKind::kNone) \
    X(DeathTrigger, 33, ObjectKind::kNone) \
    X(ArtProp, 34, ObjectKind::kNone) \
    X(Light, 35, ObjectKind::kNone) \
    X(ZepaBall, 36, ObjectKind::kNone) \
    X(Model, 37, ObjectKind::kNone) \
    X(Gate, 38, ObjectKind::kNone) \
    X(Wall, 39, ObjectKind::kNone) \
    X(Battle, 40, ObjectKind::kLinksOnLoad) \
    X(Switch, 41, ObjectKind::kNone) \
    X(LineCollection, 42, ObjectKind::kNone) \
    X(CircleCollection, 43, ObjectKind::kNone) \
    X(CurveCollection, 44, ObjectKind::kNone) \
    X(PolygonCollection, 45, ObjectKind::kNone) \
    X(ArtPropBasis, 46, ObjectKind::kNone) \
    X(LandBasis, 47, ObjectKind::kNone) \
    X(BattleGate, 48, ObjectKind::kNone) \
    X(SwitchGate, 49, ObjectKind::kNone) \
    X(CreateSwitch, 50, ObjectKind::kSwitchEvent | ObjectKind::kLinksOnLoad) \
    X(MoveSwitch, 51, ObjectKind::kSwitchEvent | ObjectKind::kLinksOnLoad) \
    X(MoveTrigger, 52, ObjectKind::kTriggerEvent | ObjectKind::kLinksOnLoad) \
    X(Edge, 53, ObjectKind::kNone) \
    X(AudioObject, 54, ObjectKind::kNone) \
    X(Overlay, 55, ObjectKind::kNone) \
    X(MainMenu, 56, ObjectKind::kNone) \
    X(PauseMenu, 57, ObjectKind::kNone) \
    X(SplashScreen, 58, ObjectKind::kNone) \
    X(Hud, 59, ObjectKind::kNone) \
    X(WinScreen, 60, ObjectKind::kNone) \
    X(LoadingScreen, 61, ObjectKind::kNone) \
    X(FogPlane, 62, ObjectKind::kNone) \
    X(Fog, 63, ObjectKind::kNone) \
    X(Vine, 64, ObjectKind::kNone) \
    X(CreateTrigger, 65, ObjectKind::kTriggerEvent | ObjectKind::kLinksOnLoad) \
    X(DestroyTrigger, 66, ObjectKind::kTriggerEvent | ObjectKind::kLinksOnLoad) \
    X(DestroySwitch, 67, ObjectKind::kSwitchEvent | ObjectKind::kLinksOnLoad) \
    X(CreateBattle, 68, ObjectKind::kBattleEvent | ObjectKind::kLinksOnLoad) \
    X(MoveBattle, 69, ObjectKind::kBattleEvent | ObjectKind::kLinksOnLoad) \
    X(DestroyBattle, 70, ObjectKind::kBattleEvent | ObjectKind::kLinksOnLoad) \
    X(Record, 71, ObjectKind::kNone) \
    X(OptionMenu, 72, ObjectKind::kNone) \
    X(Replay, 73, ObjectKind::kNone) \
    X(ParticleEffect, 74, ObjectKind::kNone) \
    X(Portal, 75, ObjectKind::kNone) \
    X(Trampoline, 76, ObjectKind::kNone) \
    X(PortalTunnel, 77, ObjectKind::kNone) \
    X(VacuumTube, 78, ObjectKind::kNone) \
    X(Shield, 79, ObjectKind::kNone) \
    X(Boss, 80, ObjectKind::kNone) \
    X(Bat, 81, ObjectKind::kNone) \
    X(Gorilla, 82, ObjectKind::kNone) \
    X(BossTrigger, 83, ObjectKind::kNone) \
    X(CheckPointTrigger, 84, ObjectKind::kNone) \
    X(DeathBall, 85, ObjectKind::kNone) \
    X(Shop, 86, ObjectKind::kNone) \
    X(Credits, 87, ObjectKind::kNone) \
    X(LevelSplash, 88, ObjectKind::kNone) \
    X(Directive, 89, ObjectKind::kNone) \
    X(AnalogDirective, 90, ObjectKind::kNone) \
    X(TriggerDirective, 91, ObjectKind::kNone) \
    X(DirectiveTrigger, 92, ObjectKind::kNone) \
    X(TriggerHoldDirective, 93, ObjectKind::kNone)

namespace ObjectKind {
// What a system asks about a kind, instead of a range or a hand list of ids.
enum Trait : uint32_t {
    kNone = 0,
    // A playable character (the player slot holds one).
    kCharacter = 1u << 0,
    // A doll that physics steps without it being a body; the game logic does
    // not update it a second time in the same frame.
    kSteppedDoll = 1u << 1,
    // Event triggers that act on their targets: a switch's, a trigger's and a
    // battle's events.
    kSwitchEvent = 1u << 2,
    kTriggerEvent = 1u << 3,
    kBattleEvent = 1u << 4,
    // A kind whose level element links to objects read before it (a battle
    // finds its members by battle id); every level event does too.
    kLinksOnLoad = 1u << 5,
    kLevelEvent = kSwitchEvent | kTriggerEvent | kBattleEvent,
};
}  // namespace ObjectKind

namespace ObjectType {
enum : int32_t {
#define ZEPALUNE_OBJECT_TYPE_ID(Class, id, traits) Class = id,
    ZEPALUNE_OBJECT_KINDS(ZEPALUNE_OBJECT_TYPE_ID)
#undef ZEPALUNE_OBJECT_TYPE_ID
};

constexpr int32_t kFirst = 1;
constexpr int32_t kLast = 93;
}  // namespace ObjectType

namespace ObjectKind {
// One row per id from 0 to the last id.
constexpr int32_t kRowCount = ObjectType::kLast + 1;

// The traits of a type id; none for an id that names no kind.
constexpr uint32_t TraitsOf(int32_t type) {
    switch (type) {
#define ZEPALUNE_OBJECT_TRAITS(Class, id, traits) \
    case id: return (traits);
        ZEPALUNE_OBJECT_KINDS(ZEPALUNE_OBJECT_TRAITS)
#undef ZEPALUNE_OBJECT_TRAITS
        default: return kNone;
    }
}

// True when the kind has any of the traits asked for.
constexpr bool Has(int32_t type, uint32_t traits) { return (TraitsOf(type) & traits) != 0; }

// The kind's (and its class's) name, or null for an id that names no kind.
constexpr const char* Name(int32_t type) {
    switch (type) {
#define ZEPALUNE_OBJECT_NAME(Class, id, traits) \
    case id: return #Class;
        ZEPALUNE_OBJECT_KINDS(ZEPALUNE_OBJECT_NAME)
#undef ZEPALUNE_OBJECT_NAME
        default: return nullptr;
    }
}

// The type id of a kind's name, or 0 for a name that is no kind.
constexpr int32_t FromName(std::string_view name) {
#define ZEPALUNE_OBJECT_FROM_NAME(Class, id, traits) \
    if (name == #Class) return id;
    ZEPALUNE_OBJECT_KINDS(ZEPALUNE_OBJECT_FROM_NAME)
#undef ZEPALUNE_OBJECT_FROM_NAME
    return 0;
}
}  // namespace ObjectKind
