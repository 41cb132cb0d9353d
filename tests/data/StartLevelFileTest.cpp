/*
 * Checks that the level passed in a write message is stored by name in Data/StartLevelId.xml, and
 * that a later read message turns that name into a request to go there.
 */
#include <gtest/gtest.h>

#include "data/DataTestSupport.h"
#include "logic/LevelState.h"

namespace {

using StartLevelFile = SerializerFixture;

TEST_F(StartLevelFile, TheLevelGivenIsTheLevelTheNextStartGoesTo) {
    LevelState level("Forest");
    auto write = MakeMessage<MsgWriteStartLevel>();
    write.level = &level;
    engine.Bus().Broadcast(write);
    EXPECT_EQ(scratch.Read("Data/StartLevelId.xml"), "<StartLevelId StartLevel=\"Forest\" />\n");

    struct Spy {
        std::string name;
        static void Callback(void* self, Message& m) {
            if (m.id == MsgGoToLevelNamed) static_cast<Spy*>(self)->name = As<MsgGoToLevelNamed>(m).name;
        }
    } spy;
    engine.Bus().Subscribe(&spy, &Spy::Callback);
    auto read = MakeMessage<MsgReadStartLevel>();
    engine.Bus().Broadcast(read);
    // Taken off the bus before the second half, which concerns the file alone; the spy is a local
    // the bus must not keep.
    engine.Bus().Unsubscribe(&spy);
    EXPECT_EQ(spy.name, "Forest");

    // No level: nothing is written.
    scratch.Write("Data/StartLevelId.xml", "kept");
    auto none = MakeMessage<MsgWriteStartLevel>();
    engine.Bus().Broadcast(none);
    EXPECT_EQ(scratch.Read("Data/StartLevelId.xml"), "kept");
}

}  // namespace
