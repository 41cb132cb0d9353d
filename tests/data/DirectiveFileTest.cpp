/*
 * Tests directive files, from saving and loading each kind to the values used when attributes are
 * absent. Objects are made through the bus, written by message or by a direct serializer call, and
 * loaded into new objects for comparison. Further tests cover files that give no directive, the
 * mesh model block and the three files in the source tree.
 */
#include <gtest/gtest.h>

#include "data/DataTestSupport.h"
#include "objects/ObjectType.h"
#include "rendering/MeshRenderable.h"
#include "world/Directive.h"

namespace {

using DirectiveFile = SerializerFixture;

// The cast is unchecked, so type must be one that creates a directive.
Directive* Make(GameEngine& engine, int32_t type) {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = type;
    engine.Bus().Broadcast(create);
    return static_cast<Directive*>(create.object);
}

// All kinds are written to the same file, each replacing the one before. After the loop the file
// therefore holds the last kind, which is why the text check expects type 93 and its element.
TEST_F(DirectiveFile, RoundTripOfTheThreeKinds) {
    for (int32_t type : {ObjectType::AnalogDirective, ObjectType::TriggerDirective, ObjectType::TriggerHoldDirective}) {
        SCOPED_TRACE(type);
        Directive* directive = Make(engine, type);
        ASSERT_NE(directive, nullptr);
        directive->m_position = Vector4(100, -50, -200, 1);
        directive->m_scale = Vector3(40, 40, 1);
        directive->m_color = Vector4(1, 0.5f, 0.25f, 0.75f);
        // A file without "Locked" reads as locked, so only false proves that the flag is really
        // stored.
        directive->m_locked = false;
        directive->m_frameTime = 0.2f;
        directive->m_totalTime = 3.5f;
        auto write = MakeMessage<MsgWriteDirective>();
        write.directive = directive;
        write.name = "Hint";
        engine.Bus().Broadcast(write);

        // Saving takes the bare name "Hint", but loading takes the path from the root with its
        // extension.
        Directive* back = serializer().LoadDirective("Assets/Directives/Hint.xml");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetType(), type);
        EXPECT_EQ(back->m_position.y, -50.0f);
        EXPECT_EQ(back->m_position.w, 1.0f);
        EXPECT_EQ(back->m_scale.x, 40.0f);
        EXPECT_EQ(back->m_color.w, 0.75f);
        EXPECT_FALSE(back->m_locked);
        // The file keeps six decimals and 0.2 has no exact binary form, so this check allows a
        // tiny rounding difference. Values such as -50 and 0.75 are exact and can be compared
        // strictly.
        EXPECT_FLOAT_EQ(back->m_frameTime, 0.2f);
        EXPECT_FLOAT_EQ(back->m_totalTime, 3.5f);
    }
    const std::string text = scratch.Read("Assets/Directives/Hint.xml");
    EXPECT_EQ(text.rfind("<Directive Type=\"93\">\n    <TriggerHoldDirective FrameTime=\"0.200000\" TotalTime=\"3.500000\">\n"
                         "        <Object CameraSlowDown=", 0), 0u)
        << text;
}

TEST_F(DirectiveFile, DocumentedDefaultsAndKindsThatMakeNothing) {
    scratch.Write("Assets/Directives/TriggerDirective.xml",
                  "<Directive Type=\"91\"><TriggerDirective FrameTime=\"0.2\"><Object/></TriggerDirective></Directive>");
    scratch.Write("Assets/Directives/Bare.xml", "<Directive Type=\"90\"/>");
    scratch.Write("Assets/Directives/Trigger.xml", "<Directive Type=\"92\"><DirectiveTrigger/></Directive>");

    auto read = MakeMessage<MsgReadDirective>();
    read.name = "Assets/Directives/TriggerDirective.xml";
    engine.Bus().Broadcast(read);
    auto listed = MakeMessage<MsgGetObjectsOfType>();
    listed.type = ObjectType::TriggerDirective;
    // The test finds the directive by asking the engine for all of its type. A count of exactly 1
    // shows that the read made one object and no more.
    engine.Bus().Broadcast(listed);
    ASSERT_EQ(listed.count, 1);
    auto* trigger = static_cast<Directive*>(listed.objects[0]);
    EXPECT_FLOAT_EQ(trigger->m_frameTime, 0.2f);
    // TotalTime is absent from the file, which gives 0.
    EXPECT_EQ(trigger->m_totalTime, 0.0f);
    EXPECT_TRUE(trigger->m_locked);  // no "Locked": locked

    Directive* bare = serializer().LoadDirective("Assets/Directives/Bare.xml");
    ASSERT_NE(bare, nullptr);  // no kind element: made with its constructor values
    EXPECT_EQ(bare->m_frameTime, 0.0f);

    testing::internal::CaptureStdout();
    // Type 92 makes nothing here even though the XML is well formed; a file that does not exist
    // gives the same null answer.
    EXPECT_EQ(serializer().LoadDirective("Assets/Directives/Trigger.xml"), nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(serializer().LoadDirective("Assets/Directives/None.xml"), nullptr);
}

TEST_F(DirectiveFile, MeshModelBlockRoundTrips) {
    Directive* directive = Make(engine, ObjectType::AnalogDirective);
    // The renderable is chosen first, since the art name is set on the mesh renderable that this
    // provides.
    directive->SetRenderableType(RenderableType::Mesh);
    ASSERT_NE(directive->GetMeshRenderable(), nullptr);
    directive->GetMeshRenderable()->SetArt("StickHint");
    ASSERT_TRUE(serializer().SaveDirective(*directive, "Stick"));
    Directive* back = serializer().LoadDirective("Assets/Directives/Stick.xml");
    ASSERT_NE(back, nullptr);
    // The loaded directive was never told to use a mesh, so a renderable here can only come from
    // the file.
    ASSERT_NE(back->GetMeshRenderable(), nullptr);
    EXPECT_EQ(back->GetMeshRenderable()->GetArtName(), "StickHint");
}

TEST(ShippedDirectives, TheThreeFilesMakeTheirKinds) {
    GameEngine engine;
    engine.GetSerializer().SetRootFolder(ZEPALUNE_SOURCE_DIR);
    for (auto [file, type] : {std::pair{"AnalogDirective", 90}, std::pair{"TriggerDirective", 91},
                              std::pair{"TriggerHoldDirective", 93}}) {
        Directive* directive = engine.GetSerializer().LoadDirective(std::string("Assets/Directives/") + file + ".xml");
        ASSERT_NE(directive, nullptr) << file;
        EXPECT_EQ(directive->GetType(), type);
        EXPECT_GT(directive->m_frameTime, 0.0f);
        // A TotalTime left out reads as 0, so this also requires each shipped file to state one.
        EXPECT_GT(directive->m_totalTime, 0.0f);
    }
}

}  // namespace
