#pragma once

#include <string>
#include <vector>

#include "engine/CheckedPtr.h"
#include "objects/Object.h"
#include "objects/InputFrame.h"

class ZepaPod;

// One recorded input track, played back to drive a character as the pad would.
class Record : public Object {
public:
    explicit Record(GameEngine& engine);

    // Disabled: the editor never picks a record and it survives a level clear.
    void Init() override;
    // Moves to the next frame; finished once the end is reached.
    void Update(float dt) override;

    void SetFrames(const std::vector<InputFrame>& frames);
    // The frame playback reads next; null once the index is past the last
    // frame, so a caller can never read beyond the track.
    const InputFrame* GetCurrentFrame() const;

    std::string m_recordName;
    std::vector<InputFrame> m_frames;
    // Where playback puts the player back when the track has run out.
    ObjectPtr<ZepaPod> m_startPod;
    int32_t m_currentIndex = 0;
    bool m_finished = false;
};
