#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

// The include arrows between the folders of Source/: which folder's files may
// include which other folder's headers. A new arrow is a decision about the
// layering, so it is made here, in this table, and not in passing.

namespace {

struct Arrow {
    std::string from;
    std::string to;
    // Only these headers of the target folder, when the list is not empty.
    std::vector<std::string> onlyHeaders;
};

// The engine folder holds both the shared floor (math, the bus, the console,
// the XML helpers, checked references) and the engine that owns every
// system, so it includes the systems it starts. The object factory builds
// every kind, so objects reaches the kinds' folders. The platform layer sits
// under everything and reports faults through the console line alone.
const std::vector<Arrow> kAllowedArrows = {
    {"characters", "data", {}},  {"characters", "engine", {}}, {"characters", "objects", {}},
    {"characters", "physics", {}}, {"characters", "platform", {}},
    // A character owns its effect items, its shield and its camera's framing,
    // and is shut into and let out of pods.
    {"characters", "logic", {}}, {"characters", "rendering", {}}, {"characters", "world", {}},
    {"data", "characters", {}},  {"data", "engine", {}},       {"data", "logic", {}},
    {"data", "objects", {}},     {"data", "physics", {}},      {"data", "platform", {}},
    {"data", "rendering", {}},   {"data", "screens", {}},      {"data", "world", {}},
    // The editor places, picks and edits every kind of object through its
    // tools and looks through the editor cameras.
    {"editor", "characters", {}}, {"editor", "engine", {}},    {"editor", "logic", {}},
    {"editor", "objects", {}},   {"editor", "physics", {}},    {"editor", "platform", {}},
    {"editor", "rendering", {}},
    // The object tools edit the world kinds and the screens they place
    // through their own operations, and list the asset registers' entries
    // (art, collections, overlays, words, records) in their panels.
    {"editor", "world", {}},     {"editor", "screens", {}},    {"editor", "data", {}},
    {"engine", "data", {}},      {"engine", "editor", {}},     {"engine", "logic", {}},
    {"engine", "objects", {}},   {"engine", "physics", {}},    {"engine", "platform", {}},
    {"engine", "rendering", {}},
    {"logic", "characters", {}}, {"logic", "data", {}},       {"logic", "engine", {}},      {"logic", "objects", {}},
    {"logic", "physics", {}},    {"logic", "platform", {}},    {"logic", "rendering", {}},
    {"logic", "world", {}},
    // The game logic decides which screens update each frame.
    {"logic", "screens", {}},
    {"objects", "characters", {}}, {"objects", "engine", {}},  {"objects", "logic", {}},
    {"objects", "physics", {}},  {"objects", "rendering", {}}, {"objects", "screens", {}},
    {"objects", "world", {}},
    {"physics", "engine", {}},   {"physics", "objects", {}},   {"physics", "rendering", {}},
    {"platform", "engine", {"engine/Console.h"}},
    {"rendering", "data", {}},   {"rendering", "engine", {}},  {"rendering", "objects", {}},
    {"rendering", "platform", {}},
    {"screens", "engine", {}},   {"screens", "objects", {}},   {"screens", "rendering", {}},
    // Screens read the level records, the save file and the medals, hold the
    // checkpoint pod's door and ask for the character in play.
    {"screens", "characters", {}}, {"screens", "data", {}},   {"screens", "logic", {}},
    {"screens", "platform", {}}, {"screens", "world", {}},
    // A world object that acts on the player asks which bodies are the
    // current character's (the frog's tongue among them).
    {"world", "characters", {}},
    {"world", "engine", {}},     {"world", "logic", {}},       {"world", "objects", {}},
    {"world", "physics", {}},    {"world", "rendering", {}},
    // Pods write the save file as the player leaves a level and show the
    // level splash.
    {"world", "data", {}},       {"world", "screens", {}},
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

// The includes that no arrow of the table allows, one text a fault.
std::vector<std::string> Disallowed(const std::vector<Include>& includes, const std::vector<Arrow>& allowed) {
    std::vector<std::string> faults;
    for (const Include& include : includes) {
        const std::string from = include.file.substr(0, include.file.find('/'));
        const std::string to = include.header.substr(0, include.header.find('/'));
        const auto arrow = std::find_if(allowed.begin(), allowed.end(),
                                        [&](const Arrow& a) { return a.from == from && a.to == to; });
        const bool ok = arrow != allowed.end() &&
                        (arrow->onlyHeaders.empty() || std::find(arrow->onlyHeaders.begin(), arrow->onlyHeaders.end(),
                                                                 include.header) != arrow->onlyHeaders.end());
        if (!ok) faults.push_back(include.file + " includes " + include.header + ": " + from + " -> " + to);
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

TEST(Layering, ANewArrowOrAHeaderOutsideItsListFails) {
    const struct {
        Include include;
        bool allowed;
    } rows[] = {
        {{"physics/Physics.cpp", "engine/MessageBus.h"}, true},
        {{"rendering/Graphics.cpp", "world/Light.h"}, false},
        {{"platform/Paths.cpp", "engine/Console.h"}, true},
        {{"platform/Paths.cpp", "engine/GameEngine.h"}, false},
        {{"rendering/Graphics.cpp", "editor/ToolBox.h"}, false},
        {{"screens/Hud.h", "rendering/UIQuad.h"}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.include.file + " " + row.include.header);
        EXPECT_EQ(Disallowed({row.include}, kAllowedArrows).empty(), row.allowed);
    }
}
