#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "objects/ObjectType.h"
#include "screens/Overlay.h"
#include "screens/WordStrip.h"

class Character;
class SaveFile;
struct Texture;

// One skin folder: its icon, the skin texture, its price, whether it is a
// glow or a diffuse skin and the character it is for.
struct ShopSkin {
    static constexpr int32_t kGlow = 0;
    static constexpr int32_t kDiffuse = 1;

    UIQuad* m_icon = nullptr;
    Texture* m_texture = nullptr;
    // The skin texture's path as the folder walk built it.
    std::string m_path;
    int32_t m_price = 0;
    int32_t m_kind = kGlow;
    std::string m_character;

    // The texture's path, and its file name (the name the save file owns).
    std::string Path() const;
    std::string FileName() const;
};

// The skin screen of the shop level: the current character spins in front of
// the camera beside two rows of skin icons, glow skins and diffuse skins. In
// closet mode the rows hold the skins the player owns and confirming wears
// one; in shop mode they hold every skin of the character with its price,
// the selected skins are tried on, and confirming buys one. The triggers
// switch between closet and shop and cycle the three characters; B leaves.
class Shop : public Overlay {
public:
    static constexpr const char* kGlowFolder = "Assets//Skins//Glow//";
    static constexpr const char* kDiffuseFolder = "Assets//Skins//Diffuse//";

    explicit Shop(GameEngine& engine) : Overlay(engine) { m_type = ObjectType::Shop; }
    ~Shop() override;

    // Subscribes, scans both skin trees and takes the strip origins.
    void Init() override;
    // Hides everything and both strips unless a visit runs.
    void Start() override;
    void Update(float dt) override;
    void Reset() override;
    void OnDestroy() override;
    void Resize(float oldHalfWidth, float oldHalfHeight, float newHalfWidth, float newHalfHeight) override;
    void HandleMessage(Message& message) override;

    // Starts a visit: closet mode, the frog, the glow strip active.
    void Open();

    // Fills the skin list from every folder under the tree; each folder with
    // a skin image gives one skin of the kind.
    void ScanSkins(const std::string& folder, int32_t kind);
    // The strips take the skins of the character (in closet mode the owned ones).
    void FillStrips(const std::string& character);
    ShopSkin* SelectedGlowSkin();
    ShopSkin* SelectedDiffuseSkin();
    // Puts the texture on the character; an empty path or a null texture
    // leaves its texture as it is.
    void ApplyGlowSkin(Character* character, const std::string& path);
    void ApplyDiffuseSkin(Character* character, const std::string& path);
    void PoseCharacter(Character* character);
    void StartModeChange();
    void UpdateModeChange();
    void StartCharacterChange();
    void UpdateCharacterChange();
    void LayOutSnake(Character* snake);
    void SelectCurrentSkins(int32_t kind);

    bool Changing() const { return m_modeChange || m_characterChange; }
    // The kind of a character name ("Pelican" 1, "Frog" 2, "Snake" 3), else 0.
    static int32_t KindOfName(const std::string& name);

    std::vector<ShopSkin> m_skins;
    WordStrip m_glowStrip;
    WordStrip m_diffuseStrip;
    bool m_open = false;
    bool m_glowActive = true;
    bool m_closetMode = true;
    std::string m_characterName = "Frog";
    std::string m_keptDiffusePath;
    std::string m_keptGlowPath;
    uint32_t m_keptGlowIndex = 0;
    uint32_t m_keptDiffuseIndex = 0;

    // Settings from the overlay file.
    Vector4 m_characterPosition{};
    Vector4 m_characterUp{};
    Vector3 m_snakeOffset{};
    float m_characterRotationSpeed = 0.0f;
    float m_characterAngle = 0.0f;
    float m_changeYSafeZone = 0.0f;
    float m_changeXSafeZone = 0.0f;
    int32_t m_changeTime = 0;

    float m_spinAngle = 0.0f;

    // Transitions.
    bool m_modeChange = false;
    bool m_characterChange = false;
    bool m_outPhase = false;
    int32_t m_frame = 0;
    Word* m_titleWord = nullptr;
    Word* m_buttonWord = nullptr;
    Word* m_tabWord = nullptr;
    Word* m_nameWord = nullptr;
    float m_titleRest[2] = {0.0f, 0.0f};
    float m_buttonRest[2] = {0.0f, 0.0f};
    float m_tabRest[2] = {0.0f, 0.0f};
    float m_nameRest[2] = {0.0f, 0.0f};
    float m_titleStep = 0.0f;
    float m_buttonStep = 0.0f;
    float m_tabStep = 0.0f;
    float m_nameStep = 0.0f;
    float m_glowStripStep = 0.0f;
    float m_diffuseStripStep = 0.0f;
    float m_characterStep = 0.0f;
    float m_nameTravel = 50.0f;

    SaveFile* m_saveFile = nullptr;
    ObjectPtr<Character> m_character;

private:
    struct ModeWords {
        const char* title;
        const char* button;
        const char* tab;
    };
    static ModeWords WordsOf(bool closet);
    float ChangeFrames() const { return static_cast<float>(m_changeTime); }
    float StepOver(float distance) const;
    void TakeStripOrigins();
    void HideIcons();
    void ShowPrices();
    void HidePrices();
    // The strips' out steps toward the top edge (0 for an empty strip).
    void StripOutSteps();
    // Every item of both strips moved so that the first sits where the other
    // strip's first item was; an empty strip had its first item at the origin
    // carried out by the out distance.
    void PlaceStrips(const float glowFirst[2], const float diffuseFirst[2]);
    // The in steps that bring each strip's selected item onto its frame.
    void StripInSteps();
    void FirstItemAt(const WordStrip& strip, float out[2], float step) const;
    void SnapStrips();
    void ApplySelected(ShopSkin* skin);
    void Confirm();
    float FrameY(const char* frame);
    bool m_changed = false;
};
