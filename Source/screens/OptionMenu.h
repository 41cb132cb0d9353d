#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "screens/Overlay.h"

// The options shared by the main menu and the pause menu: music and effect
// volume sliders, a mute switch, full screen, four window resolutions and
// the pad controls. The menu that opens it updates it and watches m_done.
class OptionMenu : public Overlay {
public:
    enum State : int32_t {
        Top, Audio, Video, MusicSlider, HowToPlay, SfxSlider, MuteToggle, FullScreenToggle, ResolutionList
    };

    explicit OptionMenu(GameEngine& engine) : Overlay(engine) { m_type = ObjectType::OptionMenu; }

    void Start() override;
    void Update(float dt) override;
    void HandleMessage(Message& message) override { HandleInput(message); }
    void BuildGroups() override;

    void ShowTopPage();
    void ShowAudioPage();
    void ShowVideoPage();
    // The header-less twin of the page arriving in the running slide, or null.
    Word* HeaderlessPage();
    // The header image of the page arriving in the running slide, or null.
    UIQuad* PageHeader();
    void EnterResolutionList();

    bool m_done = false;
    bool m_muted = false;
    bool m_fullScreen = true;
    int32_t m_state = Top;
    int32_t m_resolutionIndex = 0;
    int32_t m_topChoice = 0;
    int32_t m_audioChoice = 0;
    int32_t m_videoChoice = 0;
    int32_t m_resolutionChoice = 0;
    float m_sfxVolume = 1.0f;
    float m_musicVolume = 1.0f;
    float m_savedVolume = 0.0f;
    float m_sliderLeft = 0.0f;
    bool m_pendingWrite = false;

private:
    void UpdateTop();
    void UpdateAudio();
    void UpdateSlider(bool music);
    void UpdateHowToPlay();
    void UpdateVideo();
    void UpdateResolutionList();
    void AdjustVolume(float& value);
    void BackToTop(const char* fromPage);
    // Moves the choice by next and previous within 0 to last, highlighting it.
    void StepChoice(int32_t& choice, int32_t last, void (OptionMenu::*highlight)());
    void HighlightTop();
    void HighlightAudio();
    void HighlightVideo();
    void HighlightResolution();
    void NudgeOnce(bool& flag, const char* word);
    void PlaceSliders();
};
