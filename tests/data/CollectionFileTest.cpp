/*
 * Tests collection files, which hold a group of objects together with its members, and the
 * register that finds such files by name. The fixture builds a group with one member, sends the
 * write and read messages and returns the raw file text, so a test can check both the XML and the
 * objects rebuilt from it. Files that give no group must leave the engine and the message as they
 * were. The register has a folder of its own, which is set before Init looks for files.
 */
#include <gtest/gtest.h>

#include "data/CollectionRegister.h"
#include "data/LevelTestSupport.h"
#include "objects/ArtPropBasis.h"
#include "objects/LandBasis.h"
#include "world/ArtProp.h"
#include "world/Land.h"

namespace {

struct CollectionFiles : LevelFixture {
    // create_directories accepts a folder that is already there, so this works whatever the base
    // fixture has made.
    CollectionFiles() { std::filesystem::create_directories(scratch.Path("Assets/Collections")); }

    // A group at (500, 200, 0) holding one member at (520, 200, 0).
    template <class Group, class Member>
    Group* MakeGroup(int32_t groupType, int32_t memberType, const std::string& basisName) {
        auto* group = CreateAs<Group>(groupType);
        auto* member = CreateAs<Member>(memberType);
        member->m_position = Vector4(520, 200, 0, 1);
        group->AddChild(member);
        // Setting the field directly does not move the member: it stays at x = 520 with the group
        // at 500, an offset of 20 that the file checks rely on.
        group->m_position = Vector4(500, 200, 0, 1);
        group->m_basisName = basisName;
        return group;
    }
    void Write(Object& group, const char* name) {
        auto write = MakeMessage<MsgWriteCollection>();
        write.collection = &group;
        write.name = name;
        engine->Bus().Broadcast(write);
    }
    // Returns the answer field of the message, which is null when the file gives no group.
    Object* Read(const char* name) {
        auto read = MakeMessage<MsgReadCollection>();
        read.name = name;
        engine->Bus().Broadcast(read);
        return read.collection;
    }
    std::string Text(const std::string& name) { return scratch.Read("Assets/Collections/" + name + ".xml"); }
};

// Follows one group of each kind through a write and a read. The file holds positions relative to
// the group, the live objects keep theirs, and the objects read back are disabled. The name of the
// group read back comes from the file name ("Rocks"), while its basis name ("Pile") comes from the
// file content.
TEST_F(CollectionFiles, BothKindsAreStoredAtTheOriginAndReadBackDisabledUnderTheFileName) {
    const struct {
        int32_t groupType, memberType;
        const char* name;
        const char* element;
        const char* memberElement;
    } rows[] = {
        {ObjectType::ArtPropBasis, ObjectType::ArtProp, "Rocks", "ArtPropBasis", "ArtProp"},
        {ObjectType::LandBasis, ObjectType::Land, "Hills", "LandBasis", "Land"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both arms of the conditional need one type, hence the casts to the shared base.
        Basis* group = row.groupType == ObjectType::ArtPropBasis
                           ? static_cast<Basis*>(MakeGroup<ArtPropBasis, ArtProp>(row.groupType, row.memberType, "Pile"))
                           : static_cast<Basis*>(MakeGroup<LandBasis, Land>(row.groupType, row.memberType, "Pile"));
        ASSERT_NE(group, nullptr);
        Write(*group, row.name);
        // The group and its member are where they were.
        EXPECT_EQ(group->m_position.x, 500.0f);
        EXPECT_EQ(group->m_children[0]->m_position.x, 520.0f);

        const std::string text = Text(row.name);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test and 0 is the index of the match.
        EXPECT_EQ(text.rfind(std::string("<Basis Type=\"") + std::to_string(row.groupType) + "\">\n    <" + row.element, 0),
                  0u)
            << text;
        EXPECT_NE(text.find("<Basis Name=\"Pile\" />"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("<") + row.memberElement), std::string::npos) << text;
        // The member's place less the group's: 520 - 500 = 20 and 200 - 200 = 0.
        EXPECT_NE(text.find("<Position x=\"20.000000\" y=\"0.000000\" z=\"0.000000\""), std::string::npos) << text;

        auto* read = dynamic_cast<Basis*>(Read(row.name));
        ASSERT_NE(read, nullptr);
        // A read makes a second object; it does not hand back the live group that was written.
        EXPECT_NE(read, group);
        EXPECT_EQ(read->GetType(), row.groupType);
        EXPECT_EQ(read->m_name, row.name);
        EXPECT_EQ(read->m_basisName, "Pile");
        EXPECT_TRUE(read->m_disabled);
        ASSERT_EQ(read->m_children.size(), 1u);
        EXPECT_TRUE(read->m_children[0]->m_disabled);
        EXPECT_EQ(read->m_children[0]->m_position.x, 20.0f);
    }
}

// A group that is itself a child gets no group element in the file, only the root with its type.
// The whole text is compared, including the line break at the end.
TEST_F(CollectionFiles, AMountedGroupWritesOnlyTheRoot) {
    for (int32_t type : {ObjectType::ArtPropBasis, ObjectType::LandBasis}) {
        SCOPED_TRACE(type);
        auto* owner = CreateAs<Basis>(ObjectType::ArtPropBasis);
        auto* group = CreateAs<Basis>(type);
        owner->AddChild(group);
        Write(*group, "Mounted");
        EXPECT_EQ(Text("Mounted"), "<Basis Type=\"" + std::to_string(type) + "\" />\n");
    }
}

// The rows are a type that is no group, a root without a type, a type whose element does not fit
// it, and XML that is never closed. In each case the read must not create a group, not even a
// partly filled one.
TEST_F(CollectionFiles, FilesWithoutAGroupMakeNothingAndLeaveTheAnswer) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"Wall", "<Basis Type=\"39\"><Wall/></Basis>"},
        {"NoType", "<Basis><ArtPropBasis/></Basis>"},
        {"NoElement", "<Basis Type=\"46\"><LandBasis/></Basis>"},
        {"Broken", "<Basis Type=\"46\"><ArtPropBasis>"},
    };
    Object* kept = Create(ObjectType::ArtProp);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scratch.Write(std::string("Assets/Collections/") + c.name + ".xml", c.text);
        // Groups of both kinds are counted, so one made and then left behind in the engine would
        // show up.
        const std::size_t before = OfType(ObjectType::ArtPropBasis).size() + OfType(ObjectType::LandBasis).size();
        auto read = MakeMessage<MsgReadCollection>();
        // An object is put into the answer first, so that an untouched field can be told from one
        // overwritten with null.
        read.collection = kept;
        read.name = c.name;
        testing::internal::CaptureStdout();
        engine->Bus().Broadcast(read);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(read.collection, kept);
        EXPECT_EQ(OfType(ObjectType::ArtPropBasis).size() + OfType(ObjectType::LandBasis).size(), before);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(Read("Missing"), nullptr);
    EXPECT_EQ(Read("../Levels/Rocks"), nullptr);
    auto* group = CreateAs<Basis>(ObjectType::ArtPropBasis);
    // A name that climbs out of the folder is refused. Assets/Collections/../Rocks.xml would end
    // up as Assets/Rocks.xml, which is why that path is checked below.
    EXPECT_FALSE(serializer().SaveCollection(*group, "../Rocks"));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(scratch.Exists("Assets/Rocks.xml"));
}

