#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "data/DataTestSupport.h"
#include "engine/ConsoleCapture.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/PlayTestSupport.h"
#include "engine/HandPad.h"
#include "engine/Window.h"
#include "logic/GameLogic.h"
#include "logic/InputRecorder.h"
#include "objects/ObjectType.h"
#include "objects/Record.h"
#include "platform/Pad.h"
#include "world/ZepaPod.h"

namespace {

InputFrame FrameAt(float x) {
    InputFrame frame;
    frame.position.x = x;
    return frame;
}

// The recorder alone: frames in, frames wound back out.
TEST(InputRecorder, RecordsTheCurrentFrameAndRewindsToTheFirstLeavingNothing) {
    InputFrame current;
    InputRecorder recorder;
    recorder.SetCurrentFrame(&current);
    recorder.m_recording = true;
    for (int i = 0; i < 4; ++i) {
        current = FrameAt(static_cast<float>(i));
        recorder.Step();
    }
    ASSERT_EQ(recorder.Frames().size(), 4u);
    EXPECT_EQ(recorder.m_recordCount, 4);
    EXPECT_EQ(recorder.Frames()[2].position.x, 2.0f);

    recorder.StartRewind();
    std::vector<float> seen;
    for (int i = 0; i < 10 && recorder.m_rewinding; ++i) {
        recorder.Step();
        seen.push_back(current.position.x);
    }
    EXPECT_EQ(seen, (std::vector<float>{3.0f, 2.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(recorder.m_atStart);
    EXPECT_TRUE(recorder.Frames().empty());
    EXPECT_EQ(recorder.m_rewindCount, 4);

    // Winding back with nothing recorded ends at once and reads nothing.
    current = FrameAt(9.0f);
    recorder.StartRewind();
    recorder.RewindStep();
    EXPECT_FALSE(recorder.m_rewinding);
    EXPECT_TRUE(recorder.m_atStart);
    EXPECT_EQ(current.position.x, 9.0f);

    // Stopped, it steps neither way.
    recorder.m_stopped = true;
    recorder.Step();
    EXPECT_TRUE(recorder.Frames().empty());
}

// A rewind part way leaves the frames before it, and recording goes on from there.
TEST(InputRecorder, APartRewindDropsThePassedFramesAndRecordingContinues) {
    InputFrame current;
    InputRecorder recorder;
    recorder.SetCurrentFrame(&current);
    recorder.AppendFrames({FrameAt(0.0f), FrameAt(1.0f), FrameAt(2.0f)});
    recorder.StartRewind();
    recorder.Step();
    EXPECT_EQ(current.position.x, 2.0f);
    recorder.m_rewinding = false;
    recorder.m_recording = true;
    current = FrameAt(7.0f);
    recorder.Step();
    ASSERT_EQ(recorder.Frames().size(), 3u);
    EXPECT_EQ(recorder.Frames()[1].position.x, 1.0f);
    EXPECT_EQ(recorder.Frames()[2].position.x, 7.0f);
    EXPECT_EQ(recorder.m_lastRecorded, 2u);
}

// The real engine in Meadow, the frog driven by a pad the test holds; the
// record files go to a scratch copy of the data.
class Recording : public PlayFixture {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Data"});
        CopyShippedShapeFiles(scratch);
        StartOnScratch(engine, scratch, &pad);
    }

    // Into Meadow, until the entry pod has let the frog out.
    void Enter() {
        auto go = MakeMessage<MsgGoToLevelNamed>();
        go.name = "Meadow";
        engine.Bus().Broadcast(go);
        engine.RunFrame();
        ASSERT_TRUE(RunUntil([&] { return Logic().IsLevelStarted() && Player() != nullptr; }));
        Frames(5);
    }
    // Back into the checkpoint pod with the level reset, as a played-back
    // record starts over; both runs begin from this same state.
    void Restart() {
        ZepaPod* pod = Logic().GetCheckpoint();
        ASSERT_NE(pod, nullptr);
        pod->PlacePlayer();
        auto reset = MakeMessage<MsgResetLevel>();
        engine.Bus().Broadcast(reset);
        auto started = MakeMessage<MsgLevelStarted>();
        engine.Bus().Broadcast(started);
        engine.RunFrame();
        ASSERT_TRUE(RunUntil([&] { return Logic().IsLevelStarted() && Player() != nullptr; }));
        Frames(5);
    }
    void SetRecording(bool on, const char* name, Record* source = nullptr) {
        auto set = MakeMessage<MsgSetRecording>();
        set.source = source;
        set.pod = Logic().GetCheckpoint();
        set.name = name;
        set.on = on ? 1 : 0;
        engine.Bus().Broadcast(set);
    }
    // Right, a jump on the way, then back left: frame by frame as the pad gives it.
    void Drive(int frame) {
        pad = RawPadState{};
        if (frame < 50) pad.leftStickX = 30000;
        if (frame >= 20 && frame < 30) pad.rightTrigger = 255;
        if (frame >= 60) pad.leftStickX = -30000;
        pad.leftStickY = static_cast<int16_t>(frame % 7 == 0 ? 9000 : 0);
    }
    Record* ReadRecord(const char* name) {
        auto read = MakeMessage<MsgReadRecord>();
        read.name = name;
        engine.Bus().Broadcast(read);
        return read.record;
    }
    void Press(uint16_t button) {
        pad.buttons = button;
        engine.RunFrame();
        pad.buttons = 0;
        engine.RunFrame();
    }
    std::string RecordPath(const char* name) { return scratch.Path(std::string("Assets/Records/") + name + ".xml"); }

};

constexpr int kRunFrames = 90;

// A run recorded from the pad is written as a record file when it ends; a
// second run records too; the file played back drives the frog along the
// same positions to the same end, frame for frame.
TEST_F(Recording, ARecordedRunIsWrittenAndItsPlaybackRetracesIt) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(Restart());
    Character* frog = Player();
    ASSERT_NE(frog, nullptr);
    const Vector3 start = frog->m_position.Xyz();
    SetRecording(true, "MeadowRun");
    EXPECT_TRUE(Logic().IsRecording());
    std::vector<Vector3> path;
    for (int i = 0; i < kRunFrames; ++i) {
        Drive(i);
        engine.RunFrame();
        path.push_back(frog->m_position.Xyz());
    }
    pad = RawPadState{};
    SetRecording(false, nullptr);
    EXPECT_FALSE(Logic().IsRecording());
    ASSERT_TRUE(std::filesystem::exists(RecordPath("MeadowRun")));
    ASSERT_GT(path.back().DistanceTo(start), 50.0f) << "the pad moved the frog";

    Record* record = ReadRecord("MeadowRun");
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->m_frames.size(), static_cast<std::size_t>(kRunFrames));
    EXPECT_EQ(record->m_frames[0].stickX, 30000);
    EXPECT_EQ(record->m_frames[25].trigger, 255);
    EXPECT_EQ(record->m_frames[40].trigger, 0);
    EXPECT_EQ(record->m_frames[70].stickX, -30000);
    EXPECT_NEAR(record->m_frames.back().position.x, path.back().x, 0.01f);

    // The second run starts a new record, though the first one stopped the recorder.
    SetRecording(true, "MeadowRunAgain");
    for (int i = 0; i < 10; ++i) {
        Drive(i);
        engine.RunFrame();
    }
    pad = RawPadState{};
    SetRecording(false, nullptr);
    Record* again = ReadRecord("MeadowRunAgain");
    ASSERT_NE(again, nullptr);
    // Without a source record the recording went on from the frames still held.
    EXPECT_EQ(again->m_frames.size(), static_cast<std::size_t>(kRunFrames + 10));

    // Playback from the same start: the pad does nothing, the record drives.
    ASSERT_NO_FATAL_FAILURE(Restart());
    frog = Player();
    ASSERT_NE(frog, nullptr);
    ASSERT_NEAR(frog->m_position.Xyz().DistanceTo(start), 0.0f, 5.0f);
    record->m_startPod = Logic().GetCheckpoint();
    auto add = MakeMessage<MsgAddPlaybackRecord>();
    add.record = record;
    engine.Bus().Broadcast(add);
    auto play = MakeMessage<MsgSetRecordPlayback>();
    play.on = 1;
    engine.Bus().Broadcast(play);
    pad = RawPadState{};
    pad.leftStickX = -32000;  // ignored while a record plays
    for (int i = 0; i < kRunFrames; ++i) {
        engine.RunFrame();
        ASSERT_NEAR(frog->m_position.Xyz().DistanceTo(path[static_cast<std::size_t>(i)]), 0.0f, 1.0f) << "frame " << i;
    }
    EXPECT_TRUE(record->m_finished);
    EXPECT_NEAR(frog->m_position.x, path.back().x, 0.5f);
    EXPECT_NEAR(frog->m_position.y, path.back().y, 0.5f);

    // Run out, it starts over at its pod: the level restarts from the pod.
    engine.RunFrame();
    EXPECT_FALSE(record->m_finished);
    EXPECT_EQ(record->m_currentIndex, 0);
    EXPECT_FALSE(Logic().IsLevelStarted());
}

// Pad B winds the run back along its path, A stops the rewind with a quiet
// pause and a second A goes on recording; Start pauses nothing meanwhile.
TEST_F(Recording, ThePadRewindsPausesQuietlyAndResumesARecordingRun) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    Character* frog = Player();
    ASSERT_NE(frog, nullptr);
    const Vector3 start = frog->m_position.Xyz();
    SetRecording(true, "Rewound");
    for (int i = 0; i < 40; ++i) {
        Drive(i);
        engine.RunFrame();
    }
    pad = RawPadState{};
    const float far = frog->m_position.Xyz().DistanceTo(start);
    const std::size_t recorded = Logic().Recorder().Frames().size();
    ASSERT_GE(recorded, 40u);

