/*
 * Exercises what the interactable objects share: proximity fade, logic items such as movers, start
 * and reset, disabling, cloning, bounds and triggers. Objects come from the fixture's engine, and
 * GameLogic stands behind them: it lists the live ones, passes editor and menu state on to them,
 * and builds and takes back their logic items. Many checks therefore read both the object and
 * GameLogic, since the two must agree after each change. The last test follows stored references
 * through a level clear and the reuse of memory.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "characters/Frog.h"
#include "logic/CurveMoverItem.h"
#include "logic/GameLogic.h"
#include "logic/LineMoverItem.h"
#include "logic/PolygonMoverItem.h"
#include "logic/PopEffect.h"
#include "logic/TargetItem.h"
#include "objects/Interactable.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "objects/Trigger.h"
#include "physics/Physics.h"
#include "world/ZepaBall.h"

namespace {

class InteractableTest : public ObjectFixture {
protected:
    // A ball is a plain interactable kind.
    Interactable* NewInteractable() {
        auto* object = CreateAs<Interactable>(ObjectType::ZepaBall);
        object->Init();
        return object;
    }

    // Goes over the bus, as the objects get their editor byte from GameLogic's handling of the
    // message and not from a direct call.
    void SetEditor(bool on) {
        auto editor = MakeMessage<MsgSetEditorMode>();
        editor.on = on ? 1 : 0;
        Engine().Bus().Broadcast(editor);
    }

    // GetOrAddItem hands back the item already there, so a second call on the same object would
    // replace the path and not add a mover. The cast relies on the kind passed.
    LineMoverItem* AddLineMover(Interactable* object, Vector3 begin, Vector3 end) {
        auto* mover = static_cast<LineMoverItem*>(object->GetOrAddItem(LogicItemType::LineMover));
        mover->m_line.SetEndPoints(begin, end);
        return mover;
    }

    GameLogic& Logic() { return Engine().GetGameLogic(); }
};

// The factor is 1 up to the near distance and 0 from the far one, with a straight line between: at
// 400 it is (600 - 400) / (600 - 200) = 0.5.
TEST_F(InteractableTest, ProximityFactorFollowsThePlayersDistance) {
    Interactable* object = NewInteractable();
    auto* frog = CreateAs<Frog>(ObjectType::Frog);
    *Logic().GetPlayerSlot() = frog;
    object->m_nearDistance = 200.0f;
    object->m_farDistance = 600.0f;
    object->m_proximityFadeOn = 1;
    const struct {
        float distance, factor;
    } cases[] = {{100.0f, 1.0f}, {200.0f, 1.0f}, {400.0f, 0.5f}, {700.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        frog->SetPosition(c.distance, 0.0f, 0.0f, 0.0f);
        object->Update(0.016f);
        EXPECT_FLOAT_EQ(object->m_proximityFactor, c.factor);
    }
}

TEST_F(InteractableTest, ProximityFadeWithoutACurrentCharacterLeavesTheFactor) {
    Interactable* object = NewInteractable();
    object->m_proximityFadeOn = 1;
    // A value that is neither end of the range, so being reset to 0 or to 1 would show.
    object->m_proximityFactor = 0.25f;
    object->Update(0.016f);
    EXPECT_FLOAT_EQ(object->m_proximityFactor, 0.25f);
    // Nor before Init asked for the slot.
    auto* bare = CreateAs<Interactable>(ObjectType::ZepaBall);
    bare->m_proximityFadeOn = 1;
    // Passes if the update merely returns: without Init the object has no player slot to look
    // through.
    bare->Update(0.016f);
}

TEST_F(InteractableTest, MoverPathMovesWithTheObjectOnlyInTheEditor) {
    Interactable* object = NewInteractable();
    LineMoverItem* mover = AddLineMover(object, {0, 0, 0}, {100, 0, 0});

    // The object is now at 10 while its path still starts at 0. That gap stays through the editor
    // moves below, which shift the path by their own amounts.
    object->Translate(10.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(mover->m_line.m_begin.x, 0.0f) << "in play the path stays";

    SetEditor(true);
    EXPECT_EQ(object->m_editor, 1);
    object->Translate(10.0f, 5.0f, 0.0f);
    EXPECT_FLOAT_EQ(mover->m_line.m_begin.x, 10.0f);
    EXPECT_FLOAT_EQ(mover->m_line.m_end.y, 5.0f);
    object->Rotate(90.0f);
    // The line turns about its midpoint (60, 5).
    EXPECT_NEAR(mover->m_line.m_begin.x, 60.0f, 1e-3f);
    // The path now runs from (10, 5) to (110, 5). Its begin lies 50 left of the midpoint, and a
    // quarter turn puts it 50 below: 5 - 50 = -45.
    EXPECT_NEAR(mover->m_line.m_begin.y, -45.0f, 1e-3f);

    SetEditor(false);
    object->Translate(10.0f, 0.0f, 0.0f);
    EXPECT_NEAR(mover->m_line.m_begin.x, 60.0f, 1e-3f);
}

// Runs with the editor on, where an ordinary move drags the path along. Reset also moves the
// object, so it has to keep the paths out of it.
TEST_F(InteractableTest, ResetPutsTheObjectBackWithoutMovingItsPaths) {
    SetEditor(true);
    Interactable* object = NewInteractable();
    object->SetPosition(50.0f, 20.0f, -200.0f, 0.0f);
    LineMoverItem* mover = AddLineMover(object, {0, 0, 0}, {100, 0, 0});
    // Start records the pose that Reset goes back to, so it comes after the position is set and
    // before the edits.
    object->Start();

    object->Translate(30.0f, 0.0f, 0.0f);
    object->Rotate(45.0f);
    object->m_velocity = Vector3(5.0f, 5.0f, 0.0f);
    object->AddForce(1.0f, 2.0f, 3.0f);
    // Taken after the edits: the path was moved to 30 .. 130 and turned 45 degrees about (80, 0),
    // so it begins near (44.6, -35.4). Reset must leave it there.
    const Vector3 begin = mover->m_line.m_begin;
    object->Reset();

    EXPECT_FLOAT_EQ(object->m_position.x, 50.0f);
    EXPECT_FLOAT_EQ(object->m_position.y, 20.0f);
    EXPECT_NEAR(object->m_up.x, 0.0f, 1e-4f);
    EXPECT_NEAR(object->m_up.y, 1.0f, 1e-4f);
    EXPECT_EQ(object->m_velocity.Length(), 0.0f);
    EXPECT_EQ(object->m_force.Length(), 0.0f);
    // Left set, the flag would outlast the reset it marks.
    EXPECT_EQ(object->m_resetting, 0);
    EXPECT_FLOAT_EQ(mover->m_line.m_begin.x, begin.x);
    EXPECT_FLOAT_EQ(mover->m_line.m_begin.y, begin.y);
}

// A level saved after a reset writes the orientation it read: a turn of a
// degree or two comes back as well as a large one, to the last bit, and the
// shapes turn back with it.
TEST_F(InteractableTest, ResetTurnsTheObjectOntoItsStartUpExactly) {
    const struct {
        float start, turn;
    } cases[] = {{0.0f, 2.0f}, {0.0f, 40.0f}, {30.0f, -1.5f}, {30.0f, 170.0f}, {-90.0f, 0.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", turned " << c.turn);
        Interactable* object = NewInteractable();
        object->SetPosition(100.0f, 50.0f, 0.0f, 0.0f);
        Shape* box = object->AddShape(ShapeKind::Box);
        ASSERT_NE(box, nullptr);
        // The box sits 40 to the right of the object's centre, so a turn moves it. From a start of
        // 30 degrees it stands near (134.6, 70).
        box->SetPosition(Vector4(140.0f, 50.0f, 0.0f, 0.0f));
        object->Rotate(c.start);
        object->Start();
        const Vector4 up = object->m_up;
        const Vector4 shapeAt = box->GetPosition();

        object->Rotate(c.turn);
        object->Reset();
        // Compared for exact equality on purpose. Turning back by the opposite angle would leave
        // rounding error in the last bits; the shape positions below are allowed that error.
        EXPECT_EQ(object->m_up.x, up.x);
        EXPECT_EQ(object->m_up.y, up.y);
        EXPECT_NEAR(box->GetPosition().x, shapeAt.x, 1e-3f);
        EXPECT_NEAR(box->GetPosition().y, shapeAt.y, 1e-3f);
    }
}

TEST_F(InteractableTest, DisablingHidesFreezesAndUnlistsAndEnablingUndoesIt) {
    Interactable* object = NewInteractable();
    // GameLogic lists the object once it is initialised, which gives the later checks a known
    // count.
    ASSERT_EQ(Logic().Interactables().size(), 1u);

    object->SetDisabled(true);
    EXPECT_FALSE(object->HasFlag(ObjectFlags::Visible));
    EXPECT_FALSE(object->HasFlag(ObjectFlags::Pickable));
    EXPECT_TRUE(object->m_static);
    EXPECT_TRUE(object->m_disabled);
    EXPECT_EQ(object->m_noCollide, 1);
    EXPECT_EQ(Spy().Count(MsgInteractableDisabled), 1);
    // The object is still alive here; disabling alone takes it off the list.
    EXPECT_TRUE(Logic().Interactables().empty());

    object->SetDisabled(false);
    EXPECT_TRUE(object->HasFlag(ObjectFlags::Visible));
    EXPECT_TRUE(object->HasFlag(ObjectFlags::Pickable));
    EXPECT_FALSE(object->m_static);
    EXPECT_FALSE(object->m_disabled);
    EXPECT_EQ(object->m_noCollide, 0);
    EXPECT_EQ(Spy().Count(MsgInteractableEnabled), 1);
    // Back on the list once, not twice.
    EXPECT_EQ(Logic().Interactables().size(), 1u);
}

TEST_F(InteractableTest, GameLogicCopiesTheEditorAndMenuBytesAndForgetsTheDead) {
    Interactable* before = NewInteractable();
    SetEditor(true);
    // Created after the broadcast, so it can only learn of the editor from the state GameLogic
    // keeps.
    Interactable* after = NewInteractable();
    EXPECT_EQ(before->m_editor, 1);
    EXPECT_EQ(after->m_editor, 1) << "created while the editor is on";

    auto menu = MakeMessage<MsgEnterMainMenu>();
    Engine().Bus().Broadcast(menu);
    EXPECT_EQ(before->m_menu, 1);
    EXPECT_EQ(after->m_menu, 1);

    before->Kill();
    // Dead objects leave the list at once, with no manager update in between.
    ASSERT_EQ(Logic().Interactables().size(), 1u);
    EXPECT_EQ(Logic().Interactables().front(), after);
}

TEST_F(InteractableTest, KindsGameLogicDoesNotBuildAppendNothing) {
    Interactable* object = NewInteractable();
    for (int32_t kind : {5, 14, 22, -1}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(object->GetOrAddItem(kind), nullptr);
    }
    // A refused kind must not leave a null entry behind for later loops over the items to trip on.
    EXPECT_TRUE(object->m_items.empty());
    LogicItem* target = object->GetOrAddItem(LogicItemType::Target);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(object->GetOrAddItem(LogicItemType::Target), target) << "one item per kind";
    EXPECT_EQ(object->m_items.size(), 1u);
    // No item of this kind was added, so removing it must change nothing.
    object->RemoveItem(LogicItemType::Rotation);
    object->RemoveItem(LogicItemType::Target);
    EXPECT_TRUE(object->m_items.empty());
    // The count is GameLogic's own, so this shows that the item was given back and not just
    // dropped from the object's list.
    EXPECT_EQ(Logic().LogicItemCount(), 0u);
}

TEST_F(InteractableTest, DeathGivesEveryItemBack) {
    Interactable* object = NewInteractable();
    object->GetOrAddItem(LogicItemType::CurveMover);
    object->GetOrAddItem(LogicItemType::PopEffect);
    object->GetOrAddItem(LogicItemType::Levitation);
    ASSERT_EQ(Logic().LogicItemCount(), 3u);
    object->Kill();
    EXPECT_EQ(Logic().LogicItemCount(), 0u);
    // One message for each of the three items.
    EXPECT_EQ(Spy().Count(MsgDestroyLogicItem), 3);
}

TEST_F(InteractableTest, CloneCarriesMoversTargetAndPopButNotThePolygonMover) {
    Interactable* source = NewInteractable();
    auto* curve = static_cast<CurveMoverItem*>(source->GetOrAddItem(LogicItemType::CurveMover));
    // Two joined segments, the second starting at (30, 0, 0) where the first ends, show that the
    // whole curve is copied and not just its first part.
    curve->m_curve.AddSegment(BezierSegment({0, 0, 0}, {10, 10, 0}, {20, 10, 0}, {30, 0, 0}));
    curve->m_curve.AddSegment(BezierSegment({30, 0, 0}, {40, -10, 0}, {50, -10, 0}, {60, 0, 0}));
    curve->m_movementType = MovementType::BackForth;
    curve->m_speed = 42.0f;
    static_cast<TargetItem*>(source->GetOrAddItem(LogicItemType::Target))->m_priority = 7;
    auto* pop = static_cast<PopEffect*>(source->GetOrAddItem(LogicItemType::PopEffect));
    pop->m_lifeTime = 3.0f;
    pop->m_bloom = 0.0f;
    // Present on the source so that its absence from the clone means something.
    source->GetOrAddItem(LogicItemType::PolygonMover);
    source->m_leftOffset = 4.0f;
    source->m_rightOffset = 6.0f;

    auto* clone = dynamic_cast<Interactable*>(source->Clone());
    ASSERT_NE(clone, nullptr);
    auto* copy = static_cast<CurveMoverItem*>(clone->FindItem(LogicItemType::CurveMover));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->m_curve.m_segments.size(), 2u);
    // The end point of the second segment, the farthest value in the curve.
    EXPECT_FLOAT_EQ(copy->m_curve.m_segments[1].m_controlPoints[3].x, 60.0f);
    EXPECT_EQ(copy->m_movementType, MovementType::BackForth);
    EXPECT_FLOAT_EQ(copy->m_speed, 42.0f);
    EXPECT_EQ(static_cast<TargetItem*>(clone->FindItem(LogicItemType::Target))->m_priority, 7);
    auto* popCopy = static_cast<PopEffect*>(clone->FindItem(LogicItemType::PopEffect));
    ASSERT_NE(popCopy, nullptr);
    EXPECT_FLOAT_EQ(popCopy->m_lifeTime, 3.0f);
    EXPECT_FLOAT_EQ(popCopy->m_bloom, 1.0f) << "a bloom of 0 becomes 1";
    EXPECT_EQ(clone->FindItem(LogicItemType::PolygonMover), nullptr);
    EXPECT_FLOAT_EQ(clone->m_leftOffset, 4.0f);
    EXPECT_FLOAT_EQ(clone->m_rightOffset, 6.0f);
}

TEST_F(InteractableTest, BoundsCoverTheMoversPath) {
    Interactable* object = NewInteractable();
    object->SetSize(5.0f, 5.0f, 5.0f);
    object->ComputeBounds();
    EXPECT_FLOAT_EQ(object->m_bounds.x, 5.0f) << "without a mover, the model bounds";

    // A flat path of 200 along x from the object's centre: the width grows
    // by the 5 the object reaches left of the path (205); the height grows
    // by 5 above, then by the 2.5 that the grown height leaves below (7.5).
    // The extents are grown, never recentred.
    AddLineMover(object, {0, 0, 0}, {200, 0, 0});
    object->ComputeBounds();
    // The bounds are half extents: 205 / 2 = 102.5 in x and 7.5 / 2 = 3.75 in y. The flat path
    // leaves z at the model's 5.
    EXPECT_FLOAT_EQ(object->m_bounds.x, 102.5f);
    EXPECT_FLOAT_EQ(object->m_bounds.y, 3.75f);
    EXPECT_FLOAT_EQ(object->m_bounds.z, 5.0f);
}

TEST_F(InteractableTest, PauseMoverStopsTheBodyAndFlagsTheLastMover) {
    Interactable* object = NewInteractable();
    object->PauseMover(true);  // no mover: nothing
    auto* line = AddLineMover(object, {0, 0, 0}, {1, 0, 0});
    object->m_velocity = Vector3(3.0f, 0.0f, 0.0f);
    object->PauseMover(true);
    EXPECT_EQ(line->m_paused, 1);
    // The velocity is cleared along with setting the flag; a paused mover alone would leave the
    // body drifting at 3 units along x.
    EXPECT_EQ(object->m_velocity.Length(), 0.0f);
    object->PauseMover(false);
    EXPECT_EQ(line->m_paused, 0);
}

}  // namespace

namespace {

// Two kinds of stored reference are followed: the player slot in GameLogic and the target list of
// a trigger. Both must notice that their object is gone, even when another object later sits at
// the same address.
TEST_F(InteractableTest, StoredReferencesReadNullAfterALevelClearAndAfterTheBlockIsReused) {
    auto* frog = CreateAs<Frog>(ObjectType::Frog);
    ASSERT_NE(frog, nullptr);
    ObjectPtr<Character>* slot = Logic().GetPlayerSlot();
    *slot = frog;
    auto* trigger = CreateAs<Trigger>(ObjectType::MoveTrigger);
    ASSERT_NE(trigger, nullptr);
    // The trigger has to outlive the level clear, as its target list is read afterwards.
    trigger->SetPersistent();
    Interactable* target = NewInteractable();
    target->AddTrigger(trigger);
    // AddTrigger is called on the target, yet the trigger must come to know the target too.
    ASSERT_EQ(trigger->LiveTargets(), std::vector<Interactable*>{target});
    ASSERT_EQ(Logic().GetCurrentCharacter(), frog);

    Manager().ClearLevel();
    // The clear is followed by a manager update so that the blocks are free for the new objects
    // below.
    Manager().Update(0.016f);
    EXPECT_EQ(slot->Get(), nullptr);
    EXPECT_EQ(Logic().GetCurrentCharacter(), nullptr);

    // New objects of other kinds take the freed blocks; the old references
    // still read null and never the newcomers.
    const Object* oldFrog = frog;
    const Object* oldTarget = target;
    std::vector<Object*> newcomers;
    for (int i = 0; i < 4; ++i) newcomers.push_back(Create(ObjectType::Model));
    // A precondition of the test: unless both old addresses are in use again, the checks below
    // would prove nothing about reuse.
    ASSERT_NE(std::find(newcomers.begin(), newcomers.end(), oldFrog), newcomers.end());
    ASSERT_NE(std::find(newcomers.begin(), newcomers.end(), oldTarget), newcomers.end());
    EXPECT_EQ(slot->Get(), nullptr);
    ASSERT_FALSE(trigger->IsDead());
    EXPECT_TRUE(trigger->LiveTargets().empty());
    // Two of these newcomers sit at old addresses, so a trigger that compared bare pointers would
    // take the one in the target's place for its target.
    for (Object* newcomer : newcomers) EXPECT_FALSE(trigger->HasTarget(newcomer));
}

}  // namespace
