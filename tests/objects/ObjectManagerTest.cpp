/*
 * Follows objects through their whole life in the object manager: built by the factory in pooled
 * memory, announced, linked into a list, killed, and reaped. A create message announces the new
 * object before linking it. A kill only queues it, and the next Update unlinks it and returns its
 * memory to the pool, so in between a dead object is still found by walks and queries. The tests
 * drive this by bus messages and watch it through the spy, the list and the pool's counters. The
 * table at the top fixes the class, base and starting flags of each kind that can be built.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "characters/Character.h"
#include "characters/Frog.h"
#include "characters/Pelican.h"
#include "characters/Snake.h"
#include "characters/SnakePart.h"
#include "objects/ArtPropBasis.h"
#include "objects/AudioObject.h"
#include "objects/Basis.h"
#include "objects/CircleCollection.h"
#include "objects/CurveCollection.h"
#include "objects/Interactable.h"
#include "objects/LandBasis.h"
#include "objects/LineCollection.h"
#include "objects/Model.h"
#include "objects/Object.h"
#include "objects/PolygonCollection.h"
#include "objects/Record.h"
#include "objects/Replay.h"
#include "objects/ShapeCollection.h"
#include "objects/Trigger.h"
#include "physics/Doll.h"
#include "physics/Mass.h"
#include "physics/RigidBody.h"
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
#include "world/Enemy.h"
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
#include "world/Pole.h"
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
#include "objects/ObjectFactory.h"
#include "objects/ObjectType.h"
#include "objects/ObjectFixture.h"

#include <iterator>

namespace {

// Accepts Kind and anything derived from it, which is what the base column needs.
template <class Kind>
bool Is(Object* object) { return dynamic_cast<Kind*>(object) != nullptr; }

// Compares the dynamic type, so a class derived from Kind does not pass. A null pointer would make
// typeid throw; callers must rule it out first.
template <class Kind>
bool IsExactly(Object* object) { return typeid(*object) == typeid(Kind); }

// The two checks are plain function pointers, so rows for unrelated classes fit in one array.
struct FactoryCase {
    int32_t id;
    const char* className;
    bool (*isClass)(Object*);
    bool (*isBase)(Object*);
    // The complete flag word, compared for equality: an extra bit fails as surely as a missing
    // one.
    uint32_t flags;
};

// The class name text and the exact type check come from the same macro argument, so they cannot
// disagree within a row.
#define ROW(id, Class, Base, flags) {id, #Class, &IsExactly<Class>, &Is<Base>, flags}

// Every id that builds something: the class it builds exactly, the base it
// stands on, and the flags its constructor leaves.
const FactoryCase kFactoryCases[] = {
    ROW(1, Pelican, Character, 0x82D),
    ROW(2, Frog, Character, 0x82D),
    ROW(3, Snake, Character, 0x829),  // only its rope masses are solid
    ROW(4, Snail, Enemy, 0x8E9),
    ROW(5, Tiger, Enemy, 0x8E9),
    ROW(6, Hornet, Enemy, 0x8E9),
    ROW(7, VultureSpawner, Enemy, 0x8ED),
    ROW(8, Vulture, Enemy, 0x8A9),
    ROW(10, RigidBody, Model, 0x821),
    ROW(12, Land, PolygonCollection, 0xCE5),
    ROW(13, Mass, RigidBody, 0x825),
    ROW(14, Rod, Object, 0x0),
    ROW(15, Rope, Object, 0x0),
    ROW(16, RopeComponent, Object, 0x0),
    ROW(17, SnakePart, Model, 0x821),
    ROW(18, LaunchPole, Pole, 0x8E9),
    ROW(19, SwingerPole, Pole, 0x8E9),
    ROW(20, RotatorPole, Pole, 0x8E9),
    ROW(21, RotatorPlanet, Interactable, 0x8E5),  // planets are solid
    ROW(22, MagnetPlanet, Interactable, 0x8E5),
    ROW(23, BoosterRing, Interactable, 0x8E9),
    ROW(24, BoosterTube, CurveCollection, 0x8E9),
    ROW(25, Doll, Object, 0x0),
    ROW(26, RigidRectangle, Doll, 0x0),
    ROW(27, RigidTriangle, Doll, 0x0),
    ROW(28, RigidHexagon, Doll, 0x0),
    ROW(29, CameraTrigger, Trigger, 0x8E9),
    ROW(31, ZepaPod, Interactable, 0x8E5),
    ROW(32, LogicalDeathTrigger, Trigger, 0xCE9),
    ROW(33, DeathTrigger, Trigger, 0x4E5),
    ROW(34, ArtProp, Interactable, 0x8E1),
    ROW(35, Light, Interactable, 0x8E1),
    ROW(36, ZepaBall, Interactable, 0x0E9),  // a sensor that casts no shadow
    ROW(37, Model, Object, 0x821),
    ROW(38, Gate, Interactable, 0x8E5),
    ROW(39, Wall, Interactable, 0x8E5),
    ROW(40, Battle, Trigger, 0x8E9),
    ROW(41, Switch, Trigger, 0x8E9),
    ROW(42, LineCollection, ShapeCollection, 0x8E1),
    ROW(43, CircleCollection, ShapeCollection, 0x8E1),
    ROW(44, CurveCollection, ShapeCollection, 0x8E1),
    ROW(45, PolygonCollection, ShapeCollection, 0x8E1),
    ROW(46, ArtPropBasis, Basis, 0x8E1),
    ROW(47, LandBasis, Basis, 0x8E1),
    ROW(48, BattleGate, Gate, 0x8E5),
    ROW(49, SwitchGate, Gate, 0x8E5),
    ROW(50, CreateSwitch, Switch, 0x8E9),
    ROW(51, MoveSwitch, Switch, 0x8E9),
    ROW(52, MoveTrigger, Trigger, 0x8E9),
    ROW(53, Edge, Interactable, 0x8E1),
    ROW(54, AudioObject, Object, 0x21),
    ROW(55, Overlay, Object, 0x21),
    ROW(56, MainMenu, Overlay, 0x21),
    ROW(57, PauseMenu, Overlay, 0x21),
    ROW(58, SplashScreen, Overlay, 0x21),
    ROW(59, Hud, Overlay, 0x21),
    ROW(60, WinScreen, Overlay, 0x21),
    ROW(61, LoadingScreen, Overlay, 0x21),
    ROW(62, FogPlane, Model, 0x821),
    ROW(63, Fog, Object, 0x21),
    ROW(64, Vine, Interactable, 0x8E1),
    ROW(65, CreateTrigger, Trigger, 0x8E9),
    ROW(66, DestroyTrigger, Trigger, 0x8E9),
    ROW(67, DestroySwitch, Switch, 0x8E9),
    ROW(68, CreateBattle, Battle, 0x8E9),
    ROW(69, MoveBattle, Battle, 0x8E9),
    ROW(70, DestroyBattle, Battle, 0x8E9),
    ROW(71, Record, Object, 0x21),
    ROW(72, OptionMenu, Overlay, 0x21),
    ROW(73, Replay, Record, 0x21),
    ROW(74, ParticleEffect, Interactable, 0x8E1),
    ROW(75, Portal, Trigger, 0x8E9),
    ROW(76, Trampoline, Interactable, 0x8E5),
    ROW(77, PortalTunnel, Interactable, 0x8E1),
    ROW(78, VacuumTube, CurveCollection, 0x8E9),
    ROW(79, Shield, Interactable, 0x8A1),
    ROW(80, Boss, Enemy, 0x8E9),
    ROW(81, Bat, Boss, 0x8E9),
    ROW(82, Gorilla, Boss, 0x8E9),
    ROW(83, BossTrigger, Trigger, 0x8E9),
    ROW(84, CheckPointTrigger, Trigger, 0x8E9),
    ROW(85, DeathBall, DeathTrigger, 0x8E5),
    ROW(86, Shop, Overlay, 0x21),
    ROW(87, Credits, Overlay, 0x21),
    ROW(88, LevelSplash, Overlay, 0x21),
    ROW(89, Directive, Model, 0x821),
    ROW(90, AnalogDirective, Directive, 0x821),
    ROW(91, TriggerDirective, Directive, 0x821),
    ROW(92, DirectiveTrigger, Trigger, 0x8E9),
    ROW(93, TriggerHoldDirective, Directive, 0x821),
};

#undef ROW

}  // namespace
class ObjectManagerTest : public ObjectFixture {};

TEST_F(ObjectManagerTest, FactoryBuildsEveryKindWithItsTypeBaseAndFlags) {
    for (const FactoryCase& c : kFactoryCases) {
        SCOPED_TRACE(c.id);
        Object* object = Create(c.id);
        // Must come before the class checks, which dereference the object.
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(c.isClass(object)) << c.className;
        EXPECT_TRUE(c.isBase(object));
        // A plain body keeps the type id of Model.
        EXPECT_EQ(object->m_type, c.id == 10 ? ObjectType::Model : c.id);
        // The failure text prints the actual flags in hex, to match the way the table writes them.
        EXPECT_EQ(object->m_flags, c.flags) << std::hex << object->m_flags;
        const ObjectFactory::Row* row = ObjectFactory::Find(c.id);
        ASSERT_NE(row, nullptr);
        if (c.id != 10) {
            EXPECT_STREQ(row->className, c.className);
        }
    }
    // Nothing is killed in the loop, so the manager must hold one object per row. A constructor
    // that created another managed object would raise the count.
    EXPECT_EQ(Manager().Count(), static_cast<int32_t>(std::size(kFactoryCases)));
}

TEST_F(ObjectManagerTest, IdsWithoutAKindBuildNothing) {
    // The first four are gaps inside the id range; the others lie outside it, with 94 just past
    // the last kind.
    for (int32_t id : {0, 9, 11, 30, 94, -1, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Create(id), nullptr);
        EXPECT_EQ(ObjectFactory::Find(id), nullptr);
    }
    EXPECT_EQ(Manager().Count(), 0);
    // Listeners read the object out of the announcement, so a create that yields nothing must not
    // send one.
    EXPECT_EQ(Spy().Count(MsgObjectCreated), 0);
}

// All kinds share one pool with a single element size, so the element must fit the biggest of
// them. Snake and ZepaPod serve as spot checks that the reported largest size is not too small.
TEST_F(ObjectManagerTest, PoolElementHoldsTheLargestKind) {
    EXPECT_GE(Manager().Pool().ElementSize(), ObjectFactory::LargestObjectSize());
    EXPECT_GE(ObjectFactory::LargestObjectSize(), sizeof(Snake));
    EXPECT_GE(ObjectFactory::LargestObjectSize(), sizeof(ZepaPod));
}

TEST_F(ObjectManagerTest, AnnouncementComesBeforeTheObjectIsLinked) {
    // Both start at values the checks below reject, so the test also fails if the handler never
    // runs.
    int listedInsideHandler = -1;
    bool linkedInsideHandler = true;
    Spy().m_handler = [&](Message& message) {
        // The query sent below reaches this handler again while it is still running; the check
        // lets that inner call return at once instead of asking again.
        if (message.id != MsgObjectCreated) return;
        auto all = MakeMessage<MsgGetAllObjects>();
        Engine().Bus().Broadcast(all);
        listedInsideHandler = all.count;
        linkedInsideHandler = IsLinked(As<MsgObjectCreated>(message).object);
    };
    Object* object = Create(ObjectType::Model);
    // The new object is already complete enough to be announced, yet a query made at that moment
    // does not list it. A listener that needs it must take it from the message.
    EXPECT_EQ(listedInsideHandler, 0);
    EXPECT_FALSE(linkedInsideHandler);
    EXPECT_TRUE(IsLinked(object));
}

// New objects are appended at the tail. Three different kinds are used to show that the order
// depends on creation and not on type.
TEST_F(ObjectManagerTest, ObjectsLieInCreationOrder) {
    Object* a = Create(ObjectType::Model);
    Object* b = Create(ObjectType::Fog);
    Object* c = Create(ObjectType::Record);
    std::vector<Object*> order;
    // The walk ends at End() and not at null.
    for (Object* o = Manager().First(); o != Manager().End(); o = o->m_next) order.push_back(o);
    EXPECT_EQ(order, (std::vector<Object*>{a, b, c}));
}

TEST_F(ObjectManagerTest, KilledTwiceIsQueuedOnceAndReapedAtTheNextUpdate) {
    Object* object = Create(ObjectType::Model);
    object->Kill();
    // The second kill must do nothing: no second announcement and no second queue entry, since
    // each entry stands for one block to release.
    object->Kill();
    EXPECT_EQ(Spy().Count(MsgObjectKilled), 1);
    EXPECT_EQ(Manager().DeadQueueSize(), 1u);
    // Killing does not unlink. The object leaves the list only in the Update below.
    EXPECT_TRUE(IsLinked(object));
    Manager().Update(0.016f);
    EXPECT_EQ(Manager().Count(), 0);
    EXPECT_EQ(Manager().DeadQueueSize(), 0u);
}

TEST_F(ObjectManagerTest, ReapingReusesBlocksInDeathOrder) {
    Object* a = Create(ObjectType::Model);
    Object* b = Create(ObjectType::Light);
    std::size_t blocks = Manager().Pool().BlockCount();
    // Taken while both objects still occupy their elements, so the rise of two after the update is
    // exactly theirs.
    std::size_t freeBefore = Manager().Pool().FreeCount();
    // Death order b, a: a is released last, so the pool hands it out first.
    b->Kill();
    a->Kill();
    Manager().Update(0.016f);
    EXPECT_EQ(Manager().Pool().FreeCount(), freeBefore + 2);
    Object* first = Create(ObjectType::Fog);
    Object* second = Create(ObjectType::Record);
    // Only the addresses are compared. The objects that a and b pointed to are gone, so these
    // pointers must not be read through any more.
    EXPECT_EQ(static_cast<void*>(first), static_cast<void*>(a));
    EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(b));
    // Both new objects fit into freed elements, so the pool did not need to grow.
    EXPECT_EQ(Manager().Pool().BlockCount(), blocks);
}

TEST_F(ObjectManagerTest, PoolGrowsByWholeBlocks) {
    std::size_t blocks = Manager().Pool().BlockCount();
    for (std::size_t i = 0; i < ObjectManager::kElementsPerBlock * 2; ++i) Create(ObjectType::Model);
    // Holds as long as less than one block's worth of elements was free at the start. With a whole
    // empty block waiting, the same number of objects would add only one.
    EXPECT_EQ(Manager().Pool().BlockCount(), blocks + 2);
    EXPECT_EQ(Manager().Count(), static_cast<int32_t>(ObjectManager::kElementsPerBlock * 2));
}

TEST_F(ObjectManagerTest, ListsIncludeDeadObjectsUntilReaped) {
    Object* a = Create(ObjectType::Fog);
    Create(ObjectType::Model);
    Object* c = Create(ObjectType::Fog);
    // Killed but not reaped, so the query below still counts it and lists it first. Code that
    // walks such a list must check for dead objects itself if it cares.
    a->Kill();
    auto ofType = MakeMessage<MsgGetObjectsOfType>();
    ofType.type = ObjectType::Fog;
    Engine().Bus().Broadcast(ofType);
    ASSERT_EQ(ofType.count, 2);
    EXPECT_EQ(ofType.objects[0], a);
    EXPECT_EQ(ofType.objects[1], c);

    auto none = MakeMessage<MsgGetObjectsOfType>();
    none.type = ObjectType::Shop;
    Engine().Bus().Broadcast(none);
    EXPECT_EQ(none.count, 0);
    // An empty answer still has a valid array pointer; only the count says that there is nothing
    // in it.
    EXPECT_NE(none.objects, nullptr);

    Manager().Update(0.016f);
    auto all = MakeMessage<MsgGetAllObjects>();
    Engine().Bus().Broadcast(all);
    // Three objects were created and the update reaped one.
    EXPECT_EQ(all.count, 2);
}

TEST_F(ObjectManagerTest, AnswerStaysValidWhileANestedQueryIsAnswered) {
    for (int i = 0; i < 5; ++i) Create(ObjectType::Model);
    auto outer = MakeMessage<MsgGetAllObjects>();
    Engine().Bus().Broadcast(outer);
    ASSERT_EQ(outer.count, 5);
    // A copy taken before the first nested query, to compare the manager's own array against
    // during the walk.
    std::vector<Object*> expected(outer.objects, outer.objects + outer.count);
    // Each step of the walk asks for more lists, as a handler it calls might.
    for (int i = 0; i < outer.count; ++i) {
        // Over the five steps this makes 100 queries and 100 new objects. None of that may move or
        // release the array behind the outer answer, and its count stays at 5 because the answer
        // is a snapshot.
        for (int j = 0; j < 20; ++j) {
            auto inner = MakeMessage<MsgGetObjectsOfType>();
            inner.type = ObjectType::Model;
            Engine().Bus().Broadcast(inner);
            Create(ObjectType::Fog);
        }
        EXPECT_EQ(outer.objects[i], expected[static_cast<std::size_t>(i)]);
    }
}

// Five objects cover the cases: plain, persistent, disabled, and a parent with a persistent child.
// The mark protects an object from the clear itself but not from the death of its parent, so three
// die and two remain.
TEST_F(ObjectManagerTest, ClearLevelKeepsPersistentAndDisabledButNotAPersistentChildOfAKilledParent) {
    Object* plain = Create(ObjectType::Model);
    Object* persistent = Create(ObjectType::Model);
    persistent->SetPersistent();
    Object* disabled = Create(ObjectType::Fog);
    disabled->SetDisabled(true);
    Object* parent = Create(ObjectType::Model);
    Object* child = Create(ObjectType::Model);
    parent->AddChild(child);
    // Only the child is marked. Its parent is not, so the parent is killed and takes the child
    // along.
    child->m_persistent = true;

    std::size_t firstKill = 0;
    // Drops the ids recorded while the objects were set up, so index 0 below is the first message
    // of the clear.
    Spy().m_ids.clear();
    auto clear = MakeMessage<MsgClearLevel>();
    Engine().Bus().Broadcast(clear);
    // Finds the position of the first kill. If there is none, firstKill stays 0 and the check
    // further down fails, so a clear that kills nothing does not pass.
    for (std::size_t i = 0; i < Spy().m_ids.size(); ++i) {
        if (Spy().m_ids[i] == MsgObjectKilled) {
            firstKill = i;
            break;
        }
    }
    ASSERT_EQ(Spy().Count(MsgLevelClearing), 1);
    // The spy listens after the manager, so it hears the nested announcements
    // before the clear itself: the clearing comes first, then the kills.
    EXPECT_EQ(Spy().m_ids[0], MsgLevelClearing);
    EXPECT_GT(firstKill, 0u);

    EXPECT_TRUE(plain->IsDead());
    EXPECT_TRUE(parent->IsDead());
    EXPECT_TRUE(child->IsDead());
    EXPECT_FALSE(persistent->IsDead());
    EXPECT_FALSE(disabled->IsDead());
    // The clear only marks objects dead; this update removes the three and leaves the persistent
    // and the disabled one.
    Manager().Update(0.016f);
    EXPECT_EQ(Manager().Count(), 2);
    EXPECT_TRUE(IsLinked(persistent));
    EXPECT_TRUE(IsLinked(disabled));
}

TEST_F(ObjectManagerTest, OpeningTheEditorClearsCulledOnEveryObject) {
    Object* a = Create(ObjectType::Model);
    Object* b = Create(ObjectType::Fog);
    a->SetCulled(true);
    b->SetCulled(true);
    // Sent with its default, which means off, and leaving the editor mode must not touch the
    // Culled flag.
    auto off = MakeMessage<MsgSetEditorMode>();
    Engine().Bus().Broadcast(off);
    EXPECT_TRUE(a->HasFlag(ObjectFlags::Culled));
    auto on = MakeMessage<MsgSetEditorMode>();
    // Switching on clears the flag on both objects, a Model and a Fog, so it does not depend on
    // the kind.
    on.on = 1;
    Engine().Bus().Broadcast(on);
    EXPECT_FALSE(a->HasFlag(ObjectFlags::Culled));
    EXPECT_FALSE(b->HasFlag(ObjectFlags::Culled));
}

// Killing a parent also kills what is mounted on it, and the shutdown has to deal with each object
// in the list as well. Three objects must still give three announcements, not one more for each
// level of the chain.
TEST_F(ObjectManagerTest, ShutdownKillsMountedObjectsOnce) {
    Object* parent = Create(ObjectType::Model);
    Object* child = Create(ObjectType::Model);
    Object* grandchild = Create(ObjectType::Model);
    parent->AddChild(child);
    child->AddChild(grandchild);
    // Called here and not left to TearDown, because TearDown removes the spy first and the kills
    // would go uncounted.
    Manager().Shutdown();
    EXPECT_EQ(Spy().Count(MsgObjectKilled), 3);
    EXPECT_EQ(Manager().Count(), 0);
    EXPECT_EQ(Manager().First(), nullptr);
    // TearDown shuts down again: a second shutdown does nothing.
}

// Code that holds only the bus can get at the manager this way. The answer must be the engine's
// own instance, hence the comparison of addresses.
TEST_F(ObjectManagerTest, AnswersItselfByMessage) {
    auto query = MakeMessage<MsgGetObjectManager>();
    Engine().Bus().Broadcast(query);
    EXPECT_EQ(query.manager, &Manager());
}
