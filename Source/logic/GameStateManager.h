#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/System.h"
#include "logic/LevelState.h"

// The system whose states are the levels: one LevelState per file of the
// level folder, the current level and the one asked for next. Every level
// switch, restart and quit happens at the start of its Update, so a request
// made while a frame runs never tears a level down under the code that made it.
class GameStateManager : public System {
public:
    explicit GameStateManager(GameEngine& engine);
    ~GameStateManager() override;

    // Scans the level folder, then asks for the start level file, which
    // answers with the level to go to.
    void Init() override;
    // The level switch, when one is asked for.
    void Update(float dt) override;
    void Shutdown() override;
    void HandleMessage(Message& message) override;

    // Set by the engine on every edit-mode toggle; levels are saved only while set.
    void SetEditorFlag(bool on) { m_editorFlag = on; }
    bool EditorFlag() const { return m_editorFlag; }

    // Every path is taken below this folder; empty (the default) is the
    // working directory. Tests point it at a scratch tree.
    void SetRootFolder(const std::string& folder) { m_rootFolder = folder; }

    // One state per level of the level folder, in sorted order: a level is
    // named after its file up to the first '.', and a name met twice
    // ("Forest.xml" and "Forest.old.xml") stays one level.
    void ScanLevels();
    // The first level of exactly that name (case-sensitive), or null.
    LevelState* FindLevel(const std::string& name) const;
    // Writes "Assets/Levels/<name>.xml" from the level template and registers
    // the level. A name that cannot be a file and root element name is
    // refused (null); a name already taken answers that level and leaves its
    // file alone.
    LevelState* CreateLevel(const std::string& name);
    // Restarts the current level at its entry pod at the next update.
    void RequestRestart();
    // Leaves the level after a death or from the pause menu.
    void ExitLevel();

    int32_t CurrentLevel() const { return m_currentLevel; }
    int32_t NextLevel() const { return m_nextLevel; }
    int32_t PreviousLevel() const { return m_previousLevel; }
    // The current level's record; null while the current level is not a level.
    LevelState* CurrentState() const { return StateAt(m_currentLevel); }
    const std::vector<LevelState*>& States() const { return m_states; }

    static constexpr const char* kLevelFolder = "Assets/Levels";
    static constexpr const char* kTemplateName = "LevelTemplate.txt";
    static constexpr const char* kMenuLevel = "Menu";

private:
    LevelState* StateAt(int32_t id) const;
    LevelState* AddState(const std::string& name);
    std::string LevelPath(const std::string& name) const;
    // Asks for a level to switch to at the next update; ids that name no
    // level and no special request are refused with a console line.
    void RequestLevel(int32_t id);
    // True when the level's file is there and parses; otherwise the parser's
    // error is printed and the switch is refused, so a broken file never
    // costs the player the level that is running.
    bool LevelFileReadable(const LevelState& level) const;
    // A pod that leads to a level the folder does not hold is named on the
    // console when its level is read, not first when the player enters it.
    void ReportUnknownNextLevels(const LevelState& level);
    void RestartCurrentLevel();
    void PlayMusicLooping(const std::string& name);
    void BroadcastEmpty(MessageId id);

    BlockPool m_statePool;
    int32_t m_previousLevel = LevelStateId::NoLevel;
    int32_t m_currentLevel = LevelStateId::NoLevel;
    int32_t m_nextLevel = LevelStateId::NoLevel;
    std::vector<LevelState*> m_states;
    bool m_editorFlag = false;
    bool m_restartAtCheckpoint = false;
    bool m_firstMenuEntry = true;
    std::string m_rootFolder;
};
