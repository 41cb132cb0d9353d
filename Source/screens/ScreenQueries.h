#pragma once

#include <string>

class Overlay;
class LevelState;
class SaveFile;

// The bus questions several screens ask the rest of the game; each answers
// null, empty or false when nobody answers.
namespace ScreenQueries {
LevelState* CurrentLevel(const Overlay& asker);
std::string CurrentLevelName(const Overlay& asker);
SaveFile* GetSaveFile(const Overlay& asker);
Overlay* FindOverlay(const Overlay& asker, int type);
bool AskFlag(const Overlay& asker, int messageId);
}  // namespace ScreenQueries
