#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/System.h"

struct Texture;

// The particle textures of Assets/Particles, loaded by Graphics at start and
// found by bare name (the file name without ".png").
class ParticleRegister : public System {
public:
    static constexpr const char* kFolder = "Assets/Particles";

    struct Entry {
        std::string name;  // bare name
        Texture* texture;
    };

    explicit ParticleRegister(GameEngine& engine);

    void Init() override;
    void HandleMessage(Message& message) override;

    void SetFolder(const std::string& folder) { m_folder = folder; }
    // The first listed texture of that bare name, or null.
    Texture* Find(const std::string& name) const;
    const std::vector<Entry>& Textures() const { return m_textures; }

private:
    std::string m_folder = kFolder;
    std::vector<Entry> m_textures;
    // The unknown names already reported, so each gets one console line.
    std::set<std::string> m_reported;
};
