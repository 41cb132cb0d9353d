/*
 * Builds a name-to-art map by walking the folders under the root and answers lookups from it. Scan
 * runs the model folders of the characters, enemies and game objects first and the environments
 * last. The walk fills one shared working entry, m_current: the folder methods set its category,
 * name and path, CollectModelFiles adds the file paths, and AddEntry copies it into the map and
 * clears it. Because that state is shared, the order of these steps matters. Find and the message
 * handler then only read the map.
 */
#include "data/ArtRegister.h"

#include "platform/FolderScan.h"
#include "platform/Paths.h"

ArtRegister::ArtRegister(GameEngine& engine) : System(engine) {}

void ArtRegister::Init() { Scan(); }

void ArtRegister::Scan() {
    // Clearing the map destroys its entries, so a pointer that Find or MsgGetArt gave out before a
    // rescan must not be used after it.
    m_entries.clear();
    m_current = ArtEntry();
    // The order of the scans settles name clashes: a folder "Bat" under both Character and Enemies
    // keeps the character's files, because the first entry stays.
    ScanModelFolders(JoinPath(m_root, "Character"), kCharacters);
    ScanModelFolders(JoinPath(m_root, "Enemies"), kEnemies);
    ScanModelFolders(JoinPath(m_root, "GameObjects"), kGameObjects);
    ScanModelFolders(JoinPath(m_root, "GameObjects/DeathTriggers"), kDeathTriggers);
    ScanModelFolders(JoinPath(m_root, "GameObjects/Switches"), kSwitches);
    ScanEnvironments();
}

const ArtEntry* ArtRegister::Find(const std::string& name) const {
    auto found = m_entries.find(name);
    return found != m_entries.end() ? &found->second : nullptr;
}

void ArtRegister::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgGetArtRegister:
            As<MsgGetArtRegister>(message).art = this;
            break;
        case MsgGetArt: {
            // A null name is caught here, since Find would have to build a std::string from it.
            auto& m = As<MsgGetArt>(message);
            // The entries never change after the scan, so the answer stays valid.
            m.entry = m.name != nullptr ? const_cast<ArtEntry*>(Find(m.name)) : nullptr;
            break;
        }
        default:
            break;
    }
}

void ArtRegister::ScanModelFolders(const std::string& path, int category) {
    // Set once before the loop while AddEntry clears m_current after each folder, so
    // ArtEntry::Clear has to leave the category alone for the second folder to keep it.
    m_current.category = category;
    for (const FolderEntry& entry : ScanFolder(path)) {
        // Death triggers and switches are scanned as categories of their own.
        if (entry.name == "DeathTriggers" || !entry.isFolder) continue;
        m_current.folderName = entry.name;
        m_current.folderPath = JoinPath(path, entry.name);
        CollectModelFiles(m_current.folderPath);
        AddEntry();
    }
}

void ArtRegister::ScanEnvironments() {
    const std::string environments = JoinPath(m_root, "Environment");
    for (const FolderEntry& entry : ScanFolder(environments)) {
        if (!entry.isFolder) continue;
        m_current.environment = entry.name;
        const std::string path = JoinPath(environments, entry.name);
        ScanEnvironmentFolder(path);
        // The ground models lie directly in this folder, so the plain model scan fits them; it
        // runs while the environment name is still set.
        ScanModelFolders(JoinPath(path, "Ground"), kGround);
        m_current.environment.clear();
    }
}

// Walks one level of an environment. A group folder sets the category and is entered recursively;
// another folder is taken as a model of the current category. So Props/Rock becomes one entry
// "Rock" with kProps, while Edges/Metal goes to ScanEdgeFolders, as edge art lies two levels
// deeper.
void ArtRegister::ScanEnvironmentFolder(const std::string& path) {
    for (const FolderEntry& entry : ScanFolder(path)) {
        const std::string full = JoinPath(path, entry.name);
        bool group = true;
        if (entry.name == "Walls") {
            m_current.category = kWalls;
        } else if (entry.name == "Props") {
            m_current.category = kProps;
        } else if (entry.name == "Edges") {
            m_current.category = kEdges;
        } else if (entry.name == "Ground") {
            continue;  // scanned on its own after the environment
        } else {
            group = false;
        }
        if (!entry.isFolder) continue;
        if (group) {
            ScanEnvironmentFolder(full);
        } else if (m_current.category == kEdges) {
            ScanEdgeFolders(full);
        } else {
            m_current.folderPath = full;
            m_current.folderName = entry.name;
            CollectModelFiles(full);
            AddEntry();
        }
    }
}

void ArtRegister::ScanEdgeFolders(const std::string& path) {
    for (const FolderEntry& entry : ScanFolder(path)) {
        if (entry.name == "DeathTriggers" || !entry.isFolder) continue;
        // A variant set whose name holds an underscore is wall art.
        int category = entry.name.find('_') != std::string::npos ? kWalls : kEdges;
        ScanModelFolders(JoinPath(path, entry.name), category);
    }
    // The variant scans may leave kWalls behind. Without this reset the next sibling under Edges
    // would be registered as a single model and not split into its variants.
    m_current.category = kEdges;
}

// Gathers files from the folder and its subfolders into m_current. Animations add up, while a
// later mesh or texture of the same kind replaces the earlier one.
void ArtRegister::CollectModelFiles(const std::string& folder) {
    for (const FolderEntry& entry : ScanFolder(folder)) {
        const std::string full = JoinPath(folder, entry.name);
        if (entry.isFolder) CollectModelFiles(full);
        // The search starts at the second character, so a leading dot starts no extension.
        // "frog.mesh" gives "mesh", and "a.b.png" gives "b.png", which matches none of the cases
        // below.
        std::size_t dot = entry.name.size() > 1 ? entry.name.find('.', 1) : std::string::npos;
        const std::string extension = dot == std::string::npos ? "" : entry.name.substr(dot + 1);
        if (extension == "mesh") {
            m_current.mesh = full;
        } else if (extension == "anim") {
            m_current.animations.push_back(full);
        } else if (extension == "png") {
            // The texture's role comes from the folder that holds it, not from its file name:
            // "Frog/Diffuse/skin.png" is the diffuse map. A png held by another folder is ignored.
            // This needs paths joined with '/'.
            const std::string holder = folder.substr(folder.rfind('/') + 1);
            if (holder == "Diffuse") m_current.diffuse = full;
            else if (holder == "Normal") m_current.normal = full;
            else if (holder == "Specular") m_current.specular = full;
            else if (holder == "Emmisive") m_current.emissive = full;
        }
    }
}

void ArtRegister::AddEntry() {
    // A name already registered keeps its first entry.
    m_entries.emplace(m_current.folderName, m_current);
    // Runs for a dropped duplicate too, so that its animations are not carried over into the next
    // folder's entry.
    m_current.Clear();
}
