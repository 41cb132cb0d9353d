#pragma once

#include "editor/ToolBox.h"
#include "engine/System.h"

// The level editor: bars, keys, the editor camera and the level list. It
// listens on the bus only while edit mode is on; its tool box listens always.
class LevelEditor : public System {
public:
    explicit LevelEditor(GameEngine& engine);

    void Init() override;
    void Update(float dt) override;
    void Shutdown() override;

    // Called by the engine after each edit-mode toggle with the new value.
    void SetActive(bool on);
    bool IsActive() const { return m_active; }

    ToolBox& GetToolBox() { return m_toolBox; }

private:
    ToolBox m_toolBox;
    bool m_active = false;
};
