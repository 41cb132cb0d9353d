/*
 * Pins the numbering and the memory layout of the message records. The table tests check ids
 * against names, both for chosen rows and across the whole range; the record tests check field
 * packing, zero filling and reading one record under another id.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/Message.h"

TEST(MessageTable, NumbersCarryTheirNames) {
    struct Row {
        int id;
        const char* name;
    };
    const Row rows[] = {
        {0, "MsgQuit"},           {3, "MsgKeyDown"},          {4, "MsgKeyUp"},
        {5, "MsgPadButtonDown"},  {6, "MsgPadButtonUp"},      {17, "MsgObjectCreated"},
        {18, "MsgCreateObject"},  {19, "MsgObjectKilled"},    {22, "MsgClearLevel"},
        {43, "MsgCreateTimer"},   {48, "MsgGetCharacter"},    {70, "MsgCreateLogicItem"},
        {95, "MsgLoadLevel"},     {143, "MsgReadLevel"},      {174, "MsgQueueRenderCommand"},
        {194, "MsgInitWithTool"}, {200, "MsgSuspendBoxSelection"}, {201, "MsgResumeBoxSelection"},
        {204, "MsgSetEditorMode"}, {225, "MsgGetCurrentLevel"}, {243, "MsgGetSound"},
        {246, "MsgSetPaused"},    {255, "MsgCreateRenderable"}, {264, "MsgToggleEditor"},
        {278, "MsgGetParticleEffect"},
    };
    for (const Row& row : rows) {
        // Stops the test at an id without a name, so that the comparison after it has a string to
        // work on.
        ASSERT_NE(MessageName(row.id), nullptr) << row.id;
        EXPECT_STREQ(MessageName(row.id), row.name) << row.id;
    }
}

TEST(MessageTable, GapsCarryNoMessageAndEveryOtherNumberDoes) {
    const std::set<int> gaps = {16,  21,  24,  25,  39,  53,  66,  154, 155, 159, 160, 161, 162,
                                164, 165, 166, 169, 209, 213, 217, 228, 238, 247, 248, 262};
    // Collects the names to find one used twice: 279 ids less 25 gaps leave 254 different names.
    std::set<std::string> names;
    for (int id = 0; id < kMessageIdCount; ++id) {
        const char* name = MessageName(id);
        if (gaps.count(id) != 0) {
            EXPECT_EQ(name, nullptr) << id;
            continue;
        }
        // This has to stop the test, since strncmp and the set below cannot take a null pointer.
        ASSERT_NE(name, nullptr) << id;
        EXPECT_EQ(std::strncmp(name, "Msg", 3), 0) << name;
        EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
    }
    EXPECT_EQ(names.size(), 254u);
    EXPECT_EQ(MessageName(-1), nullptr);
    EXPECT_EQ(MessageName(279), nullptr);
}

TEST(MessageRecord, KeyCodeAndModifiersShareOneWordKeyFirst) {
    auto m = MakeMessage<MsgKeyDown>();
    m.key = 0x0060;
    m.modifiers = 0x0100;
    uint32_t word = 0;
    // Reads the four bytes right after the Message header. On a little-endian machine the key
    // fills the low half and the modifiers the high half: 0x0100 and 0x0060 make 0x01000060.
    std::memcpy(&word, reinterpret_cast<const char*>(&m) + sizeof(Message), sizeof word);
    EXPECT_EQ(word, 0x01000060u);
}

TEST(MessageRecord, RecordsStartZeroFilledAndPointersKeepTheirWidth) {
    auto m = MakeMessage<MsgSetResolution>();
    EXPECT_EQ(m.id, MsgSetResolution);
    EXPECT_EQ(m.width, 0);
    EXPECT_EQ(m.oldHeight, 0);
    auto query = MakeMessage<MsgGetCurrentLevel>();
    EXPECT_EQ(query.level, nullptr);
    static_assert(sizeof(msg::CreateObject::object) == sizeof(void*));
}

TEST(MessageRecord, SharedShapeMayBeViewedUnderEitherId) {
    // The level-music query turns into a sound query on the same record.
    auto music = MakeMessage<MsgGetLevelMusic>();
    music.name = "Theme";
    Message& base = music;
    // Only the id changes; the name stays where it was, because both ids use the same record type.
    // A record of another shape could not be read this way.
    base.id = MsgGetSound;
    EXPECT_STREQ(As<MsgGetSound>(base).name, "Theme");
}
