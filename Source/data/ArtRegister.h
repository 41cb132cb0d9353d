#pragma once

#include <map>
#include <string>

#include "engine/System.h"
#include "rendering/ArtEntry.h"

// The art of every model folder, found by name. Init walks the model folders
// under the assets root once; renderables ask for a model's files by name
// (MsgGetArt, answered with null for a name the scan did not find) and the
// editor reads the whole register (MsgGetArtRegister). Folder listings are
// sorted by name, so where two model folders share a name the same one wins
// on every machine: the first one the scan reaches.
class ArtRegister : public System {
public:
    enum Category : int {
        kWalls = 0,
        kGround = 1,
        kProps = 2,
        kEdges = 3,
        kDeathTriggers = 4,
        kSwitches = 5,
        kCharacters = 6,
        kEnemies = 7,
        kGameObjects = 8,
    };

    explicit ArtRegister(GameEngine& engine);

    void Init() override;
    void HandleMessage(Message& message) override;

    // The folder the scan starts from ("Assets" by default); for tests.
    void SetRoot(std::string root) { m_root = std::move(root); }
    // Empties the register and scans the root again.
    void Scan();

    // The entry of that name, or null.
    const ArtEntry* Find(const std::string& name) const;
    const std::map<std::string, ArtEntry>& Entries() const { return m_entries; }

private:
    void ScanModelFolders(const std::string& path, int category);
    void ScanEnvironments();
    void ScanEnvironmentFolder(const std::string& path);
    void ScanEdgeFolders(const std::string& path);
    void CollectModelFiles(const std::string& folder);
    void AddEntry();

    std::string m_root = "Assets";
    std::map<std::string, ArtEntry> m_entries;
    ArtEntry m_current;
};
