/*
 * Turns a numeric type id into a newly constructed object. The kinds list is expanded twice at
 * compile time: once to find the largest class and check alignment, and once to fill a table
 * indexed by id. At run time ObjectManager takes the largest size for its pool before the first
 * allocation, then looks up a row for each object it creates and calls that row's build function
 * on a pool block. The table is constant, so lookups share no mutable state.
 */
#include "objects/ObjectFactory.h"

#include <algorithm>
#include <array>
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
#include "objects/ObjectType.h"

namespace {

// Placement new constructs in the caller's block and allocates nothing itself, so the block must
// be large enough and aligned for Kind. The manager later destroys the object and releases its
// block through the Object pointer returned here.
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

// Each expansion begins with a comma, so the argument list reads Object, Pelican, Frog and so on.
// Object has to stand first for that to parse, and it also counts in the size because the
// manager's list sentinels are plain Objects.
#define ZEPALUNE_OBJECT_CLASS(Class, id, traits) , Class
using AllObjectClasses = ObjectClasses<Object ZEPALUNE_OBJECT_KINDS(ZEPALUNE_OBJECT_CLASS)>;
#undef ZEPALUNE_OBJECT_CLASS

static_assert(AllObjectClasses::kFitAlignment, "an object class needs a stricter alignment than a pool block gives");
static_assert(AllObjectClasses::kLargestSize % alignof(Object) == 0);

// One row per type id, 0 to the last. Ids that name no kind build nothing.
// Id 10 is a plain body, which keeps the type id of Model.
constexpr std::array<ObjectFactory::Row, ObjectFactory::kRowCount> MakeFactoryTable() {
    std::array<ObjectFactory::Row, ObjectFactory::kRowCount> rows{};
    // Ids without a kind, such as 0, 9, 11 and 30, keep this null row, which Find relies on.
    for (int32_t type = 0; type < ObjectFactory::kRowCount; ++type) rows[type] = {type, nullptr, nullptr};
// Rows are placed by id, so the order of the kinds list does not matter. An id above
// ObjectType::kLast would index past the array, which constant evaluation rejects.
#define ZEPALUNE_FACTORY_ROW(Class, id, traits) rows[id] = {id, #Class, Build<Class>};
    ZEPALUNE_OBJECT_KINDS(ZEPALUNE_FACTORY_ROW)
#undef ZEPALUNE_FACTORY_ROW
    return rows;
}

constexpr std::array<ObjectFactory::Row, ObjectFactory::kRowCount> kFactoryTable = MakeFactoryTable();

}  // namespace

const ObjectFactory::Row* ObjectFactory::Find(int32_t type) {
    // With 94 rows, -1 and 94 stop here before the table is indexed, while 9 passes and is turned
    // away below by its null build function.
    if (type < 0 || type >= kRowCount) return nullptr;
    const Row& row = kFactoryTable[type];
    return row.build != nullptr ? &row : nullptr;
}

// Points at row 0 of kRowCount rows, including those whose className and build are null.
const ObjectFactory::Row* ObjectFactory::Rows() { return kFactoryTable.data(); }

std::size_t ObjectFactory::LargestObjectSize() { return AllObjectClasses::kLargestSize; }
