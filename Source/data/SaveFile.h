#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Medal.h"
#include "engine/System.h"

// The player's progress in memory: skins bought and worn, medals per level,
// the diamonds, the last level pod and the first-play flag. Filled from the
// save file at start-up (the Serializer reads it); the shop, the win screen
// and game flow find it with MsgGetSaveFile and call it directly, and store it
// with MsgWriteSaveFile.
class SaveFile : public System {
public:
    // Character kinds 1 (pelican), 2 (frog) and 3 (snake) wear one skin pair each.
    static constexpr int kCharacterKinds = 3;

    struct SkinPair {
        std::string m_glow;
        std::string m_diffuse;
    };

    explicit SaveFile(GameEngine& engine);

    void Init() override;
    void HandleMessage(Message& message) override;

    void AddOwnedSkin(const std::string& name);
    bool OwnsSkin(const std::string& name) const;
    const std::vector<std::string>& OwnedSkins() const { return m_ownedSkins; }

    // Kinds outside 1 to 3 change nothing and read as empty names.
    void SetGlowSkin(int kind, const std::string& name);
    void SetDiffuseSkin(int kind, const std::string& name);
    const std::string& GlowSkin(int kind) const;
    const std::string& DiffuseSkin(int kind) const;

    void AddMedal(const std::string& level, int32_t type);
    // The first medal of that level and type, or null.
    Medal* FindMedal(const std::string& level, int32_t type);
    const std::vector<Medal>& Medals() const { return m_medals; }

    const std::string& LevelPod() const { return m_levelPod; }
    void SetLevelPod(const std::string& name) { m_levelPod = name; }
    bool FirstPlay() const { return m_firstPlay; }
    void SetFirstPlay(bool on) { m_firstPlay = on; }
    int32_t Diamonds() const { return m_diamonds; }
    void SetDiamonds(int32_t count) { m_diamonds = count; }

private:
    static bool IsCharacterKind(int kind) { return kind >= 1 && kind <= kCharacterKinds; }

    std::string m_levelPod;
    // Without a save file the game starts as a first play-through, with no
    // diamonds; a save file that loads always sets the flag.
    bool m_firstPlay = true;
    SkinPair m_currentSkins[kCharacterKinds];
    std::vector<std::string> m_ownedSkins;
    int32_t m_diamonds = 0;
    std::vector<Medal> m_medals;
};
