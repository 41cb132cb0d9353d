/*
 * Checks the serializer's smaller files: the level pod camera, the start level id and the recorded
 * input tracks under Assets/Records. Most tests write a file, through the bus or as literal text,
 * then broadcast a read message and look at the fields that the listener filled in. They pin down
 * what happens to absent attributes, values too large for their field, and names that would lead
 * out of the folder. The last test reads the files in the source tree instead of a scratch folder.
 */
#include <gtest/gtest.h>

#include "data/DataTestSupport.h"
#include "logic/CameraPose.h"
#include "data/RecordRegister.h"
#include "objects/Record.h"

namespace {

using SmallFiles = SerializerFixture;

TEST_F(SmallFiles, LevelPodCameraKeepsZoomAngleAndTypeOnly) {
    auto write = MakeMessage<MsgWriteLevelPodCamera>();
    write.x = 10;
    write.y = 20;
    write.z = 30;
    write.zoom = 2;
    write.angle = 30;
    write.speed = 4;
    write.cutTime = 7;
    write.cameraType = 5;
    engine.Bus().Broadcast(write);

    auto read = MakeMessage<MsgReadLevelPodCamera>();
    // Preset so that three outcomes can be told apart: the position is reset to 0 although the
    // file holds 10, 20 and 30, while speed and cutTime are not touched and keep 11 and 12.
    read.x = read.y = read.z = 99;
    read.speed = 11;
    read.cutTime = 12;
    engine.Bus().Broadcast(read);
    EXPECT_EQ(read.cameraType, 5);
    EXPECT_EQ(read.zoom, 2.0f);
    EXPECT_EQ(read.angle, 30.0f);
    EXPECT_EQ(read.x + read.y + read.z, 0.0f);
    EXPECT_EQ(read.speed, 11.0f);
    EXPECT_EQ(read.cutTime, 12);

    const std::string text = scratch.Read("Data/LevelPodCamera.xml");
    EXPECT_EQ(text.rfind("<LevelPodCamera>\n    <Parameters CameraType=\"5\" Zoom=\"2.000000\"", 0), 0u) << text;
    EXPECT_NE(text.find("<CamPosition x=\"10.000000\" y=\"20.000000\" z=\"30.000000\" w=\"0.000000\" />"),
              std::string::npos);
}

TEST_F(SmallFiles, ParametersWithoutTypeAndCutTimeReadMinusOne) {
    TiXmlDocument parsed;
    parsed.Parse("<Parameters Zoom=\"1.5\"><CamPosition x=\"1\" y=\"2\"/></Parameters>");
    xml::Document document;
    document.CopyFrom(parsed);
    CameraPose pose;
    // Values other than -1 show that absent attributes overwrite the pose instead of leaving it
    // alone. The absent z of the position reads 0.
    pose.m_cutTime = 40;
    pose.m_cameraType = 3;
    Serializer::ReadCameraPose(document.RootElement(), pose);
    EXPECT_EQ(pose.m_cameraType, -1);
    EXPECT_EQ(pose.m_cutTime, -1);
    EXPECT_EQ(pose.m_zoom, 1.5f);
    EXPECT_EQ(pose.m_position.y, 2.0f);
    EXPECT_EQ(pose.m_position.z, 0.0f);
}

// Collects each level name asked for, so a test can check both which names came and that no
// further request was made.
struct LevelNameSpy {
    std::vector<std::string> names;
    static void Callback(void* self, Message& m) {
        if (m.id == MsgGoToLevelNamed) static_cast<LevelNameSpy*>(self)->names.push_back(As<MsgGoToLevelNamed>(m).name);
    }
};

TEST_F(SmallFiles, StartLevelFileNamesTheLevelToGoTo) {
    LevelNameSpy spy;
    engine.Bus().Subscribe(&spy, &LevelNameSpy::Callback);
    auto read = MakeMessage<MsgReadStartLevel>();
    // The same message is broadcast three times, before the file exists, with a named level and
    // with the name absent. Only the middle one may add to spy.names.
    engine.Bus().Broadcast(read);  // no file: nothing asked
    ASSERT_TRUE(serializer().SaveStartLevelId("Overworld"));
    engine.Bus().Broadcast(read);
    scratch.Write("Data/StartLevelId.xml", "<StartLevelId/>");
    testing::internal::CaptureStdout();
    engine.Bus().Broadcast(read);  // no name: nothing asked
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(spy.names, (std::vector<std::string>{"Overworld"}));
    engine.Bus().Unsubscribe(&spy);
}

TEST_F(SmallFiles, RestoreReturnOnLoadOnlySetsItsFlag) {
    EXPECT_FALSE(serializer().RestoreReturnFlag());
    auto restore = MakeMessage<MsgRestoreReturnOnLoad>();
    engine.Bus().Broadcast(restore);
    EXPECT_TRUE(serializer().RestoreReturnFlag());
    // Compares the order as well as the content, so a kind that is added, dropped or moved fails
    // here.
    EXPECT_EQ(serializer().EventKinds(), (std::vector<int32_t>{40, 51, 50, 67, 65, 52, 66, 68, 69, 70}));
}

// Returns the pointer the listener left in the message, which is null when the record could not be
// read.
Record* ReadRecord(GameEngine& engine, const char* name) {
    auto read = MakeMessage<MsgReadRecord>();
    read.name = name;
    engine.Bus().Broadcast(read);
    return read.record;
}

TEST_F(SmallFiles, RecordRoundTripKeepsFramesInOrder) {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = 71;
    engine.Bus().Broadcast(create);
    ASSERT_NE(create.object, nullptr);
    // The cast is unchecked and relies on type 71 creating a Record.
    auto* record = static_cast<Record*>(create.object);
    // The frames include the limits of each field: 0 and 255 for the trigger, 32767 and -32768 for
    // the stick. The empty braces leave a position at its defaults.
    record->m_frames = {{0, 32767, -32768, {1, 2, 3, 4}}, {255, 0, 5, {}}, {7, -1, -1, {-5, 0, 0, 0}}};

    auto write = MakeMessage<MsgWriteRecord>();
    write.record = record;
    write.name = "Jump";
    engine.Bus().Broadcast(write);
    EXPECT_EQ(scratch.Read("Assets/Records/Jump.xml").rfind("<Jump>\n    <RecordData Trigger=\"0\" AnalogX=\"32767\"", 0), 0u);

    Record* back = ReadRecord(engine, "Jump");
    ASSERT_NE(back, nullptr);
    // A different object, so the equal frames below must have come from the file.
    EXPECT_NE(back, record);
    EXPECT_EQ(back->m_recordName, "Jump");
    EXPECT_TRUE(back->m_disabled);
    ASSERT_EQ(back->m_frames.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back->m_frames[i].trigger, record->m_frames[i].trigger);
        EXPECT_EQ(back->m_frames[i].stickX, record->m_frames[i].stickX);
        EXPECT_EQ(back->m_frames[i].stickY, record->m_frames[i].stickY);
        EXPECT_EQ(back->m_frames[i].position.x, record->m_frames[i].position.x);
        EXPECT_EQ(back->m_frames[i].position.w, record->m_frames[i].position.w);
    }
}

