/*
 * Gives the data tests a throwaway folder tree and an engine whose serializer works inside it. The
 * tree is created with the test and deleted with it, and its helpers take paths relative to its
 * root.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/Serializer.h"
#include "engine/GameEngine.h"

// A scratch tree with Data/ and the Assets/ folders, removed at the end, so
// tests never touch the shipped data files.
class ScratchTree {
public:
    ScratchTree() {
        std::string pattern = std::string(ZEPALUNE_BINARY_DIR) + "/scratch-XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real folder name afterwards.
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        m_path = pattern;
        for (const char* folder : {"Data", "Assets/Records", "Assets/Words", "Assets/Overlays", "Assets/Directives",
                                   "Assets/Collections", "Assets/UI", "Assets/Particles"}) {
            std::filesystem::create_directories(m_path / folder);
        }
    }
    ~ScratchTree() {
        std::error_code error;
        // The overload with an error code does not throw on a failed removal, which matters inside
        // a destructor.
        std::filesystem::remove_all(m_path, error);
    }
    // A copy would delete the same folder a second time, possibly while the other is still in use.
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    std::string Path() const { return m_path.string(); }
    std::string Path(const std::string& relative) const { return (m_path / relative).string(); }

    // Binary mode keeps line breaks as given. The folder in the path must already exist.
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream out(m_path / relative, std::ios::binary);
        out << text;
    }
    // A file that cannot be opened gives an empty string; use Exists to tell it from an empty
    // file.
    std::string Read(const std::string& relative) const {
        std::ifstream in(m_path / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(m_path / relative); }

private:
    std::filesystem::path m_path;
};

// An engine (not started) whose Serializer works below a scratch folder.
struct SerializerFixture : ::testing::Test {
    SerializerFixture() { engine.GetSerializer().SetRootFolder(scratch.Path()); }
    Serializer& serializer() { return engine.GetSerializer(); }

    // Declared before the engine, so the folder is still there while the engine is being
    // destroyed.
    ScratchTree scratch;
    GameEngine engine;
};
