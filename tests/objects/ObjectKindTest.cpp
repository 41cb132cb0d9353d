/*
 * Holds the table of object kinds against a handwritten list of expected ids, class names and
 * traits. The first test walks that list and compares each row with the lookup by id, the lookup
 * by name and the factory's own row, so the three cannot drift apart. The second asks single trait
 * questions and tries names and ids that must find nothing.
 */
#include "objects/ObjectType.h"

#include <gtest/gtest.h>

#include <iterator>

#include "objects/ObjectFactory.h"

namespace {

using namespace ObjectKind;

// One expected row. It carries its id explicitly, because the checks look things up by this field
// and not by the row's position.
struct KindRow {
    int32_t id;
    const char* className;  // null for an id that names no kind
    // A bit mask: CreateSwitch, for example, holds both kSwitchEvent and kLinksOnLoad.
    uint32_t traits;
};

// Every id from 0 to 93 as the level files, the messages and the editor know
// it: the class it builds and the traits the systems ask about.
const KindRow kKindRows[] = {
    {0, nullptr, kNone},
    {1, "Pelican", kCharacter},
    {2, "Frog", kCharacter},
    {3, "Snake", kCharacter},
    {4, "Snail", kNone},
    {5, "Tiger", kNone},
    {6, "Hornet", kNone},
    {7, "VultureSpawner", kNone},
    {8, "Vulture", kNone},
    {9, nullptr, kNone},
    {10, "RigidBody", kNone},
    {11, nullptr, kNone},
    {12, "Land", kNone},
    {13, "Mass", kNone},
    {14, "Rod", kNone},
    {15, "Rope", kNone},
    {16, "RopeComponent", kNone},
    {17, "SnakePart", kNone},
    {18, "LaunchPole", kNone},
    {19, "SwingerPole", kNone},
    {20, "RotatorPole", kNone},
    {21, "RotatorPlanet", kNone},
    {22, "MagnetPlanet", kNone},
    {23, "BoosterRing", kNone},
    {24, "BoosterTube", kNone},
    {25, "Doll", kSteppedDoll},
    {26, "RigidRectangle", kSteppedDoll},
    {27, "RigidTriangle", kSteppedDoll},
    {28, "RigidHexagon", kSteppedDoll},
    {29, "CameraTrigger", kNone},
    {30, nullptr, kNone},
    {31, "ZepaPod", kNone},
    {32, "LogicalDeathTrigger", kNone},
    {33, "DeathTrigger", kNone},
    {34, "ArtProp", kNone},
    {35, "Light", kNone},
    {36, "ZepaBall", kNone},
    {37, "Model", kNone},
    {38, "Gate", kNone},
    {39, "Wall", kNone},
    {40, "Battle", kLinksOnLoad},
    {41, "Switch", kNone},
    {42, "LineCollection", kNone},
    {43, "CircleCollection", kNone},
    {44, "CurveCollection", kNone},
    {45, "PolygonCollection", kNone},
    {46, "ArtPropBasis", kNone},
    {47, "LandBasis", kNone},
    {48, "BattleGate", kNone},
    {49, "SwitchGate", kNone},
    {50, "CreateSwitch", kSwitchEvent | kLinksOnLoad},
    {51, "MoveSwitch", kSwitchEvent | kLinksOnLoad},
    {52, "MoveTrigger", kTriggerEvent | kLinksOnLoad},
    {53, "Edge", kNone},
    {54, "AudioObject", kNone},
    {55, "Overlay", kNone},
    {56, "MainMenu", kNone},
    {57, "PauseMenu", kNone},
    {58, "SplashScreen", kNone},
    {59, "Hud", kNone},
    {60, "WinScreen", kNone},
    {61, "LoadingScreen", kNone},
    {62, "FogPlane", kNone},
    {63, "Fog", kNone},
    {64, "Vine", kNone},
    {65, "CreateTrigger", kTriggerEvent | kLinksOnLoad},
    {66, "DestroyTrigger", kTriggerEvent | kLinksOnLoad},
    {67, "DestroySwitch", kSwitchEvent | kLinksOnLoad},
    {68, "CreateBattle", kBattleEvent | kLinksOnLoad},
    {69, "MoveBattle", kBattleEvent | kLinksOnLoad},
    {70, "DestroyBattle", kBattleEvent | kLinksOnLoad},
    {71, "Record", kNone},
    {72, "OptionMenu", kNone},
    {73, "Replay", kNone},
    {74, "ParticleEffect", kNone},
    {75, "Portal", kNone},
    {76, "Trampoline", kNone},
    {77, "PortalTunnel", kNone},
    {78, "VacuumTube", kNone},
    {79, "Shield", kNone},
    {80, "Boss", kNone},
    {81, "Bat", kNone},
    {82, "Gorilla", kNone},
    {83, "BossTrigger", kNone},
    {84, "CheckPointTrigger", kNone},
    {85, "DeathBall", kNone},
    {86, "Shop", kNone},
    {87, "Credits", kNone},
    {88, "LevelSplash", kNone},
    {89, "Directive", kNone},
    {90, "AnalogDirective", kNone},
    {91, "TriggerDirective", kNone},
    {92, "DirectiveTrigger", kNone},
    {93, "TriggerHoldDirective", kNone},
};

}  // namespace

