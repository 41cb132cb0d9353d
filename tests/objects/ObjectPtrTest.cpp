/*
 * Checks that a stored object pointer reads null from its target's kill onward, even once the pool
 * has put another object in the same block. The tests hold pointers across a fixed order: the kill
 * empties them, the manager's update gives the block back, and the next create takes it again.
 * Slots in the reference table have to come back too.
 */
#include <gtest/gtest.h>

#include "engine/CheckedPtr.h"
#include "objects/Model.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "objects/Trigger.h"

namespace {

class ObjectPtrTest : public ObjectFixture {};

TEST_F(ObjectPtrTest, ReadsTheObjectUntilItsKillThenNullEvenAfterTheBlockIsReused) {
    Model* model = CreateAs<Model>(ObjectType::Model);
    ASSERT_NE(model, nullptr);
    ObjectPtr<Model> stored = model;
    ObjectPtr<Object> asBase = stored;
    EXPECT_EQ(stored.Get(), model);
    EXPECT_EQ(asBase.Get(), static_cast<Object*>(model));

    // Null already while the kill is announced.
    Model* seenDuringKill = model;
    // seenDuringKill starts as model, so the null expected below also proves that the message
    // arrived and the handler ran.
    Spy().m_handler = [&](Message& m) {
        if (m.id == MsgObjectKilled) seenDuringKill = stored.Get();
    };
    model->Kill();
    Spy().m_handler = nullptr;
    EXPECT_EQ(seenDuringKill, nullptr);
    EXPECT_EQ(stored.Get(), nullptr);
    EXPECT_FALSE(asBase);

    // The block goes back to the pool at the next update; a new object of
    // another kind takes it.
    Manager().Update(0.0f);
    Object* reused = Create(ObjectType::CameraTrigger);
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(static_cast<void*>(reused), static_cast<void*>(model)) << "the pool should hand the block out again";
    EXPECT_EQ(stored.Get(), nullptr);
    ObjectPtr<Object> fresh = reused;
    EXPECT_EQ(fresh.Get(), reused);
}

TEST_F(ObjectPtrTest, ADeadObjectIsStoredAsNullAndClonesGetTheirOwnSlot) {
    Model* model = CreateAs<Model>(ObjectType::Model);
    ASSERT_NE(model, nullptr);
    ObjectPtr<Model> original = model;
    Object* clone = model->Clone();
    ASSERT_NE(clone, nullptr);
    ObjectPtr<Object> cloned = clone;
    EXPECT_EQ(original.Get(), model);
    EXPECT_EQ(cloned.Get(), clone);

    model->Kill();
    EXPECT_EQ(cloned.Get(), clone);
    // No update has run since the kill, so the block still holds the dead model; a pointer made
    // from it now must be null all the same.
    ObjectPtr<Model> late = model;
    EXPECT_EQ(late.Get(), nullptr);
}

TEST_F(ObjectPtrTest, SlotsAreReusedSoManyLevelsDoNotGrowTheTable) {
    // A slot lost per round would leave the count 50 higher at the end.
    const std::size_t before = ObjectReferenceTable().LiveCount();
    for (int round = 0; round < 50; ++round) {
        Object* object = Create(ObjectType::Model);
        ObjectPtr<Object> stored = object;
        ASSERT_TRUE(stored);
        object->Kill();
        Manager().Update(0.0f);
    }
    EXPECT_EQ(ObjectReferenceTable().LiveCount(), before);
}

}  // namespace
