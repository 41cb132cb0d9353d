#pragma once

#include "engine/System.h"

// One state per level file; switches levels at its update.
class GameStateManager : public System {
public:
    explicit GameStateManager(GameEngine& engine);

    // Set by the engine on every edit-mode toggle; levels are saved only while set.
    void SetEditorFlag(bool on) { m_editorFlag = on; }
    bool EditorFlag() const { return m_editorFlag; }

private:
    bool m_editorFlag = false;
};
