#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "objects/InputFrame.h"

// Keeps the player's input frame by frame while a recording runs, and winds
// it back frame by frame into the game logic's input frame, dropping the
// frames it passes so a resumed recording continues from there.
class InputRecorder {
public:
    // The frame recorded from and rewound into; the game logic's own.
    void SetCurrentFrame(InputFrame* frame) { m_currentFrame = frame; }

    // Appends a copy of the current frame.
    void RecordStep();
    void StartRewind();
    // One frame back; the rewind ends once the first frame is taken.
    void RewindStep();
    // The recording continues after these frames.
    void AppendFrames(const std::vector<InputFrame>& frames);
    void Clear();
    // Recording or rewinding, whichever is under way, unless stopped.
    void Step();

    const std::vector<InputFrame>& Frames() const { return m_frames; }

    InputFrame* m_currentFrame = nullptr;
    std::vector<InputFrame> m_frames;
    // Indices into the frames; meaningful only while there are frames.
    std::size_t m_rewindCursor = 0;
    std::size_t m_lastRecorded = 0;
    std::size_t m_savedCursor = 0;
    int32_t m_recordInterval = 1;
    int32_t m_rewindInterval = 1;
    int32_t m_recordCount = 0;
    int32_t m_rewindCount = 0;
    bool m_rewinding = false;
    bool m_recording = false;
    bool m_stopped = false;
    bool m_truncate = false;
    bool m_apply = false;
    bool m_atStart = false;
};
