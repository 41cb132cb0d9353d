#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

// The include arrows between the folders of Source/: which folder's files may
// include which other folder's headers. A new arrow is a decision about the
// layering, so it is made here, in this table, and not in passing; an arrow,
// a header or a file that no include uses any longer leaves the table, so the
// table holds the layering the code has and no more.

namespace {

struct Arrow {
    Arrow(std::string fromFolder, std::string toFolder, std::vector<std::string> headers = {},
          std::vector<std::string> files = {})
        : from(std::move(fromFolder)), to(std::move(toFolder)), onlyHeaders(std::move(headers)),
          onlyFiles(std::move(files)) {}

    std::string from;
    std::string to;
    // Only these headers of the target folder, when the list is not empty.
    std::vector<std::string> onlyHeaders;
    // Only these files of the source folder, when the list is not empty; an
    // entry ending in '*' names every file whose path begins with the rest.
    std::vector<std::string> onlyFiles;
};

// The engine folder holds both the shared floor (math, the bus, the console,
// the XML helpers, checked references) and the engine that owns every
// system: only the engine's construction includes the systems it starts.
// The object factory builds every kind, so only it reaches the kinds'
// folders. The serializers read and write every kind. The platform layer
// sits under everything and reports faults through the console line alone.
const std::vector<Arrow> kAllowedArrows = {
    // A character is an object on the shared floor, with bodies, and builds
    // its tuning bar on the bar layer.
    {"characters", "engine", {}}, {"characters", "objects", {}},
    {"characters", "physics", {}}, {"characters", "platform", {}},
    // The character base wears the save file's skins and builds its bar from
    // the tuning table's keys.
    {"characters", "data", {}, {"characters/Character.cpp"}},
    // A character owns its effect items, its shield and its camera's framing,
    // and is shut into and let out of pods.
    {"characters", "logic", {}}, {"characters", "rendering", {}}, {"characters", "world", {}},
    // The registers list their files and hold what they built; the
    // serializers read and write every kind, its items and its art.
    {"data", "engine", {}},      {"data", "objects", {}},      {"data", "platform", {}},
    {"data", "characters", {}, {"data/CharacterTuningKeys.cpp", "data/Serializer*"}},
    {"data", "logic", {}, {"data/Serializer*"}},
    {"data", "physics", {}, {"data/Serializer*"}},
    {"data", "rendering", {}, {"data/ArtRegister.h", "data/Serializer*"}},
    {"data", "screens", {}, {"data/OverlayRegister.cpp", "data/Serializer*", "data/WordRegister.h"}},
    {"data", "world", {}, {"data/Serializer*"}},
    // The editor places, picks and edits every kind of object through its
    // tools and looks through the editor cameras.
    {"editor", "characters", {}}, {"editor", "engine", {}},    {"editor", "logic", {}},
    {"editor", "objects", {}},   {"editor", "physics", {}},    {"editor", "platform", {}},
    {"editor", "rendering", {}},
    // The object tools edit the world kinds and the screens they place
    // through their own operations, and list the asset registers' entries
    // (art, collections, overlays, words, records) in their panels.
    {"editor", "world", {}},     {"editor", "screens", {}},
    {"editor", "data", {}, {"editor/ModelTool.cpp", "editor/tools/BasisTool.cpp", "editor/tools/OverlayTool.cpp"}},
    // The engine's construction owns and starts every system.
    {"engine", "data", {}, {"engine/GameEngine*"}},
    {"engine", "editor", {}, {"engine/GameEngine*"}},
    {"engine", "logic", {}, {"engine/GameEngine*"}},
    {"engine", "objects", {}, {"engine/GameEngine*"}},
    {"engine", "physics", {}, {"engine/GameEngine*"}},
    {"engine", "rendering", {}, {"engine/GameEngine*"}},
    {"engine", "platform", {}},
    // The game logic lists the objects, characters and world pieces in play,
    // moves their bodies and draws its effects.
    {"logic", "characters", {}}, {"logic", "engine", {}},      {"logic", "objects", {}},
    {"logic", "physics", {}},    {"logic", "rendering", {}},   {"logic", "world", {}},
    // The state manager scans the level folder, has the serializer parse a
    // level file before it switches, and writes the level files.
    {"logic", "data", {}, {"logic/GameStateManager.cpp"}},
    {"logic", "platform", {}, {"logic/GameStateManager.cpp"}},
    // The game logic decides which screens update each frame.
    {"logic", "screens", {}, {"logic/GameLogic*"}},
    // An interactable asks for the character in play and owns its logic
    // items; a land basis keeps its outline land.
    {"objects", "characters", {}, {"objects/Interactable.cpp", "objects/ObjectFactory.cpp"}},
    {"objects", "engine", {}},  {"objects", "physics", {}},
    // A shape collection moves its shapes along its interactable's mover.
    {"objects", "logic", {}, {"objects/Interactable.cpp", "objects/ShapeCollection.cpp"}},
    // A model owns its renderable; a land basis textures its members' terrain.
    {"objects", "rendering", {}, {"objects/LandBasis.cpp", "objects/Model.cpp"}},
    {"objects", "screens", {}, {"objects/ObjectFactory.cpp"}},
    {"objects", "world", {}, {"objects/Basis.cpp", "objects/ObjectFactory.cpp"}},
    // Bodies are objects; they draw their debug shapes through the
    // primitives the engine's construction hands down, not the renderer.
    {"physics", "engine", {}},   {"physics", "objects", {}},
    {"platform", "engine", {"engine/Console.h"}},
    // Renderables belong to objects and load their files through the platform.
    {"rendering", "engine", {}},  {"rendering", "objects", {}},
    {"rendering", "platform", {}},
    // A screen is an object on the shared floor drawn with UI quads.
    {"screens", "engine", {}},   {"screens", "objects", {}},   {"screens", "rendering", {}},
    // Screens read the level records, the save file and the medals.
    {"screens", "data", {}},     {"screens", "logic", {}},
    // The pause menu frames the character in play and the shop poses the
    // characters in their skins.
    {"screens", "characters", {}, {"screens/PauseMenu.cpp", "screens/Shop.cpp"}},
    // The level splash looks for its picture's file and the shop scans its
    // skin folders.
    {"screens", "platform", {}, {"screens/LevelSplash.cpp", "screens/Shop.cpp"}},
    // The loading screen holds the checkpoint pod's door, the title follows
    // the exit pod's next level and the win screen's outro looks at it.
    {"screens", "world", {}, {"screens/LoadingScreen.cpp", "screens/MainMenu.cpp", "screens/WinScreen.cpp"}},
    // A world object that acts on the player asks which bodies are the
    // current character's (the frog's tongue among them).
    {"world", "characters", {}},
    {"world", "engine", {}},     {"world", "logic", {}},       {"world", "objects", {}},
    {"world", "physics", {}},    {"world", "rendering", {}},
    // Pods write the save file as the player leaves a level and show the
    // level splash.
    {"world", "data", {}, {"world/ZepaPod.cpp"}},
    {"world", "screens", {}, {"world/ZepaPod.cpp"}},
};

struct Include {
    std::string file;    // relative to Source/
    std::string header;  // as included, "folder/Name.h"
};

// Every quoted include of a Source/ folder's header in a file of another
// folder.
std::vector<Include> CrossFolderIncludes(const std::filesystem::path& root) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([a-z]+)/([^"]+)\")");
    std::vector<Include> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
        const std::size_t slash = relative.find('/');
        if (slash == std::string::npos) continue;  // main.cpp stands above every folder
        const std::string folder = relative.substr(0, slash);
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, match, kInclude)) continue;
            if (match[1] == folder || !std::filesystem::is_directory(root / match[1].str())) continue;
            found.push_back({relative, match[1].str() + "/" + match[2].str()});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Include& a, const Include& b) { return a.file + a.header < b.file + b.header; });
    return found;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find('/')); }