TEST_F(SmallFiles, RecordDefaultsNarrowingAndEmptyTracks) {
    scratch.Write("Assets/Records/Bare.xml",
                  "<Bare><RecordData/><RecordData Trigger=\"300\" AnalogX=\"65537\" AnalogY=\"-32769\"/></Bare>");
    scratch.Write("Assets/Records/Empty.xml", "<Empty/>");
    Record* bare = ReadRecord(engine, "Bare");
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(bare->m_frames.size(), 2u);
    // An absent attribute reads as -1, which becomes 255 once narrowed to the unsigned trigger
    // byte; the signed sticks keep -1.
    EXPECT_EQ(bare->m_frames[0].trigger, 255);
    EXPECT_EQ(bare->m_frames[0].stickX, -1);
    EXPECT_EQ(bare->m_frames[0].stickY, -1);
    EXPECT_EQ(bare->m_frames[0].position.x + bare->m_frames[0].position.w, 0.0f);
    // Values that do not fit wrap instead of being clamped: 300 keeps its low byte, 44; 65537 less
    // 65536 is 1; -32769 plus 65536 is 32767.
    EXPECT_EQ(bare->m_frames[1].trigger, 300 & 0xFF);
    EXPECT_EQ(bare->m_frames[1].stickX, 1);
    EXPECT_EQ(bare->m_frames[1].stickY, 32767);

    // A root without frames still gives a Record, with no current frame, whereas an absent file
    // gives null.
    Record* empty = ReadRecord(engine, "Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->m_frames.empty());
    EXPECT_EQ(empty->GetCurrentFrame(), nullptr);
    EXPECT_EQ(ReadRecord(engine, "Missing"), nullptr);
}

TEST_F(SmallFiles, RecordNamesNeverLeaveTheirFolder) {
    // The target exists and is well formed, so the null below must come from refusing the name,
    // not from a failed load.
    scratch.Write("Data/Secret.xml", "<Secret><RecordData/></Secret>");
    testing::internal::CaptureStdout();
    EXPECT_EQ(ReadRecord(engine, "../../Data/Secret"), nullptr);
    Record record(engine);
    EXPECT_FALSE(serializer().SaveRecord(record, "../Escaped"));
    // A backslash is refused too, though it separates folders on Windows only.
    EXPECT_FALSE(serializer().SaveRecord(record, "a\\b"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Refused record name"), std::string::npos);
    EXPECT_FALSE(scratch.Exists("Assets/Escaped.xml"));
    // A name that is a fine file name but no XML name still writes a readable file.
    record.m_frames.resize(1);
    // The space rules "run 2" out as an element name, so the root cannot simply repeat the file
    // name as it does for "Jump".
    ASSERT_TRUE(serializer().SaveRecord(record, "run 2"));
    Record* back = ReadRecord(engine, "run 2");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_frames.size(), 1u);
}

}  // namespace

namespace {

TEST(ShippedSmallFiles, RecordsAndTheLevelPodCameraRead) {
    GameEngine engine;
    engine.GetSerializer().SetRootFolder(ZEPALUNE_SOURCE_DIR);
    RecordRegister& records = engine.GetRecordRegister();
    // The register has a folder of its own, apart from the serializer's root, and it must be set
    // before Init scans for records.
    records.SetFolder(std::string(ZEPALUNE_SOURCE_DIR) + "/" + RecordRegister::kFolder);
    records.Init();
    ASSERT_GE(records.Records().size(), 2u);
    for (const auto& [name, record] : records.Records()) {
        EXPECT_FALSE(record->m_frames.empty()) << name;
        EXPECT_EQ(record->m_recordName, name);
    }
    auto camera = MakeMessage<MsgReadLevelPodCamera>();
    engine.Bus().Broadcast(camera);
    EXPECT_GE(camera.cameraType, 1);
    EXPECT_LE(camera.cameraType, 10);
    EXPECT_GT(camera.zoom, 0.0f);
}

}  // namespace
