/*
 * Plays tracks of input frames through record objects, which step one frame forward per update and
 * mark themselves finished at the end. The helper initialises a record and then gives it its
 * track, and the tests read the current frame between updates. Index limits, empty tracks and
 * survival of a level clear are covered as well.
 */
#include <gtest/gtest.h>

#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "objects/Record.h"
#include "objects/Replay.h"

namespace {

class RecordTest : public ObjectFixture {
protected:
    Record* NewRecord(int32_t type, std::size_t frames) {
        auto* record = CreateAs<Record>(type);
        record->Init();
        std::vector<InputFrame> track(frames);
        // Frame i carries i as its x, so a test can tell from the value which frame is current.
        for (std::size_t i = 0; i < frames; ++i) track[i].position.x = static_cast<float>(i);
        record->SetFrames(track);
        return record;
    }
};

TEST_F(RecordTest, FinishesOnTheUpdateThatReachesTheEnd) {
    for (int32_t type : {ObjectType::Record, ObjectType::Replay}) {
        SCOPED_TRACE(type);
        Record* record = NewRecord(type, 3);
        EXPECT_EQ(record->m_type, type);
        // Frames 0, 1 and 2 are read before updates one, two and three; the third update itself
        // sets the flag, with no extra one needed.
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(record->GetCurrentFrame(), nullptr);
            EXPECT_EQ(record->GetCurrentFrame()->position.x, static_cast<float>(i));
            EXPECT_FALSE(record->m_finished);
            record->Update(0.016f);
        }
        EXPECT_TRUE(record->m_finished);
    }
}

TEST_F(RecordTest, ReadingPastTheEndIsRefused) {
    Record* record = NewRecord(ObjectType::Record, 2);
    // With two frames the valid indices are 0 and 1, so 2 is the first one past the end.
    record->m_currentIndex = 2;
    EXPECT_EQ(record->GetCurrentFrame(), nullptr);
    record->m_currentIndex = -1;
    EXPECT_EQ(record->GetCurrentFrame(), nullptr);
    Record* empty = NewRecord(ObjectType::Record, 0);
    EXPECT_EQ(empty->GetCurrentFrame(), nullptr);
    // An empty track has no frame to show and finishes on its first update.
    empty->Update(0.016f);
    EXPECT_TRUE(empty->m_finished);
}

TEST_F(RecordTest, SetFramesReplacesTheTrack) {
    Record* record = NewRecord(ObjectType::Record, 4);
    record->SetFrames({});
    EXPECT_TRUE(record->m_frames.empty());
    InputFrame bare;
    EXPECT_EQ(bare.trigger, 255);
    EXPECT_EQ(bare.stickX, -1);
    EXPECT_EQ(bare.stickY, -1);
}

TEST_F(RecordTest, SurvivesALevelClearBecauseItIsDisabled) {
    Record* record = NewRecord(ObjectType::Record, 1);
    Object* plain = Create(ObjectType::Model);
    EXPECT_TRUE(record->m_disabled);
    Manager().ClearLevel();
    Manager().Update(0.016f);
    EXPECT_TRUE(IsLinked(record));
    EXPECT_FALSE(IsLinked(plain));
}

}  // namespace