bool FileMatches(const std::string& entry, const std::string& file) {
    if (!entry.empty() && entry.back() == '*') return file.starts_with(entry.substr(0, entry.size() - 1));
    return file == entry;
}

bool FileAllowed(const Arrow& arrow, const std::string& file) {
    return arrow.onlyFiles.empty() || std::any_of(arrow.onlyFiles.begin(), arrow.onlyFiles.end(),
                                                  [&](const std::string& entry) { return FileMatches(entry, file); });
}

bool HeaderAllowed(const Arrow& arrow, const std::string& header) {
    return arrow.onlyHeaders.empty() ||
           std::find(arrow.onlyHeaders.begin(), arrow.onlyHeaders.end(), header) != arrow.onlyHeaders.end();
}

bool OnArrow(const Include& include, const Arrow& arrow) {
    return FolderOf(include.file) == arrow.from && FolderOf(include.header) == arrow.to;
}

// The includes that no arrow of the table allows, one text a fault.
std::vector<std::string> Disallowed(const std::vector<Include>& includes, const std::vector<Arrow>& allowed) {
    std::vector<std::string> faults;
    for (const Include& include : includes) {
        const auto arrow = std::find_if(allowed.begin(), allowed.end(),
                                        [&](const Arrow& a) { return OnArrow(include, a); });
        const bool ok = arrow != allowed.end() && HeaderAllowed(*arrow, include.header) &&
                        FileAllowed(*arrow, include.file);
        if (!ok) {
            faults.push_back(include.file + " includes " + include.header + ": " + FolderOf(include.file) + " -> " +
                             FolderOf(include.header));
        }
    }
    return faults;
}

