/*
 * Sends each question on the bus through the asking overlay and reads the answer out of the same
 * message.
 */
#include "screens/ScreenQueries.h"

#include "logic/LevelState.h"
#include "screens/Overlay.h"

namespace ScreenQueries {

LevelState* CurrentLevel(const Overlay& asker) {
    auto current = MakeMessage<MsgGetCurrentLevel>();
    asker.Broadcast(current);
    return current.level;
}

std::string CurrentLevelName(const Overlay& asker) {
    LevelState* level = CurrentLevel(asker);
    return level != nullptr ? level->GetName() : std::string();
}

SaveFile* GetSaveFile(const Overlay& asker) {
    auto save = MakeMessage<MsgGetSaveFile>();
    asker.Broadcast(save);
    return save.saveFile;
}

Overlay* FindOverlay(const Overlay& asker, int type) {
    auto find = MakeMessage<MsgGetOverlay>();
    find.type = type;
    asker.Broadcast(find);
    return find.overlay;
}

// MsgIsShopMode serves as the carrier for other yes/no questions: only its id is replaced, so
// messageId must name a question answered in that same struct's value field.
bool AskFlag(const Overlay& asker, int messageId) {
    auto ask = MakeMessage<MsgIsShopMode>();
    ask.id = static_cast<MessageId>(messageId);
    asker.Broadcast(ask);
    return ask.value != 0;
}

}  // namespace ScreenQueries
