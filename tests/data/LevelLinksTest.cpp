/*
 * Checks that links between objects survive a trip through text, where pointers cannot be kept.
 * Save gives events ids and writes them on their targets; Load turns the ids back into pointers on
 * both sides, the trigger's m_targets and the target's m_triggers. Ids not yet resolved wait in
 * m_pendingTriggerIds, which has to be empty once the work is done. Two tests write the XML
 * themselves to reach id lists that a save would not produce; the others build objects, save,
 * Restart and look the objects up again by type, since the old pointers do not belong to the
 * loaded level.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/LevelTestSupport.h"
#include "world/Battle.h"
#include "world/BattleGate.h"
#include "world/CreateBattle.h"
#include "world/Hornet.h"
#include "world/Land.h"
#include "world/MoveSwitch.h"
#include "world/MoveTrigger.h"
#include "world/Snail.h"
#include "world/Switch.h"
#include "world/SwitchGate.h"
#include "world/VultureSpawner.h"

// Event triggers and battles tied to their targets and members by id.

namespace {

using LevelLinks = LevelFixture;

// Compares addresses, so another object of the same type does not pass for the target. A trigger
// without targets answers false.
bool Targets(const Trigger& trigger, const Object* object) {
    return std::any_of(trigger.m_targets.begin(), trigger.m_targets.end(),
                       [&](const ObjectPtr<Interactable>& target) { return target.Get() == object; });
}

TEST_F(LevelLinks, AMoveTriggerHandsItsIdToItsTargetsAndFindsThemAgain) {
    LevelState& level = NewLevel("Links");
    auto* move = CreateAs<MoveTrigger>(ObjectType::MoveTrigger);
    auto* land = CreateAs<Land>(ObjectType::Land);
    auto* hornet = CreateAs<Hornet>(ObjectType::Hornet);
    // A link is made from the target's side: the object that is acted on takes the trigger.
    land->AddTrigger(move);
    hornet->AddTrigger(move);
    ASSERT_TRUE(Save(level));
    const std::string text = LevelText("Links");
    // The only event in the level gets id 0, and both targets repeat that 0 under their first id
    // name, TriggerIdA. The searched text also fixes the order of the attributes, with
    // TriggerCount first.
    EXPECT_NE(text.find("<MoveTrigger TriggerCount=\"0\" Id=\"0\""), std::string::npos);
    EXPECT_NE(text.find("<Land TriggerCount=\"1\" TriggerIdA=\"0\""), std::string::npos);
    EXPECT_NE(text.find("<Hornet TriggerCount=\"1\" TriggerIdA=\"0\""), std::string::npos);
    // Ids serve only the writing. The live link is the pointer, so nothing may stay pending on the
    // target after a save.
    EXPECT_TRUE(land->m_pendingTriggerIds.empty());

    Restart();
    ASSERT_NE(Load("Links"), nullptr);
    auto* readMove = First<MoveTrigger>(ObjectType::MoveTrigger);
    auto* readLand = First<Land>(ObjectType::Land);
    auto* readHornet = First<Hornet>(ObjectType::Hornet);
    ASSERT_NE(readMove, nullptr);
    EXPECT_TRUE(Targets(*readMove, readLand));
    EXPECT_TRUE(Targets(*readMove, readHornet));
    EXPECT_EQ(readLand->m_triggers.size(), 1u);
    EXPECT_TRUE(readLand->m_pendingTriggerIds.empty());
    EXPECT_TRUE(readHornet->m_pendingTriggerIds.empty());
}

TEST_F(LevelLinks, TwoEventsOnOneObjectAndMoreLinksThanLetters) {
    LevelState& level = NewLevel("Many");
    auto* target = CreateAs<Interactable>(ObjectType::Trampoline);
    constexpr int kEvents = 30;
    // Odd steps make a MoveTrigger and even ones a CreateTrigger, 15 of each, so the ids have to
    // be distinct across both kinds for all 30 links to come back.
    for (int i = 0; i < kEvents; ++i) target->AddTrigger(CreateAs<Trigger>(i % 2 ? ObjectType::MoveTrigger : ObjectType::CreateTrigger));
    ASSERT_TRUE(Save(level));
    const std::string text = LevelText("Many");
    // Past Z the names go on with numbers, so the document stays XML.
    EXPECT_NE(text.find("TriggerIdZ=\""), std::string::npos);
    // The letters A to Z cover the indices 0 to 25. The number that follows is the index itself,
    // so the 27th link is named TriggerId26.
    EXPECT_NE(text.find("TriggerId26=\""), std::string::npos);
    EXPECT_NE(text.find("TriggerCount=\"30\""), std::string::npos);
    // A second save without new links hands out fresh ids again.
    ASSERT_TRUE(Save(level));
    // The count must be 30 again; ids left over from the first save would push it higher.
    EXPECT_NE(LevelText("Many").find("TriggerCount=\"30\""), std::string::npos);

    Restart();
    ASSERT_NE(Load("Many"), nullptr);
    auto* back = First<Interactable>(ObjectType::Trampoline);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_triggers.size(), static_cast<std::size_t>(kEvents));
    EXPECT_TRUE(back->m_pendingTriggerIds.empty());
}

// One target listing 30,000 ids, the ten ids of ten move triggers over and
// over: each trigger links the target once, so a firing acts on it once.
TEST_F(LevelLinks, ThirtyThousandRepeatedIdsLinkEachTriggerOncePerTarget) {
    constexpr int kIds = 30000;
    constexpr int kTriggers = 10;
    std::string objects;
    for (int id = 0; id < kTriggers; ++id) {
        objects += "<MoveTrigger Id=\"" + std::to_string(id) + "\">" + Blocks() + "</MoveTrigger>\n";
    }
    std::string target = "<Trampoline TriggerCount=\"" + std::to_string(kIds) + "\"";
    for (int i = 0; i < kIds; ++i) {
        // Attribute names must differ within one element, so only the values repeat: index 25
        // gives TriggerIdZ="5" and index 26 gives TriggerId26="6". Each of the ten ids turns up
        // 3,000 times.
        target += " " + Serializer::TriggerIdName(i) + "=\"" + std::to_string(i % kTriggers) + "\"";
    }
    objects += target + ">" + Blocks() + "</Trampoline>\n";
    WriteLevel("Ids", MinimalLevel("Ids", objects));
    ASSERT_NE(Load("Ids"), nullptr);

    auto* trampoline = First<Interactable>(ObjectType::Trampoline);
    ASSERT_NE(trampoline, nullptr);
    EXPECT_EQ(trampoline->m_triggers.size(), static_cast<std::size_t>(kTriggers));
    EXPECT_TRUE(trampoline->m_pendingTriggerIds.empty());
    for (Object* object : OfType(ObjectType::MoveTrigger)) {
        auto& trigger = static_cast<MoveTrigger&>(*object);
        // The trigger's side must be free of repeats as well. This is an ASSERT because the next
        // line takes front(), which needs a list that is not empty.
        ASSERT_EQ(trigger.m_targets.size(), 1u);
        EXPECT_EQ(trigger.m_targets.front().Get(), trampoline);
    }
    // Fired together, as the ten conditions come true in one frame: the
    // target is switched on.
    trampoline->SetActive(false);
    // Two walks are needed: all ten triggers are marked before the first one acts, as they would
    // be within one frame.
    for (Object* object : OfType(ObjectType::MoveTrigger)) static_cast<MoveTrigger&>(*object).m_triggered = 1;
    for (Object* object : OfType(ObjectType::MoveTrigger)) static_cast<MoveTrigger&>(*object).ActivateTargets();
    // Ten is an even number, so an action that flipped the state instead of setting it would leave
    // the target off.
    EXPECT_TRUE(trampoline->HasFlag(ObjectFlags::Active));
}

// The ids are found by their names in one walk, whatever order the
// attributes stand in; those past the count, and names that are no id's,
// are left alone.
TEST_F(LevelLinks, TriggerIdsAreReadByNameInAnyOrder) {
    std::string objects;
    for (int id = 0; id < 30; ++id) {
        objects += "<MoveTrigger Id=\"" + std::to_string(100 + id) + "\">" + Blocks() + "</MoveTrigger>\n";
    }
    // The ids start at 100, so index i belongs to id 100 + i: Z is index 25 and id 125, and 27 is
    // id 127. The attributes stand in the order 27, Z, A, with the count last, so the reader
    // cannot rely on having seen the count first.
    objects += "<Trampoline TriggerId27=\"127\" TriggerIdZ=\"125\" TriggerIdA=\"100\" TriggerId026=\"105\" "
               "TriggerId28=\"128\" TriggerCount=\"28\">" + Blocks() + "</Trampoline>\n";
    WriteLevel("Order", MinimalLevel("Order", objects));
    ASSERT_NE(Load("Order"), nullptr);
    auto* trampoline = First<Interactable>(ObjectType::Trampoline);
    ASSERT_NE(trampoline, nullptr);
    // A, Z and 27 are within the count of 28; "TriggerId026" is no name the
    // writer gives and 28 is past the count. The triggers stand in the order
    // of their ids, 100 first.
    const std::vector<Object*> triggers = OfType(ObjectType::MoveTrigger);
    ASSERT_EQ(triggers.size(), 30u);
    const std::vector<Trigger*> linked = trampoline->GetTriggers();
    // The count allows 28 ids but just three valid names are present. The missing ones make no
    // link and leave no gap in the list.
    ASSERT_EQ(linked.size(), 3u);
    EXPECT_EQ(linked[0], triggers[0]);
    EXPECT_EQ(linked[1], triggers[25]);
    EXPECT_EQ(linked[2], triggers[27]);
}

TEST_F(LevelLinks, ABattleGathersItsSnailsHornetsSpawnersAndGate) {
    LevelState& level = NewLevel("Battle");
    auto* battle = CreateAs<Battle>(ObjectType::Battle);
    auto* snailA = CreateAs<Snail>(ObjectType::Snail);
    auto* snailB = CreateAs<Snail>(ObjectType::Snail);
    auto* outsider = CreateAs<Snail>(ObjectType::Snail);
    auto* hornet = CreateAs<Hornet>(ObjectType::Hornet);
    auto* spawner = CreateAs<VultureSpawner>(ObjectType::VultureSpawner);
    auto* gate = CreateAs<BattleGate>(ObjectType::BattleGate);
    // The hornet and the spawner are also mounted on the battle and so are written inside it. The
    // snails have no parent and are tied to the battle by its id alone.
    battle->m_members = {snailA, snailB, hornet, spawner};
    hornet->SetParent(battle);
    spawner->SetParent(battle);
    gate->AddTrigger(battle);
    // The level's one battle is written with id 0, so 7 matches no battle.
    outsider->m_battleId = 7;
    ASSERT_TRUE(Save(level));
    const std::string text = LevelText("Battle");
    // The hornet and the spawner are inside the battle, once.
    EXPECT_EQ(text.find("<Hornet"), text.rfind("<Hornet"));
    EXPECT_LT(text.find("<Battle"), text.find("<Hornet"));
    EXPECT_NE(text.find("BattleId=\"0\""), std::string::npos);

    Restart();
    ASSERT_NE(Load("Battle"), nullptr);
    auto* back = First<Battle>(ObjectType::Battle);
    ASSERT_NE(back, nullptr);
    // Four is two snails, the hornet and the spawner. The gate is a target of the battle, not a
    // member, and is checked through Targets.
    EXPECT_EQ(back->m_members.size(), 4u);
    ASSERT_EQ(OfType(ObjectType::Hornet).size(), 1u);
    EXPECT_EQ(OfType(ObjectType::Hornet)[0]->m_parent, back);
    EXPECT_EQ(OfType(ObjectType::VultureSpawner)[0]->m_parent, back);
    auto* backGate = First<BattleGate>(ObjectType::BattleGate);
    EXPECT_TRUE(Targets(*back, backGate));
    // The snail of another battle id stays out.
    for (Object* snail : OfType(ObjectType::Snail)) {
        const bool member = std::find(back->m_members.begin(), back->m_members.end(), snail) != back->m_members.end();
        // Membership and battle id must agree both ways: the two snails with id 0 are in the list,
        // and the one with 7 is not.
        EXPECT_EQ(member, static_cast<Snail*>(snail)->m_battleId == 0);
    }
}

TEST_F(LevelLinks, ASwitchGateWritesItsSwitchesAndOnlyThem) {
    LevelState& level = NewLevel("Gate");
    auto* gate = CreateAs<SwitchGate>(ObjectType::SwitchGate);
    for (int i = 0; i < 3; ++i) {
        auto* item = CreateAs<Switch>(ObjectType::Switch);
        // Reset times 10, 11 and 12 mark the gate's switches, and 99 marks the loose one, so they
        // can be told apart after the load.
        item->m_resetTime = 10 + i;
        gate->AddTrigger(item);
        item->SetParent(gate);
    }
    // An event acting on the gate is not one of its switches.
    gate->AddTrigger(CreateAs<MoveSwitch>(ObjectType::MoveSwitch));
    auto* loose = CreateAs<Switch>(ObjectType::Switch);
    loose->m_resetTime = 99;
    ASSERT_TRUE(Save(level));

    Restart();
    ASSERT_NE(Load("Gate"), nullptr);
    auto* back = First<SwitchGate>(ObjectType::SwitchGate);
    ASSERT_NE(back, nullptr);
    // The gate has four triggers, but the MoveSwitch is not counted as a switch. For the same
    // reason the loop below filters by type.
    EXPECT_EQ(back->m_switchCount, 3);
    int inGate = 0;
    for (Trigger* trigger : back->GetTriggers()) inGate += trigger->GetType() == ObjectType::Switch ? 1 : 0;
    EXPECT_EQ(inGate, 3);
    // Three in the gate and one loose. Were the gate's switches also written on their own, there
    // would be seven.
    ASSERT_EQ(OfType(ObjectType::Switch).size(), 4u);
    ASSERT_EQ(OfType(ObjectType::MoveSwitch).size(), 1u);
    EXPECT_TRUE(Targets(*First<MoveSwitch>(ObjectType::MoveSwitch), back));
    for (Object* item : OfType(ObjectType::Switch)) {
        if (static_cast<Switch*>(item)->m_resetTime == 99) {
            EXPECT_EQ(item->m_parent, nullptr);
        } else {
            EXPECT_EQ(item->m_parent, back);
        }
    }
}

TEST_F(LevelLinks, AMountedEventIsWrittenOnceAndStillLinks) {
    LevelState& level = NewLevel("MountedEvent");
    auto* owner = CreateAs<Interactable>(ObjectType::ArtProp);
    auto* move = CreateAs<MoveTrigger>(ObjectType::MoveTrigger);
    // Mounting puts the trigger inside the owner's element, so it must not appear a second time
    // among the level's own move triggers.
    owner->AddChild(move);
    // Its target is of a kind read after the owner.
    auto* target = CreateAs<Interactable>(ObjectType::Trampoline);
    target->AddTrigger(move);
    ASSERT_TRUE(Save(level));
    const std::string text = LevelText("MountedEvent");
    EXPECT_EQ(text.find("<MoveTrigger"), text.rfind("<MoveTrigger"));

    Restart();
    ASSERT_NE(Load("MountedEvent"), nullptr);
    ASSERT_EQ(OfType(ObjectType::MoveTrigger).size(), 1u);
    auto* back = First<MoveTrigger>(ObjectType::MoveTrigger);
    EXPECT_EQ(back->m_parent, First<Interactable>(ObjectType::ArtProp));
    // The trigger is read with its owner, before the trampoline exists, so the link can be made
    // only after both have been read.
    EXPECT_TRUE(Targets(*back, First<Interactable>(ObjectType::Trampoline)));
}

TEST_F(LevelLinks, ABattleEventKeepsItsOwnBattleBody) {
    LevelState& level = NewLevel("BattleEvent");
    auto* event = CreateAs<CreateBattle>(ObjectType::CreateBattle);
    auto* snail = CreateAs<Snail>(ObjectType::Snail);
    // The snail is a member without being mounted, so it must come back through the event's member
    // list and not through a parent.
    event->m_members = {snail};
    event->m_position.x = 42.0f;
    auto* target = CreateAs<Interactable>(ObjectType::Trampoline);
    target->AddTrigger(event);
    ASSERT_TRUE(Save(level));

    Restart();
    ASSERT_NE(Load("BattleEvent"), nullptr);
    auto* back = First<CreateBattle>(ObjectType::CreateBattle);
    ASSERT_NE(back, nullptr);
    // The event is a battle and a trigger at once. Its position, its member and its target are
    // checked together because reading one part must not cost it another.
    EXPECT_EQ(back->m_position.x, 42.0f);
    EXPECT_EQ(back->m_members.size(), 1u);
    EXPECT_TRUE(Targets(*back, First<Interactable>(ObjectType::Trampoline)));
}

}  // namespace
