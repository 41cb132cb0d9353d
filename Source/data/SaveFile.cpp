/*
 * Holds the player's progress in memory and hands itself out by message, so callers change it
 * through its methods. Init sends its own pointer for the reader to fill in place. The setters
 * change memory alone; storing the progress takes a separate write message.
 */
#include "data/SaveFile.h"

#include <algorithm>

SaveFile::SaveFile(GameEngine& engine) : System(engine) {}

void SaveFile::Init() {
    auto read = MakeMessage<MsgReadSaveFile>();
    read.saveFile = this;
    Broadcast(read);
}

void SaveFile::HandleMessage(Message& message) {
    if (message.id == MsgGetSaveFile) As<MsgGetSaveFile>(message).saveFile = this;
}

// Duplicates are not filtered, so a skin added twice is listed twice.
void SaveFile::AddOwnedSkin(const std::string& name) { m_ownedSkins.push_back(name); }

bool SaveFile::OwnsSkin(const std::string& name) const {
    return std::find(m_ownedSkins.begin(), m_ownedSkins.end(), name) != m_ownedSkins.end();
}

void SaveFile::SetGlowSkin(int kind, const std::string& name) {
    // Kinds count from 1 and the array from 0: kind 3 uses index 2, the last.
    if (IsCharacterKind(kind)) m_currentSkins[kind - 1].m_glow = name;
}

void SaveFile::SetDiffuseSkin(int kind, const std::string& name) {
    if (IsCharacterKind(kind)) m_currentSkins[kind - 1].m_diffuse = name;
}

const std::string& SaveFile::GlowSkin(int kind) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return IsCharacterKind(kind) ? m_currentSkins[kind - 1].m_glow : none;
}

const std::string& SaveFile::DiffuseSkin(int kind) const {
    static const std::string none;
    return IsCharacterKind(kind) ? m_currentSkins[kind - 1].m_diffuse : none;
}

void SaveFile::AddMedal(const std::string& level, int32_t type) { m_medals.push_back(Medal{level, type}); }

Medal* SaveFile::FindMedal(const std::string& level, int32_t type) {
    for (Medal& medal : m_medals) {
        // The pointer leads into the vector, so a later AddMedal may reallocate and leave it
        // dangling.
        if (medal.m_type == type && medal.m_level == level) return &medal;
    }
    return nullptr;
}
