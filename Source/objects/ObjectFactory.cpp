#include "objects/ObjectFactory.h"

#include <algorithm>
#include <new>

#include "characters/Frog.h"
#include "characters/Pelican.h"
#include "characters/Snake.h"
#include "characters/SnakePart.h"
#include "objects/ArtPropBasis.h"
#include "objects/AudioObject.h"
#include "objects/CircleCollection.h"
#include "objects/CurveCollection.h"
#include "objects/LandBasis.h"
#include "objects/LineCollection.h"
#include "objects/Model.h"
#include "objects/PolygonCollection.h"
#include "objects/Record.h"
#include "objects/Replay.h"
#include "physics/Doll.h"
#include "physics/RigidBody.h"
#include "physics/Mass.h"
#include "physics/RigidHexagon.h"
#include "physics/RigidRectangle.h"
#include "physics/RigidTriangle.h"
#include "physics/Rod.h"
#include "physics/Rope.h"
#include "physics/RopeComponent.h"
#include "screens/Credits.h"
#include "screens/Hud.h"
#include "screens/LevelSplash.h"
#include "screens/LoadingScreen.h"
#include "screens/MainMenu.h"
#include "screens/OptionMenu.h"
#include "screens/Overlay.h"
#include "screens/PauseMenu.h"
#include "screens/Shop.h"
#include "screens/SplashScreen.h"
#include "screens/WinScreen.h"
#include "world/AnalogDirective.h"
#include "world/ArtProp.h"
#include "world/Bat.h"
#include "world/Battle.h"
#include "world/BattleGate.h"
#include "world/BoosterRing.h"
#include "world/BoosterTube.h"
#include "world/Boss.h"
#include "world/BossTrigger.h"
#include "world/CameraTrigger.h"
#include "world/CheckPointTrigger.h"
#include "world/CreateBattle.h"
#include "world/CreateSwitch.h"
#include "world/CreateTrigger.h"
#include "world/DeathBall.h"
#include "world/DeathTrigger.h"
#include "world/DestroyBattle.h"
#include "world/DestroySwitch.h"
#include "world/DestroyTrigger.h"
#include "world/Directive.h"
#include "world/DirectiveTrigger.h"
#include "world/Edge.h"
#include "world/Fog.h"
#include "world/FogPlane.h"
#include "world/Gate.h"
#include "world/Gorilla.h"
#include "world/Hornet.h"
#include "world/Land.h"
#include "world/LaunchPole.h"
#include "world/Light.h"
#include "world/LogicalDeathTrigger.h"
#include "world/MagnetPlanet.h"
#include "world/MoveBattle.h"
#include "world/MoveSwitch.h"
#include "world/MoveTrigger.h"
#include "world/ParticleEffect.h"
#include "world/Portal.h"
#include "world/PortalTunnel.h"
#include "world/RotatorPlanet.h"
#include "world/RotatorPole.h"
#include "world/Shield.h"
#include "world/Snail.h"
#include "world/SwingerPole.h"
#include "world/Switch.h"
#include "world/SwitchGate.h"
#include "world/Tiger.h"
#include "world/Trampoline.h"
#include "world/TriggerDirective.h"
#include "world/TriggerHoldDirective.h"
#include "world/VacuumTube.h"
#include "world/Vine.h"
#include "world/Vulture.h"
#include "world/VultureSpawner.h"
#include "world/Wall.h"
#include "world/ZepaBall.h"
#include "world/ZepaPod.h"
#include "engine/BlockPool.h"