    Press(PadButtons::kStart);
    EXPECT_FALSE(Logic().IsPaused()) << "Start pauses nothing in a recording run";

    Press(PadButtons::kB);
    EXPECT_TRUE(Logic().IsRewind());
    Frames(10);
    EXPECT_LT(Logic().Recorder().Frames().size(), recorded);
    const float back = frog->m_position.Xyz().DistanceTo(start);

    Press(PadButtons::kA);
    EXPECT_TRUE(Logic().IsPaused());
    EXPECT_FALSE(Logic().IsPauseMenuUp()) << "the quiet pause shows no menu";
    EXPECT_FALSE(Logic().IsRewind());
    const std::size_t kept = Logic().Recorder().Frames().size();
    Frames(5);
    EXPECT_EQ(Logic().Recorder().Frames().size(), kept) << "nothing is recorded while paused";

    Press(PadButtons::kA);
    EXPECT_FALSE(Logic().IsPaused());
    Frames(10);
    EXPECT_GT(Logic().Recorder().Frames().size(), kept) << "recording went on after the pause";
    EXPECT_LT(back, far - 1.0f) << "the rewind took the frog back along its path";
    SetRecording(false, nullptr);
    EXPECT_TRUE(std::filesystem::exists(RecordPath("Rewound")));
}

