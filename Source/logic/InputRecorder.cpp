/*
 * Step does one frame of work per call: nothing while stopped, otherwise a rewind step in
 * preference to a recording step. Both work on the same frame list and on the input frame set from
 * outside, which recording copies from and rewinding writes to.
 */
#include "logic/InputRecorder.h"

void InputRecorder::RecordStep() {
    if (m_currentFrame == nullptr) return;
    m_frames.push_back(*m_currentFrame);
    m_lastRecorded = m_frames.size() - 1;
    ++m_recordCount;
}

void InputRecorder::StartRewind() {
    m_rewinding = true;
    m_rewindCursor = m_frames.empty() ? 0 : m_frames.size() - 1;
    m_atStart = false;
    m_truncate = true;
    m_apply = true;
    m_rewindCount = 0;
}

// With three frames, StartRewind puts the cursor at 2, and three steps apply frames 2, 1 and 0.
// The third empties the list and ends the rewind.
void InputRecorder::RewindStep() {
    m_savedCursor = m_rewindCursor;
    // Nothing (left) to wind back: the rewind is at its start, and no frame
    // is read that is not there.
    if (m_frames.empty()) {
        m_atStart = true;
        m_rewinding = m_truncate = m_apply = false;
        return;
    }
    // The list may have shrunk since the cursor was set, so it is pulled back to the last frame.
    if (m_rewindCursor >= m_frames.size()) m_rewindCursor = m_frames.size() - 1;
    if (m_rewindCursor == 0) {
        if (m_apply && m_currentFrame != nullptr) *m_currentFrame = m_frames.front();
        if (m_truncate) m_frames.erase(m_frames.begin());
        ++m_rewindCount;
        m_atStart = true;
        m_rewinding = m_truncate = m_apply = false;
        m_lastRecorded = 0;
        return;
    }
    m_atStart = false;
    if (m_apply && m_currentFrame != nullptr) *m_currentFrame = m_frames[m_rewindCursor];
    // Index 0 was handled above, so the unsigned cursor cannot wrap around here.
    --m_rewindCursor;
    if (m_truncate) m_frames.pop_back();
    m_lastRecorded = m_frames.empty() ? 0 : m_frames.size() - 1;
    ++m_rewindCount;
}

void InputRecorder::AppendFrames(const std::vector<InputFrame>& frames) {
    m_frames.insert(m_frames.end(), frames.begin(), frames.end());
    if (!m_frames.empty()) m_lastRecorded = m_frames.size() - 1;
}

void InputRecorder::Clear() {
    m_frames.clear();
    m_rewindCursor = m_lastRecorded = m_savedCursor = 0;
}

void InputRecorder::Step() {
    if (m_stopped) return;
    if (m_rewinding) {
        RewindStep();
    } else if (m_recording) {
        RecordStep();
    }
}
