#include "editor/LevelEditor.h"

#include "engine/MessageBus.h"

LevelEditor::LevelEditor(GameEngine& engine) : System(engine), m_toolBox(engine) {
    // The editor hears the bus only in edit mode; the tool box stays subscribed.
    Unsubscribe();
}

void LevelEditor::Init() { m_toolBox.Init(); }

void LevelEditor::Update(float dt) { m_toolBox.Update(dt); }

void LevelEditor::Shutdown() {
    m_toolBox.Shutdown();
    Unsubscribe();
}

void LevelEditor::SetActive(bool on) {
    m_active = on;
    if (on) {
        auto reset = MakeMessage<MsgResetLevel>();
        Broadcast(reset);
        Subscribe();
    } else {
        Unsubscribe();
        auto started = MakeMessage<MsgLevelStarted>();
        Broadcast(started);
    }
}