// A record that cannot be read gives one line; a name that would leave the
// records folder writes nothing; a record without frames or without a pod
// plays nothing, and the pad keeps driving.
TEST_F(Recording, BadRecordsAndNamesAreRefusedAndPlayNothing) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    {
        std::ofstream bad(RecordPath("Broken"));
        bad << "<Broken><RecordData><Trigger>1</Trig";
    }
    {
        ScopedConsoleCapture capture;
        EXPECT_EQ(ReadRecord("Broken"), nullptr);
        EXPECT_EQ(capture.Lines().size(), 1u) << capture.Text();
    }
    {
        ScopedConsoleCapture capture;
        SetRecording(true, "../Escaped");
        Frames(3);
        SetRecording(false, nullptr);
        EXPECT_FALSE(std::filesystem::exists(scratch.Path("Assets/Escaped.xml")));
        EXPECT_FALSE(capture.Lines().empty());
    }

    Character* frog = Player();
    ASSERT_NE(frog, nullptr);
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Record;
    engine.Bus().Broadcast(create);
    auto* empty = dynamic_cast<Record*>(create.object);
    ASSERT_NE(empty, nullptr);
    empty->Init();
    empty->m_startPod = Logic().GetCheckpoint();
    engine.Bus().Broadcast(create);
    auto* podless = dynamic_cast<Record*>(create.object);
    ASSERT_NE(podless, nullptr);
    podless->Init();
    InputFrame left;
    left.stickX = -30000;
    left.stickY = 0;
    left.trigger = 0;
    podless->SetFrames(std::vector<InputFrame>(30, left));
    for (Record* record : {empty, podless}) {
        SCOPED_TRACE(record == empty ? "empty" : "no pod");
        auto add = MakeMessage<MsgAddPlaybackRecord>();
        add.record = record;
        engine.Bus().Broadcast(add);
        auto play = MakeMessage<MsgSetRecordPlayback>();
        play.on = 1;
        engine.Bus().Broadcast(play);
        pad = RawPadState{};
        Frames(30);
        pad.leftStickX = 30000;
        const float x0 = frog->m_position.x;
        Frames(40);
        EXPECT_GT(frog->m_position.x, x0 + 10.0f) << "the pad drove the frog right";
        EXPECT_TRUE(Logic().IsLevelStarted());
        auto remove = MakeMessage<MsgRemovePlaybackRecord>();
        remove.record = record;
        engine.Bus().Broadcast(remove);
        pad = RawPadState{};
        Frames(30);
    }
}

}  // namespace