TEST_F(CollectionFiles, TheFirstCollectionOfAFreshTreeMakesItsFolder) {
    // The fixture has already made the folder, so it is taken away again to let the write create
    // it.
    std::filesystem::remove_all(scratch.Path("Assets/Collections"));
    Write(*MakeGroup<ArtPropBasis, ArtProp>(ObjectType::ArtPropBasis, ObjectType::ArtProp, "A"), "Rocks");
    EXPECT_TRUE(scratch.Exists("Assets/Collections/Rocks.xml"));
}

// Two collections and a text file lie in the folder; the register must list the two and ignore the
// third, both in its count and when asked for it by name.
TEST_F(CollectionFiles, TheRegisterHoldsEveryWrittenCollectionByName) {
    Write(*MakeGroup<ArtPropBasis, ArtProp>(ObjectType::ArtPropBasis, ObjectType::ArtProp, "A"), "Rocks");
    Write(*MakeGroup<LandBasis, Land>(ObjectType::LandBasis, ObjectType::Land, "B"), "Hills");
    scratch.Write("Assets/Collections/Notes.txt", "not a collection");
    CollectionRegister& collections = engine->GetCollectionRegister();
    // The folder has to be set before Init, which fills the register from it.
    collections.SetFolder(scratch.Path("Assets/Collections"));
    testing::internal::CaptureStdout();
    collections.Init();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(collections.Collections().size(), 2u);
    ASSERT_NE(collections.Find("Rocks"), nullptr);
    EXPECT_EQ(collections.Find("Rocks")->GetType(), ObjectType::ArtPropBasis);
    EXPECT_EQ(collections.GetCollections(ObjectType::LandBasis).size(), 1u);
    EXPECT_EQ(collections.Find("Notes"), nullptr);
}

}  // namespace
