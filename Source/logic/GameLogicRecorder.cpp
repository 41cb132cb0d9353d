// The game logic's recording and playback of the player's input: recording
// runs, rewinds, saving records and feeding played-back records to the
// characters as if they came from the pad.

#include "characters/Character.h"
#include "engine/Console.h"
#include "logic/GameLogic.h"
#include "objects/ObjectType.h"
#include "objects/Record.h"
#include "world/ZepaPod.h"

namespace {

// These are compared for equality with a single button's value, so a sum such as 96 would match
// neither pause nor rewind.
constexpr int32_t kPauseButton = 32;
constexpr int32_t kRewindButton = 64;
constexpr int32_t kEditorButton = 128;

}  // namespace

// The record is made on first use by asking for an object of type Record, and is then reused for
// each later run. A failed creation is not remembered: the caller gets null, and the next call
// asks again.
Record* GameLogic::OwnRecord() {
    if (!m_ownRecord) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::Record;
        Broadcast(create);
        auto* record = dynamic_cast<Record*>(create.object);
        if (record == nullptr) return nullptr;
        record->Init();
        m_ownRecord = record;
    }
    return m_ownRecord.Get();
}

// Starting notes the name and the pod on the own record and arms the pad; stopping copies the
// recorder's frames into that record and has it written under the name noted at the start. The
// source, pod and name arguments are not read when stopping.
void GameLogic::SetRecording(Record* source, ZepaPod* pod, const char* name, bool on) {
    m_recording = on;
    Record* own = OwnRecord();
    if (on) {
        m_recorder.m_recording = true;
        m_recorder.m_rewinding = false;
        m_recorder.m_recordCount = 0;
        // A new run records again, whatever stopped the last one.
        m_recorder.m_stopped = false;
        if (own != nullptr) {
            own->m_recordName = name != nullptr ? name : "";
            own->m_startPod = pod;
        }
        // A source lets a run go on from frames recorded earlier. They are handed over after the
        // recorder's count and flags have been reset.
        if (source != nullptr) m_recorder.AppendFrames(source->m_frames);
        m_recordingArmed = true;
        return;
    }
    m_recorder.m_recording = false;
    m_recorder.m_stopped = true;
    m_recordingArmed = false;
    if (own == nullptr) {
        ConsoleLine("GameLogic", "no record object to save the recording in");
        return;
    }
    own->SetFrames(m_recorder.Frames());
    auto write = MakeMessage<MsgWriteRecord>();
    write.record = own;
    // The name points into the record's own string, so it stays good while the broadcast runs
    // because the record is not changed in between.
    write.name = own->m_recordName.c_str();
    Broadcast(write);
}

void GameLogic::ToggleSessionPause() {
    // Worked out before SetPaused is called, since m_paused may change in that call and the test
    // at the end needs to know which way this press went.
    const bool pause = !m_paused;
    SetPaused(pause, false, true, false);
    // The pause button also ends a rewind: the run goes over to recording, even if m_recording was
    // off when the rewind began.
    if (m_rewind) {
        m_recording = true;
        m_recorder.m_recording = true;
        m_recorder.m_rewinding = false;
        m_recorder.m_recordCount = 0;
        m_rewind = false;
    }
    // The quiet pause holds the recorder; going on again resumes the run
    // (otherwise the first pause would end every later recording step).
    if (!pause && m_recording) m_recorder.m_stopped = false;
}

// Playback looks at the front of the list and nowhere else. If that record is gone or cannot play,
// the result is null; the next record is not tried until the front one is removed.
Record* GameLogic::PlayingRecord() const {
    if (!m_playback || m_playbackRecords.empty()) return nullptr;
    Record* record = m_playbackRecords.front().Get();
    // A record with no frames or no pod to start over at plays nothing.
    if (record == nullptr || record->m_frames.empty() || !record->m_startPod) return nullptr;
    return record;
}

const InputFrame* GameLogic::PlaybackFrame() const {
    Record* record = PlayingRecord();
    return record != nullptr ? record->GetCurrentFrame() : nullptr;
}