// The arrows, header entries and file entries of the table that no allowed
// include uses any longer, one text each.
std::vector<std::string> Unused(const std::vector<Include>& includes, const std::vector<Arrow>& allowed) {
    std::vector<std::string> faults;
    for (const Arrow& arrow : allowed) {
        const std::string name = arrow.from + " -> " + arrow.to;
        std::vector<const Include*> used;
        for (const Include& include : includes) {
            if (OnArrow(include, arrow) && HeaderAllowed(arrow, include.header) && FileAllowed(arrow, include.file)) {
                used.push_back(&include);
            }
        }
        if (used.empty()) {
            faults.push_back(name + ": no include uses it");
            continue;
        }
        for (const std::string& header : arrow.onlyHeaders) {
            if (std::none_of(used.begin(), used.end(), [&](const Include* i) { return i->header == header; })) {
                faults.push_back(name + ": no include of " + header);
            }
        }
        for (const std::string& entry : arrow.onlyFiles) {
            if (std::none_of(used.begin(), used.end(), [&](const Include* i) { return FileMatches(entry, i->file); })) {
                faults.push_back(name + ": " + entry + " uses it no longer");
            }
        }
    }
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

const std::filesystem::path kSourceRoot = std::filesystem::path(ZEPALUNE_SOURCE_DIR) / "Source";

}  // namespace

TEST(Layering, EveryIncludeArrowBetweenFoldersIsInTheTable) {
    const std::vector<Include> includes = CrossFolderIncludes(kSourceRoot);
    ASSERT_GT(includes.size(), 100u);
    EXPECT_EQ(Joined(Disallowed(includes, kAllowedArrows)), "");
}

TEST(Layering, EveryArrowHeaderAndFileOfTheTableIsStillUsed) {
    EXPECT_EQ(Joined(Unused(CrossFolderIncludes(kSourceRoot), kAllowedArrows)), "");
}

TEST(Layering, ANewArrowOrAHeaderOrFileOutsideItsListFails) {
    const struct {
        Include include;
        bool allowed;
    } rows[] = {
        {{"physics/Physics.cpp", "engine/MessageBus.h"}, true},
        {{"rendering/Graphics.cpp", "world/Light.h"}, false},
        {{"platform/Paths.cpp", "engine/Console.h"}, true},
        {{"platform/Paths.cpp", "engine/GameEngine.h"}, false},
        {{"rendering/Graphics.cpp", "editor/Tool.h"}, false},
        {{"physics/CurveShape.cpp", "rendering/Graphics.h"}, false},
        {{"screens/WinScreen.cpp", "world/ZepaPod.h"}, true},
        {{"screens/Hud.cpp", "world/ZepaPod.h"}, false},
        {{"screens/Hud.h", "rendering/UIQuad.h"}, true},
        {{"objects/ObjectFactory.cpp", "characters/Frog.h"}, true},
        {{"objects/Trigger.cpp", "characters/Frog.h"}, false},
        {{"engine/GameEngine.h", "logic/GameLogic.h"}, true},
        {{"engine/Audio.cpp", "logic/GameLogic.h"}, false},
        {{"data/SerializerLevel.cpp", "world/ZepaPod.h"}, true},
        {{"data/SaveFile.cpp", "world/ZepaPod.h"}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.include.file + " " + row.include.header);
        EXPECT_EQ(Disallowed({row.include}, kAllowedArrows).empty(), row.allowed);
    }
}

TEST(Layering, AStaleArrowHeaderOrFileEntryFails) {
    const std::vector<Arrow> table = {
        {"physics", "engine", {}},
        {"world", "data", {}},
        {"platform", "engine", {"engine/Console.h", "engine/GameEngine.h"}},
        {"objects", "screens", {}, {"objects/ObjectFactory.cpp", "objects/Trigger.cpp"}},
        {"data", "world", {}, {"data/Serializer*", "data/Register*"}},
    };
    const std::vector<Include> includes = {
        {"physics/Physics.cpp", "engine/MessageBus.h"},
        {"platform/Paths.cpp", "engine/Console.h"},
        {"objects/ObjectFactory.cpp", "screens/Hud.h"},
        {"data/SerializerLevel.cpp", "world/ZepaPod.h"},
        // Outside its arrow's file list: it uses no entry.
        {"data/SaveFile.cpp", "world/ZepaPod.h"},
    };
    EXPECT_EQ(Joined(Unused(includes, table)),
              "world -> data: no include uses it\n"
              "platform -> engine: no include of engine/GameEngine.h\n"
              "objects -> screens: objects/Trigger.cpp uses it no longer\n"
              "data -> world: data/Register* uses it no longer\n");
}
