#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "editor/Tool.h"
#include "objects/ObjectType.h"

class NumberPatch;
class Overlay;
class Word;
struct Texture;
struct UIQuad;

// The base of the screen tools: it edits the registered overlay of its type
// (its images, number patches and Words, its sounds and animation settings)
// and writes the overlay file under the tool's short name when the editor
// saves. Every element shows its place, scale, visibility and a destroy box
// on the Parameters bar; the element bar adds UI images and Words, and a
// typed name becomes a new Word of letter images.
class OverlayTool : public Tool {
public:
    OverlayTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    // A registered screen of the tool's type is borrowed, never made.
    void CreateObject() override;
    // The screen has no place in the level: it never follows the cursor and
    // a click in the scene does not end its editing.
    void Void() override {}
    void FixObject() override {}
    void Stop() override;
    void ApplyValues() override;
    void SaveData() override;
    void Select(Object* object) override;
    bool PlacingUpdate() override;
    void InitNewObject() override;
    void BuildBars() override;
    void OnAssetChosen(SoundEntry* entry) override;
    // Builds the typed name as a new Word of letter images; a name with a
    // letter that has no image is refused and the Name bar stays open.
    void ApplyName() override;
    // Adds a copy of a registered Word to the edited screen.
    virtual void ApplyWordList(Word* word);

    Overlay* EditedOverlay() const;
    TweakBar* ElementBar() const { return BarAt(m_elementBarIndex); }
    TweakBar* SfxBar() const { return BarAt(m_sfxBarIndex); }

    void AddImageOf(Texture* texture);
    void AddNewNumberPatch();
    void ChooseSound(int slot);
    void ToggleElementBar();

    // The storage of a number patch's or Word's bar variables; an edit is
    // carried into the element in the next frame.
    struct ElementRecord {
        std::string name;
        float position[3] = {0.0f, 0.0f, 0.0f};
        float size[2] = {0.0f, 0.0f};
        bool visible = true;
        bool destroy = false;
        NumberPatch* patch = nullptr;
        Word* word = nullptr;
        // The list that holds the Word (the screen's own, or a layer's lines).
        std::list<Word>* owner = nullptr;
        // Records of a credits layer's lines, which the credits tool rebuilds.
        bool layerLine = false;
    };

    float m_pulseFrequency = 0.0f;
    float m_pulseAmplitude = 0.0f;
    float m_squishFrequency = 0.0f;
    float m_squishAmplitude = 0.0f;
    float m_squishDamping = 0.0f;
    float m_transitionSpeed = 0.0f;
    float m_transitionDistance = 0.0f;
    float m_transitionDamping = 0.0f;
    bool m_elementBarHidden = false;
    bool m_choosingSound = false;
    // 0 ButtonTransition, 1 ButtonPress, 2 Start.
    int m_soundSlot = 0;

    struct TextureButton {
        Texture* texture;
        OverlayTool* tool;
    };
    struct WordButton {
        std::string name;
        OverlayTool* tool;
    };

protected:
    TweakBar* BarAt(int index) const {
        return index >= 0 ? m_bars[static_cast<std::size_t>(index)].get() : nullptr;
    }
    void RebuildPatchRecords();
    void RebuildWordRecords();
    // The screen made its Words anew: the records follow the new ones (and
    // the variables are made afresh only when their number changed).
    void RefreshWordRecords();
    // The element variables of every image, patch and Word, made afresh.
    void RebuildElementVariables();
    void AddRecordVariables(ElementRecord& record);
    static ElementRecord WordRecord(Word& word, const std::string& name, std::list<Word>* owner);
    // A new UI quad showing a texture, or null with a console line.
    UIQuad* NewQuad(Texture* texture);
    void CloseSoundChoice();

    std::list<ElementRecord> m_patchRecords;
    std::list<ElementRecord> m_wordRecords;

private:
    void ReadAnimationSettings();
    void WriteAnimationSettings();
    void AddElementVariables(const std::string& element, const std::array<float*, 3>& position,
                             const std::array<float*, 2>& scale, bool* visible, bool* destroy);
    void AddWordButtons();
    // Carries the records' edits into the elements; false once an element
    // went, after which the records are rebuilt.
    bool ApplyPatchRecords();
    bool ApplyWordRecords();
    // The letter image of a character of a typed name, or null.
    Texture* LetterImage(char letter) const;

    int m_elementBarIndex = -1;
    int m_sfxBarIndex = -1;
    // Buttons hold these entries' addresses: lists, so that none moves.
    std::list<TextureButton> m_textureButtons;
    std::list<WordButton> m_wordButtons;
    // The bar names the last element build and word-button build added.
    std::vector<std::string> m_elementNames;
    std::vector<std::string> m_wordButtonNames;
};