// Makes a finished record loop. True tells the caller that the player was placed and the level
// reset and started again just now. The start pod can be used without a test, because
// PlayingRecord refuses a record that has none.
bool GameLogic::RestartFinishedPlayback() {
    Record* record = PlayingRecord();
    if (record == nullptr || !record->m_finished) return false;
    record->m_currentIndex = 0;
    record->m_finished = false;
    record->m_startPod->PlacePlayer();
    auto reset = MakeMessage<MsgResetLevel>();
    Broadcast(reset);
    auto started = MakeMessage<MsgLevelStarted>();
    Broadcast(started);
    return true;
}

void GameLogic::AdvancePlayback() {
    // The frame is moved on after the character used it, so the first frame
    // is played too and a record of n frames drives n frames.
    if (Record* record = PlayingRecord()) record->Update(0.016f);
}

void GameLogic::RecorderStep() {
    // Either flag is enough, because a rewind can be switched on by message when no recording is
    // running.
    if (!m_recording && !m_rewind) return;
    m_recorder.Step();
}

// True means that the id is the recorder's, not that something was done: a pad button matching
// none of the three also returns true.
bool GameLogic::HandleRecorderMessage(Message& message) {
    switch (message.id) {
        case MsgPadButtonUp:
            switch (As<MsgPadButtonUp>(message).bit) {
                case kPauseButton:
                    ToggleSessionPause();
                    break;
                case kRewindButton:
                    m_rewind = true;
                    // A pause holds the recorder through m_stopped, so it is released before the
                    // rewind starts. Pressing the button again does not end the rewind; the pause
                    // button or a message does.
                    m_recorder.m_stopped = false;
                    m_recorder.StartRewind();
                    break;
                case kEditorButton: {
                    auto toggle = MakeMessage<MsgToggleEditor>();
                    Broadcast(toggle);
                    break;
                }
                default:
                    break;
            }
            return true;
        case MsgSetRecording: {
            auto& m = As<MsgSetRecording>(message);
            SetRecording(m.source, m.pod, m.name, m.on != 0);
            return true;
        }
        case MsgSetRewind:
            m_rewind = As<MsgSetRewind>(message).on != 0;
            if (m_rewind) {
                m_recorder.m_stopped = false;
                m_recorder.StartRewind();
            } else {
                // Ending the rewind this way leaves the recorder held. It goes on when a new
                // recording starts or the session pause is lifted.
                m_recorder.m_stopped = true;
                m_recorder.m_rewinding = false;
            }
            return true;
        case MsgClearRecorder:
            m_recorder.Clear();
            m_recording = false;
            m_rewind = false;
            return true;
        case MsgAppendRecordFrames:
            if (Record* record = As<MsgAppendRecordFrames>(message).record) {
                const auto& frames = m_recorder.Frames();
                // Adds to what the record holds, where SetFrames is used to save a run: 100 frames
                // there and 40 here give 140.
                record->m_frames.insert(record->m_frames.end(), frames.begin(), frames.end());
            }
            return true;
        case MsgSetRecordPlayback:
            m_playback = As<MsgSetRecordPlayback>(message).on != 0;
            if (m_playback) {
                // Switching playback on sends each record back to its first frame, so a replay
                // broken off halfway starts over. Switching it off leaves the positions alone.
                for (ObjectPtr<Record>& record : m_playbackRecords) {
                    if (!record) continue;
                    record->m_currentIndex = 0;
                    record->m_finished = false;
                }
            }
            return true;
        case MsgAddPlaybackRecord:
            if (Record* record = As<MsgAddPlaybackRecord>(message).record) m_playbackRecords.emplace_back(record);
            return true;
        case MsgRemovePlaybackRecord: {
            const Record* record = As<MsgRemovePlaybackRecord>(message).record;
            for (auto it = m_playbackRecords.begin(); it != m_playbackRecords.end(); ++it) {
                if (*it == record) {
                    // One entry is erased and the loop is left at once, as the erase invalidates
                    // the iterator. A record added twice has to be removed twice.
                    m_playbackRecords.erase(it);
                    break;
                }
            }
            return true;
        }
        case MsgIsRecording:
            As<MsgIsRecording>(message).value = m_recording ? 1 : 0;
            return true;
        default:
            return false;
    }
}
