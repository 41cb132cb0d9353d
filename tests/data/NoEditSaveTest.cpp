#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <tinyxml.h>

#include "data/LevelTestSupport.h"
#include "engine/PlayTestSupport.h"

// A designer's save with nothing edited: backquote, 'q' (once or again),
// in the real game on a scratch copy of the shipped files. Every file the
// save writes must read back with the values it had.

namespace {

std::string Shipped(const std::string& relative) {
    std::ifstream in(std::string(ZEPALUNE_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two attribute texts hold one value: the same text, or the same number.
bool SameValue(const char* a, const char* b) {
    if (std::string(a) == b) return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a, &endA);
    const double y = std::strtod(b, &endB);
    return *a != '\0' && *b != '\0' && *endA == '\0' && *endB == '\0' && x == y;
}

// Where the written element differs from the original in parsed values;
// empty when it holds them all. With extras allowed the written element may
// hold children the original lacks (the sounds file gains loaded sounds).
std::string Difference(const TiXmlElement* original, const TiXmlElement* written, const std::string& path,
                       bool extrasAllowed) {
    const std::string here = path + "/" + original->Value();
    if (std::string(original->Value()) != written->Value()) return here + ": written as " + written->Value();
    int originalCount = 0;
    for (const TiXmlAttribute* a = original->FirstAttribute(); a != nullptr; a = a->Next()) {
        ++originalCount;
        const char* value = written->Attribute(a->Name());
        if (value == nullptr) return here + ": " + a->Name() + " is missing";
        if (!SameValue(a->Value(), value)) return here + ": " + a->Name() + " " + a->Value() + " became " + value;
    }
    int writtenCount = 0;
    for (const TiXmlAttribute* a = written->FirstAttribute(); a != nullptr; a = a->Next()) ++writtenCount;
    if (writtenCount != originalCount) return here + ": attributes were added";
    const TiXmlElement* w = written->FirstChildElement();
    for (const TiXmlElement* o = original->FirstChildElement(); o != nullptr; o = o->NextSiblingElement()) {
        if (extrasAllowed) {
            while (w != nullptr && std::string(w->Value()) != o->Value()) w = w->NextSiblingElement();
        }
        if (w == nullptr) return here + ": " + o->Value() + " is missing";
        std::string inner = Difference(o, w, here, extrasAllowed);
        if (!inner.empty()) return inner;
        w = w->NextSiblingElement();
    }
    if (!extrasAllowed && w != nullptr) return here + ": " + w->Value() + " was added";
    return "";
}

std::string ParsedDifference(const std::string& original, const std::string& written, bool extrasAllowed = false) {
    TiXmlDocument a;
    TiXmlDocument b;
    a.Parse(original.c_str());
    b.Parse(written.c_str());
    if (a.Error() || a.RootElement() == nullptr) return "the original does not parse";
    if (b.Error() || b.RootElement() == nullptr) return "the written file does not parse";
    return Difference(a.RootElement(), b.RootElement(), "", extrasAllowed);
}

class NoEditSave : public PlayFixture {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Assets/Directives", "Data"});
        StartOnScratch(engine, scratch, &pad);
    }
    void Press(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        SDL_PushEvent(&event);
        engine.RunFrame();
    }
    // Into the level and a few frames of play.
    void Enter(const char* level) {
        Go(level);
        ASSERT_TRUE(RunUntil([&] { return LevelName() == level; }, 60)) << level;
        Frames(30);
    }
    // Backquote, 'q' as often as asked, and backquote again.
    void SaveWithNoEdit(int presses) {
        Press(SDLK_BACKQUOTE);
        for (int i = 0; i < presses; ++i) {
            Press(SDLK_q);
            Frames(2);
        }
        Press(SDLK_BACKQUOTE);
    }
};

// The snake is in neither level: its file must keep its groups and values
// through the characters of two level loads and two saves, and the frog's and
// pelican's theirs, byte for byte (the shipped files are in the writer's
// order).
TEST_F(NoEditSave, TheTuningFilesKeepEveryValueThroughTwoSavesInALevelWithoutTheirCharacter) {
    Go("Menu");
    Frames(5);
    const char* files[] = {"Data/Snake.xml", "Data/Frog.xml", "Data/Pelican.xml"};
    ASSERT_NO_FATAL_FAILURE(Enter("Meadow"));
    // Read as the level began; written by the saves.
    for (const char* file : files) std::filesystem::remove(scratch.Path(file));
    SaveWithNoEdit(2);
    for (const char* file : files) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(scratch.Exists(file));
        const std::string written = scratch.Read(file);
        EXPECT_EQ(ParsedDifference(Shipped(file), written), "");
        EXPECT_TRUE(written == Shipped(file)) << FirstDifference(written, Shipped(file));
    }
}

}  // namespace