TEST(ObjectKindTest, KindsListGivesEveryIdItsClassFactoryRowAndTraits) {
    // Ids run from 0 to 93 with the gaps included, so both tables need 94 rows. A kind added on
    // one side only stops the test here.
    ASSERT_EQ(std::size(kKindRows), static_cast<std::size_t>(ObjectFactory::kRowCount));
    int32_t kinds = 0;
    for (const KindRow& row : kKindRows) {
        SCOPED_TRACE(row.id);
        // Checked for the gaps too, which must answer kNone.
        EXPECT_EQ(TraitsOf(row.id), row.traits);
        const ObjectFactory::Row* factory = ObjectFactory::Find(row.id);
        if (row.className == nullptr) {
            EXPECT_EQ(Name(row.id), nullptr);
            EXPECT_EQ(factory, nullptr);
            continue;
        }
        ++kinds;
        EXPECT_STREQ(Name(row.id), row.className);
        // The name lookup must invert the id lookup. It answers 0 for an unknown name, which is
        // why id 0 has to stay without a kind.
        EXPECT_EQ(FromName(row.className), row.id);
        // Stops the test here, because the next lines read through the pointer.
        ASSERT_NE(factory, nullptr);
        EXPECT_EQ(factory->type, row.id);
        EXPECT_STREQ(factory->className, row.className);
        // The factory's rows are indexed directly by id, so Find must return the very element at
        // that index. A row out of order or left out would shift those after it.
        EXPECT_EQ(&ObjectFactory::Rows()[row.id], factory);
    }
    // The 94 rows less the four gaps 0, 9, 11 and 30.
    EXPECT_EQ(kinds, 90);
    EXPECT_EQ(ObjectType::kLast, 93);
}

// The false cases are near neighbours of the true ones: a snake's part is not a character, and a
// plain rigid body is not a stepped doll.
TEST(ObjectKindTest, TraitQuestionsAnswerForTheirKindsOnly) {
    EXPECT_TRUE(Has(ObjectType::Frog, kCharacter));
    EXPECT_FALSE(Has(ObjectType::SnakePart, kCharacter));
    EXPECT_TRUE(Has(ObjectType::RigidHexagon, kSteppedDoll));
    EXPECT_FALSE(Has(ObjectType::RigidBody, kSteppedDoll));
    // MoveBattle is marked kBattleEvent, and the broader kLevelEvent question accepts it. Battle
    // has only kLinksOnLoad, so linking on load alone does not make a kind a level event.
    EXPECT_TRUE(Has(ObjectType::MoveBattle, kLevelEvent));
    EXPECT_FALSE(Has(ObjectType::Battle, kLevelEvent));
    EXPECT_TRUE(Has(ObjectType::Battle, kLinksOnLoad));
    // Names that are level elements but no kind, and ids out of range.
    for (const char* name : {"Planet", "Camera", "Zepapod", ""}) EXPECT_EQ(FromName(name), 0) << name;
    // Both sides of the valid range, 0 to 93, are tried along with 0 itself, so the lookups must
    // check bounds before they index.
    for (int32_t id : {-1, 0, 94, 1000}) {
        EXPECT_EQ(TraitsOf(id), kNone);
        EXPECT_EQ(Name(id), nullptr);
    }
}
