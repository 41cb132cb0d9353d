#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "objects/ObjectType.h"
#include "screens/Overlay.h"

class OptionMenu;

// The menu of a paused level: the character's frame drops in with the
// heading, and the player resumes, restarts (after a yes/no question), opens
// the options, or leaves (quits the program in the overworld, else goes back
// to the overworld). Closing raises the frame and resumes the game.
class PauseMenu : public Overlay {
public:
    enum Choice : int32_t { Resume = 0, Restart = 1, OptionsChoice = 2, QuitOrExitChoice = 3, Yes = 5, No = 6 };

    explicit PauseMenu(GameEngine& engine) : Overlay(engine) { m_type = ObjectType::PauseMenu; }

    void Start() override;
    void Update(float dt) override;
    void HandleMessage(Message& message) override { HandleInput(message); }
    void BuildGroups() override;
    void Resize(float oldHalfWidth, float oldHalfHeight, float newHalfWidth, float newHalfHeight) override;

    void Show();
    void DropFrame();
    void Close();
    void SlideOutPage();
    void SetPrompt(bool open);
    void OpenOptions();
    void RestartLevel();
    void QuitOrExit();
    void SelectChoiceImage();
    bool IsClosing() const { return m_closing; }

    bool m_promptShown = false;
    bool m_quitQuestion = false;
    bool m_optionsShown = false;
    bool m_closing = false;
    bool m_frameDropping = false;
    bool m_frameRising = false;
    bool m_justShown = false;
    bool m_quitMode = false;
    float m_topFrameDistance = 0.0f;
    float m_topFrameSpeed = 0.0f;
    float m_frameTravelled = 0.0f;
    ObjectPtr<OptionMenu> m_optionMenu;
    UIQuad* m_frameImage = nullptr;
    UIQuad* m_risingImage = nullptr;
    float m_risingRest[3] = {0.0f, 0.0f, 0.0f};
    float m_headingRest[3] = {0.0f, 0.0f, 0.0f};

private:
    void ShowTop();
    void Finish();
};
