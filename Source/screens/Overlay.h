#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>

#include "objects/Object.h"
#include "objects/ObjectType.h"
#include "screens/NumberPatch.h"
#include "screens/Word.h"

struct UIQuad;

// The input bits the screens read; set by key releases and pad presses,
// cleared by the screens.
namespace OverlayInput {
enum : uint32_t {
    Down = 0x1,
    Up = 0x2,
    Left = 0x4,
    Right = 0x8,
    Enter = 0x10,
    Escape = 0x20,
    PadDown = 0x40,
    PadUp = 0x80,
    PadLeft = 0x100,
    PadRight = 0x200,
    PadStart = 0x400,
    PadB = 0x800,
    PadA = 0x1000,
    PadRightTrigger = 0x2000,
    PadLeftTrigger = 0x4000,
};
constexpr uint32_t kConfirm = Enter | PadA;
constexpr uint32_t kBack = Escape | PadB;
constexpr uint32_t kNext = Down | PadDown;
constexpr uint32_t kPrevious = Up | PadUp;
constexpr uint32_t kLeft = Left | PadLeft;
constexpr uint32_t kRight = Right | PadRight;
}  // namespace OverlayInput

// The base of the screens: the images, number patches, words and three sound
// names its overlay file gives, the pages a screen builds from them, the
// input bits, the pulse of the selected image or word and the page slide.
// The quads are borrowed from Graphics. The overlays are built once at start
// and kept for the program's life: they are persistent and disabled, so no
// level clear kills them, and they leave the generic object pass: only the
// overlay rules of the game logic (OverlayList) update a screen.
class Overlay : public Object {
public:
    static constexpr float kFrameStep = 0.016f;

    explicit Overlay(GameEngine& engine);
    ~Overlay() override;

    // Subscribes the overlay to the bus and hides it.
    void Init() override;
    // HideAll, then BuildGroups.
    void Start() override;
    // The page slide while one runs, else the pulses.
    void Update(float dt) override;
    void Reset() override;
    void OnDestroy() override;
    // Shows or hides the object with every image, number patch and word.
    void SetVisible(bool visible) override;

    virtual void BuildGroups();
    virtual void Resize(float oldHalfWidth, float oldHalfHeight, float newHalfWidth, float newHalfHeight);
    void OnResolutionChanged();

    // Adds the quad under its texture's bare name plus the first free letter
    // ("PauseFrameA", then "PauseFrameB"); answers the name.
    std::string AddImage(UIQuad* quad);
    void RemoveImage(const UIQuad* quad);
    // Adds a patch named "Numbers" plus the first free letter, with the
    // given patch's digit quads, place, size and visibility.
    NumberPatch& AddNumberPatch(const NumberPatch& patch);
    void RemoveNumberPatch(const NumberPatch* patch);
    // Adds a word under the given word's name plus the first free letter,
    // with its quads (not its nested or linked words), then fits its bounds
    // and applies its visibility.
    Word& AddWord(const Word& word);
    void RemoveWord(const Word* word);

    // The page of that name, made empty when missing.
    Word& GetPage(const std::string& name);
    // The element of that name, or null with one console line (once per name).
    Word* FindPage(const std::string& name);
    UIQuad* FindImage(const std::string& name);
    Word* FindWord(const std::string& name);
    NumberPatch* FindNumberPatch(const std::string& name);

    void HideAll();
    void UnHideAll();
    void SetAlpha(float alpha);
    // Plays the sound of that name without fade; an empty name plays nothing.
    void PlaySound(const std::string& name);

    // Key releases and pad presses into input bits; a resolution change
    // re-places the elements.
    void HandleInput(Message& message);
    void SelectImage(UIQuad* image);
    void SelectWord(Word* word);
    void PressImage(UIQuad* image);
    // Starts a page transition: the leaving page moves out, the arriving
    // page enters from one side to targetX and then wobbles until it settles.
    void SlideToPage(Word* leaving, Word* arriving, bool fromRight, float targetX, float targetY);
    void UpdateSlide();
    // Spends the frame's input bits: a move pressed while a page slides
    // waits for the page to arrive, so the press is never lost.
    void SpendInput();
    // Asks the game logic to unpause without any other pause effect.
    void UnpauseQuietly();

    // Kept in name order, which is also the order the file lists them in.
    std::map<std::string, UIQuad*> m_images{};
    // Lists, so that the pointers the screens keep stay valid as they grow.
    std::list<NumberPatch> m_numberPatches{};
    std::list<Word> m_words{};
    // Pages are never erased, only emptied, so a slide of another screen that
    // holds one of them never holds a dangling page.
    std::map<std::string, Word> m_pages{};
    std::string m_buttonTransition{};
    std::string m_buttonPress{};
    std::string m_start{};

    bool m_active = true;
    bool m_slideRunning = false;
    bool m_squishPhase = false;
    bool m_slideFromRight = false;
    bool m_optionFlags[3] = {false, false, false};
    uint32_t m_inputBits = 0;
    int32_t m_menuChoice = 0;
    int32_t m_savedChoice = 0;

    UIQuad* m_selectedImage = nullptr;
    Word* m_selectedWord = nullptr;
    UIQuad* m_pressedImage = nullptr;
    float m_selectionRest[2] = {0.0f, 0.0f};
    float m_pressRest[2] = {0.0f, 0.0f};
    float m_squishRest[2] = {0.0f, 0.0f};
    float m_arrivalCentre[2] = {0.0f, 0.0f};
    float m_imagePulseScale = 1.0f;
    float m_pressPulseScale = 1.0f;
    float m_pulsePhase = 0.0f;
    float m_pressPhase = 0.0f;
    float m_pulseAmplitude = 13.0f;
    float m_pulseFrequency = 7.0f;
    float m_squishAmplitude = 151.5f;
    float m_squishFrequency = 11.1f;
    float m_squishDamping = 7.582f;
    float m_transitionSpeed = 100.0f;
    float m_slideStep = 0.0f;
    float m_slideTravelled = 0.0f;
    float m_transitionDistance = 200.0f;
    float m_transitionDamping = 0.944f;
    float m_slideLength = 0.0f;
    float m_slideTargetX = 0.0f;
    Word* m_leavingPage = nullptr;
    Word* m_arrivingPage = nullptr;

protected:
    // Shortcuts of the screens: the element of that name shown, hidden or
    // faded; a missing name does nothing (FindImage reports it once).
    void ShowImage(const std::string& name, bool visible = true);
    void SetImageAlpha(const std::string& name, float alpha);
    void ShowPage(const std::string& name, bool visible = true);
    void ShowWord(const std::string& name, bool visible = true);
    // Empties every page; pages keep their place.
    void ClearPages();
    // One console line naming the overlay and what is missing, once per text.
    void ReportOnce(const std::string& what);
    void PulseSelection(float dt);
    void EndSelection();

private:
    void EndSlideAt(Word* arriving);
    std::set<std::string> m_reported;
};