namespace {

template <class Kind>
Object* Build(void* block, GameEngine& engine) {
    return new (block) Kind(engine);
}

// Every class the factory builds, for the pool's element size. A class that
// is too large or too strictly aligned for a pool block fails the build here.
template <class... Kinds>
struct ObjectClasses {
    static constexpr std::size_t kLargestSize = std::max({sizeof(Kinds)...});
    static constexpr bool kFitAlignment = ((alignof(Kinds) <= BlockPool::kAlignment) && ...);
};

using AllObjectClasses = ObjectClasses<Object,
                                       AnalogDirective,
                                       ArtProp,
                                       ArtPropBasis,
                                       AudioObject,
                                       Bat,
                                       Battle,
                                       BattleGate,
                                       BoosterRing,
                                       BoosterTube,
                                       Boss,
                                       BossTrigger,
                                       CameraTrigger,
                                       CheckPointTrigger,
                                       CircleCollection,
                                       CreateBattle,
                                       CreateSwitch,
                                       CreateTrigger,
                                       Credits,
                                       CurveCollection,
                                       DeathBall,
                                       DeathTrigger,
                                       DestroyBattle,
                                       DestroySwitch,
                                       DestroyTrigger,
                                       Directive,
                                       DirectiveTrigger,
                                       Doll,
                                       Edge,
                                       Fog,
                                       FogPlane,
                                       Frog,
                                       Gate,
                                       Gorilla,
                                       Hornet,
                                       Hud,
                                       Land,
                                       LandBasis,
                                       LaunchPole,
                                       LevelSplash,
                                       Light,
                                       LineCollection,
                                       LoadingScreen,
                                       LogicalDeathTrigger,
                                       MagnetPlanet,
                                       MainMenu,
                                       Mass,
                                       Model,
                                       MoveBattle,
                                       MoveSwitch,
                                       MoveTrigger,
                                       OptionMenu,
                                       Overlay,
                                       ParticleEffect,
                                       PauseMenu,
                                       Pelican,
                                       PolygonCollection,
                                       Portal,
                                       PortalTunnel,
                                       Record,
                                       Replay,
                                       RigidHexagon,
                                       RigidRectangle,
                                       RigidTriangle,
                                       RigidBody,
                                       Rod,
                                       Rope,
                                       RopeComponent,
                                       RotatorPlanet,
                                       RotatorPole,
                                       Shield,
                                       Shop,
                                       Snail,
                                       Snake,
                                       SnakePart,
                                       SplashScreen,
                                       SwingerPole,
                                       Switch,
                                       SwitchGate,
                                       Tiger,
                                       Trampoline,
                                       TriggerDirective,
                                       TriggerHoldDirective,
                                       VacuumTube,
                                       Vine,
                                       Vulture,
                                       VultureSpawner,
                                       Wall,
                                       WinScreen,
                                       ZepaBall,
                                       ZepaPod>;

static_assert(AllObjectClasses::kFitAlignment, "an object class needs a stricter alignment than a pool block gives");
static_assert(AllObjectClasses::kLargestSize % alignof(Object) == 0);

// One row per type id, 0 to 93. Ids 0, 9, 11 and 30 build nothing. Id 10 is a
// plain body, which keeps the type id of Model.
constexpr ObjectFactory::Row kFactoryTable[ObjectFactory::kRowCount] = {
    {0, nullptr, nullptr},
    {1, "Pelican", Build<Pelican>},
    {2, "Frog", Build<Frog>},
    {3, "Snake", Build<Snake>},
    {4, "Snail", Build<Snail>},
    {5, "Tiger", Build<Tiger>},
    {6, "Hornet", Build<Hornet>},
    {7, "VultureSpawner", Build<VultureSpawner>},
    {8, "Vulture", Build<Vulture>},
    {9, nullptr, nullptr},
    {10, "RigidBody", Build<RigidBody>},
    {11, nullptr, nullptr},
    {12, "Land", Build<Land>},
    {13, "Mass", Build<Mass>},
    {14, "Rod", Build<Rod>},
    {15, "Rope", Build<Rope>},
    {16, "RopeComponent", Build<RopeComponent>},
    {17, "SnakePart", Build<SnakePart>},
    {18, "LaunchPole", Build<LaunchPole>},
    {19, "SwingerPole", Build<SwingerPole>},
    {20, "RotatorPole", Build<RotatorPole>},
    {21, "RotatorPlanet", Build<RotatorPlanet>},
    {22, "MagnetPlanet", Build<MagnetPlanet>},
    {23, "BoosterRing", Build<BoosterRing>},
    {24, "BoosterTube", Build<BoosterTube>},
    {25, "Doll", Build<Doll>},
    {26, "RigidRectangle", Build<RigidRectangle>},
    {27, "RigidTriangle", Build<RigidTriangle>},
    {28, "RigidHexagon", Build<RigidHexagon>},
    {29, "CameraTrigger", Build<CameraTrigger>},
    {30, nullptr, nullptr},
    {31, "ZepaPod", Build<ZepaPod>},
    {32, "LogicalDeathTrigger", Build<LogicalDeathTrigger>},
    {33, "DeathTrigger", Build<DeathTrigger>},
    {34, "ArtProp", Build<ArtProp>},
    {35, "Light", Build<Light>},
    {36, "ZepaBall", Build<ZepaBall>},
    {37, "Model", Build<Model>},
    {38, "Gate", Build<Gate>},
    {39, "Wall", Build<Wall>},
    {40, "Battle", Build<Battle>},
    {41, "Switch", Build<Switch>},
    {42, "LineCollection", Build<LineCollection>},
    {43, "CircleCollection", Build<CircleCollection>},
    {44, "CurveCollection", Build<CurveCollection>},
    {45, "PolygonCollection", Build<PolygonCollection>},
    {46, "ArtPropBasis", Build<ArtPropBasis>},
    {47, "LandBasis", Build<LandBasis>},
    {48, "BattleGate", Build<BattleGate>},
    {49, "SwitchGate", Build<SwitchGate>},
    {50, "CreateSwitch", Build<CreateSwitch>},
    {51, "MoveSwitch", Build<MoveSwitch>},
    {52, "MoveTrigger", Build<MoveTrigger>},
    {53, "Edge", Build<Edge>},
    {54, "AudioObject", Build<AudioObject>},
    {55, "Overlay", Build<Overlay>},
    {56, "MainMenu", Build<MainMenu>},
    {57, "PauseMenu", Build<PauseMenu>},
    {58, "SplashScreen", Build<SplashScreen>},
    {59, "Hud", Build<Hud>},
    {60, "WinScreen", Build<WinScreen>},
    {61, "LoadingScreen", Build<LoadingScreen>},
    {62, "FogPlane", Build<FogPlane>},
    {63, "Fog", Build<Fog>},
    {64, "Vine", Build<Vine>},
    {65, "CreateTrigger", Build<CreateTrigger>},
    {66, "DestroyTrigger", Build<DestroyTrigger>},
    {67, "DestroySwitch", Build<DestroySwitch>},
    {68, "CreateBattle", Build<CreateBattle>},
    {69, "MoveBattle", Build<MoveBattle>},
    {70, "DestroyBattle", Build<DestroyBattle>},
    {71, "Record", Build<Record>},
    {72, "OptionMenu", Build<OptionMenu>},
    {73, "Replay", Build<Replay>},
    {74, "ParticleEffect", Build<ParticleEffect>},
    {75, "Portal", Build<Portal>},
    {76, "Trampoline", Build<Trampoline>},
    {77, "PortalTunnel", Build<PortalTunnel>},
    {78, "VacuumTube", Build<VacuumTube>},
    {79, "Shield", Build<Shield>},
    {80, "Boss", Build<Boss>},
    {81, "Bat", Build<Bat>},
    {82, "Gorilla", Build<Gorilla>},
    {83, "BossTrigger", Build<BossTrigger>},
    {84, "CheckPointTrigger", Build<CheckPointTrigger>},
    {85, "DeathBall", Build<DeathBall>},
    {86, "Shop", Build<Shop>},
    {87, "Credits", Build<Credits>},
    {88, "LevelSplash", Build<LevelSplash>},
    {89, "Directive", Build<Directive>},
    {90, "AnalogDirective", Build<AnalogDirective>},
    {91, "TriggerDirective", Build<TriggerDirective>},
    {92, "DirectiveTrigger", Build<DirectiveTrigger>},
    {93, "TriggerHoldDirective", Build<TriggerHoldDirective>},
};

}  // namespace

const ObjectFactory::Row* ObjectFactory::Find(int32_t type) {
    if (type < 0 || type >= kRowCount) return nullptr;
    const Row& row = kFactoryTable[type];
    return row.build != nullptr ? &row : nullptr;
}

const ObjectFactory::Row* ObjectFactory::Rows() { return kFactoryTable; }

std::size_t ObjectFactory::LargestObjectSize() { return AllObjectClasses::kLargestSize; }
