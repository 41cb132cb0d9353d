#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "objects/ObjectType.h"
#include "screens/Overlay.h"

class OptionMenu;
class Credits;

// The title screen of the "Menu" level: the logo fades, a press-start page
// waits for the pad's Start, then four choices lead to the game, the
// options, the credits roll and a quit prompt.
class MainMenu : public Overlay {
public:
    enum State : int32_t { LogoFade, PressStart, Choices, CreditsRoll, Options, QuitPrompt };
    enum Choice : int32_t { StartGameChoice, OptionsChoice, CreditsChoice, QuitChoice };

    explicit MainMenu(GameEngine& engine) : Overlay(engine) { m_type = ObjectType::MainMenu; }

    void Start() override;
    void Update(float dt) override;
    void Reset() override;
    void HandleMessage(Message& message) override;
    void BuildGroups() override;
    void Resize(float oldHalfWidth, float oldHalfHeight, float newHalfWidth, float newHalfHeight) override;

    void StartGame();
    void ShowPressStart();

    ObjectPtr<OptionMenu> m_optionMenu;
    int32_t m_state = LogoFade;
    int32_t m_choice = StartGameChoice;
    int32_t m_quitChoice = 1;  // 0 yes, 1 no
    float m_logoFade = 1.0f;
    float m_blinkAngle = 0.0f;
    bool m_optionsOpening = false;
    // A move pressed while the choices' page slides in, made once it has
    // arrived: the page is never skipped and the press never lost.
    int32_t m_heldMove = 0;
    ObjectPtr<Credits> m_credits;

private:
    void ShowTopImages();
    void ShowQuitImages();
    void MoveChoice(int32_t by);
    void SelectChoiceImage();
    void Confirm();
    void ConfirmQuit();
    void ChooseQuit(int32_t choice);
    void BackToChoices();
};
