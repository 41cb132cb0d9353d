#pragma once

#include <string>
#include <vector>

#include "engine/System.h"

struct Texture;

// The UI images of Assets/UI, loaded by Graphics at start; the overlay tools
// read the list directly.
class UIRegister : public System {
public:
    static constexpr const char* kFolder = "Assets/UI";

    struct Entry {
        std::string path;  // as the texture was asked for
        Texture* texture;
    };

    explicit UIRegister(GameEngine& engine);

    void Init() override;
    void HandleMessage(Message& message) override;

    void SetFolder(const std::string& folder) { m_folder = folder; }
    const std::vector<Entry>& Textures() const { return m_textures; }

private:
    std::string m_folder = kFolder;
    std::vector<Entry> m_textures;
};
