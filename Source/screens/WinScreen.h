#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/ObjectType.h"
#include "screens/Overlay.h"

class LevelState;
class SaveFile;

// The results of a finished level: the background fades in, the results
// page slides in, the level's new medals slide in one after another and are
// written to the save file, the balls and the time count up, and "replay"
// and "continue" are offered.
class WinScreen : public Overlay {
public:
    using Routine = void (WinScreen::*)();

    explicit WinScreen(GameEngine& engine) : Overlay(engine) { m_type = ObjectType::WinScreen; }

    void Init() override;
    void Start() override;
    void Update(float dt) override;
    void HandleMessage(Message& message) override { HandleInput(message); }
    void BuildGroups() override;
    void StartOutro();

    Routine m_state = nullptr;
    Routine m_afterPulse = nullptr;
    float m_clock = 0.0f;
    float m_countSpeed = 0.0f;
    float m_balls = 0.0f;
    float m_time = 0.0f;
    float m_deaths = 0.0f;
    float m_diamonds = 0.0f;
    float m_shownBalls = 0.0f;
    float m_shownTime = 0.0f;
    int32_t m_step = 0;
    LevelState* m_level = nullptr;
    float m_dt = 0.0f;
    float m_countRemainder = 0.0f;
    float m_cameraRotation = 0.0f;
    float m_cameraSpeed = 0.0f;
    bool m_continueSelected = true;
    bool m_backgroundFaded = false;
    float m_inBetweenTime = 0.0f;
    float m_pauseClock = 0.0f;
    float m_startTime = 0.0f;
    float m_endCountFrequency = 0.0f;
    float m_endCountAmplitude = 0.0f;
    float m_pulsePhaseTime = 0.0f;
    std::vector<NumberPatch*> m_digitList;
    float m_pulseValue = 0.0f;
    float m_baseDigitSize[2] = {0.0f, 0.0f};
    SaveFile* m_saveFile = nullptr;

    void FadeInBackground();
    void WaitBetweenSteps();
    void ShowResults();
    void WaitForSlide();
    void CheckLevelCompleteMedal();
    void CheckPerfectionMedal();
    void CheckChallengeMedal();
    void StartBallCount();
    void CountBalls();
    void PulseCount();
    void CheckZepaballMedal();
    void CountTime();
    void CheckTimeMedal();
    void ShowButtons();
    void ChooseButton();
    void FadeOut();

private:
    void CountStep(float& shown, float target);
    void PauseWithStep(int32_t step);
    bool Owns(int32_t medal);
    void Award(int32_t medal, const char* page);
    std::vector<NumberPatch*> Patches(std::initializer_list<const char*> names);
    std::string LevelName() const;
    // The win screen's own sounds are the object's, registered at Init.
    void PlaySound(const std::string& name);
};
