#include "objects/Record.h"

#include "objects/ObjectType.h"

Record::Record(GameEngine& engine) : Object(engine) { m_type = ObjectType::Record; }

void Record::Init() { SetDisabled(true); }

void Record::Update(float) {
    ++m_currentIndex;
    // At or past the end: an empty track is finished after its first update
    // instead of counting on forever.
    if (m_currentIndex >= static_cast<int32_t>(m_frames.size())) m_finished = true;
}

void Record::SetFrames(const std::vector<InputFrame>& frames) {
    m_frames.clear();
    m_frames.insert(m_frames.end(), frames.begin(), frames.end());
}

const InputFrame* Record::GetCurrentFrame() const {
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int32_t>(m_frames.size())) return nullptr;
    return &m_frames[static_cast<std::size_t>(m_currentIndex)];
}
