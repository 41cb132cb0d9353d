#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "data/LevelTestSupport.h"
#include "data/SaveFile.h"
#include "editor/LevelEditor.h"
#include "editor/RigidBodyTool.h"
#include "editor/ToolBox.h"
#include "engine/PlayTestSupport.h"
#include "physics/RigidBody.h"
#include "platform/BarLayer.h"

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
        CopyShippedShapeFiles(scratch);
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
    // Into the level and two seconds of play, the character out of its pod.
    void Enter(const char* level) {
        Go(level);
        ASSERT_TRUE(RunUntil([&] { return LevelName() == level; }, 60)) << level;
        Frames(120);
    }
    // The first live object of each kind the test takes, of the kinds not
    // yet in the set, which gains them; held so that one that dies reads null.
    template <class Takes>
    std::vector<ObjectPtr<Object>> OneOfEachKind(std::set<int32_t>& kinds, Takes takes) {
        auto all = MakeMessage<MsgGetAllObjects>();
        engine.Bus().Broadcast(all);
        std::vector<ObjectPtr<Object>> found;
        for (int32_t i = 0; i < all.count; ++i) {
            Object* object = all.objects[i];
            if (object->IsDead() || !takes(object)) continue;
            if (kinds.insert(object->GetType()).second) found.push_back(object);
        }
        return found;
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

// Every shipped level in turn, each saved twice with nothing edited: the
// level file, the object-kind globals, the tuning files, the small files and
// the save file keep every value, and the sounds file keeps its entries (it
// gains the sounds that loaded). One engine start for them all: each level
// reads the files the last one's saves wrote, so drift would show in the next.
TEST_F(NoEditSave, EveryShippedLevelKeepsEveryFileItsSaveWrites) {
    // The save file as the game writes it when a pod is entered or a skin
    // bought, read at start.
    const std::string saved =
        "<SaveFile FirstPlayThrough=\"1\" LevelPod=\"Meadow\" Diamonds=\"3\">\n"
        "    <OwnedSkins>\n        <Skin Name=\"FrogGold\" />\n    </OwnedSkins>\n"
        "    <CurrentSkins>\n"
        "        <PelicanSkin GlowSkin=\"\" DiffuseSkin=\"\" />\n"
        "        <FrogSkin GlowSkin=\"FrogGoldGlow\" DiffuseSkin=\"FrogGold\" />\n"
        "        <SnakeSkin GlowSkin=\"\" DiffuseSkin=\"\" />\n"
        "    </CurrentSkins>\n"
        "    <Medals>\n        <Medal Type=\"0\" Level=\"Meadow\" />\n"
        "        <Medal Type=\"3\" Level=\"Meadow\" />\n    </Medals>\n"
        "</SaveFile>\n";
    scratch.Write("Data/SaveFile.xml", saved);
    auto read = MakeMessage<MsgReadSaveFile>();
    read.saveFile = &engine.GetSaveFile();
    engine.Bus().Broadcast(read);

    for (const char* level : {"Menu", "Overworld", "Meadow", "Sky", "Coil", "Hollow", "Shop"}) {
        SCOPED_TRACE(level);
        const std::string file = std::string("Assets/Levels/") + level + ".xml";
        ASSERT_NO_FATAL_FAILURE(Enter(level));
        std::filesystem::remove(scratch.Path(file));
        SaveWithNoEdit(2);
        ASSERT_TRUE(scratch.Exists(file)) << "the save wrote the level";
        EXPECT_EQ(ParsedDifference(Shipped(file), scratch.Read(file)), "");
        for (const char* data : {"Data/GameObjectGlobals.xml", "Data/Frog.xml", "Data/Pelican.xml",
                                 "Data/Snake.xml", "Data/StartLevelId.xml", "Data/LevelPodCamera.xml"}) {
            EXPECT_EQ(ParsedDifference(Shipped(data), scratch.Read(data)), "") << data;
        }
        EXPECT_EQ(ParsedDifference(Shipped("Data/Sounds.xml"), scratch.Read("Data/Sounds.xml"), true), "");
        for (int i = 0; i < 2; ++i) {
            auto write = MakeMessage<MsgWriteSaveFile>();
            engine.Bus().Broadcast(write);
            EXPECT_EQ(ParsedDifference(saved, scratch.Read("Data/SaveFile.xml")), "");
        }
    }
}

// A designer who opens a body's collision editing on a shipped prop and
// saves without moving a shape: the level and every shape file keep their
// values, while editing and after it ends.
TEST_F(NoEditSave, CollisionEditingWithNoEditKeepsTheLevelAndEveryShapeFile) {
    ASSERT_NO_FATAL_FAILURE(Enter("Meadow"));
    Press(SDLK_BACKQUOTE);
    ASSERT_TRUE(engine.EditMode());
    ToolBox& box = engine.GetLevelEditor().GetToolBox();

    // One shipped body of each kind drawn by a mesh with a shape file, one
    // at a time (the frog among them).
    std::set<int32_t> kinds;
    const std::vector<ObjectPtr<Object>> bodies = OneOfEachKind(kinds, [&](Object* object) {
        auto* body = dynamic_cast<RigidBody*>(object);
        return body != nullptr && !body->m_shapes.empty() && body->GetMeshRenderable() != nullptr &&
               dynamic_cast<RigidBodyTool*>(box.ToolFor(body)) != nullptr;
    });
    ASSERT_FALSE(bodies.empty());

    std::vector<std::string> shapeFiles;
    const std::string source = ZEPALUNE_SOURCE_DIR;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source + "/Assets")) {
        if (entry.path().filename() == "Shape.xml")
            shapeFiles.push_back(std::filesystem::relative(entry.path(), source).string());
    }
    const std::string level = "Assets/Levels/Meadow.xml";
    auto expectUnchanged = [&](const std::string& when) {
        EXPECT_EQ(ParsedDifference(Shipped(level), scratch.Read(level)), "") << when;
        for (const std::string& file : shapeFiles) {
            EXPECT_EQ(ParsedDifference(Shipped(file), scratch.Read(file)), "") << when << ": " << file;
        }
    };

    int edited = 0;
    for (const ObjectPtr<Object>& held : bodies) {
        auto* body = dynamic_cast<RigidBody*>(held.Get());
        if (body == nullptr) continue;
        auto* tool = dynamic_cast<RigidBodyTool*>(box.ToolFor(body));
        box.SelectObject(body, tool, false);
        Frames(2);
        if (tool->Bars().size() < 3 || !bars::PressButton(tool->Bars()[2]->GetBar(), "EditShape")) continue;
        ++edited;
        Frames(2);
        // Facing the other way and back turns the facing alone.
        const Vector4 up = body->m_up;
        const float facing = body->m_direction.z;
        ASSERT_TRUE(bars::PressButton(tool->Bars()[2]->GetBar(), "SwitchDirection"));
        EXPECT_EQ(body->m_direction.z, facing > 0.0f ? -1.0f : 1.0f);
        EXPECT_EQ(body->m_up.x, up.x);
        EXPECT_EQ(body->m_up.y, up.y);
        body->m_direction.z = facing;
        Press(SDLK_q);
        Frames(2);
        expectUnchanged("while editing " + std::to_string(body->GetType()));
        tool->Stop();
        Frames(2);
        Press(SDLK_q);
        Frames(2);
        expectUnchanged("after editing " + std::to_string(body->GetType()));
        if (HasFailure()) break;
    }
    EXPECT_GT(edited, 0);
}

// A designer who selects an object of each kind with its tool and saves
// without changing anything: the level keeps its values. Each kind is
// looked at once, in the first shipped level that holds it.
TEST_F(NoEditSave, SelectingEachKindWithItsToolAndSavingKeepsTheLevel) {
    std::set<int32_t> kinds;
    for (const char* name : {"Meadow", "Hollow", "Coil", "Sky", "Overworld", "Shop", "Menu"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(Enter(name));
        Press(SDLK_BACKQUOTE);
        ASSERT_TRUE(engine.EditMode());
        ToolBox& box = engine.GetLevelEditor().GetToolBox();
        const std::vector<ObjectPtr<Object>> objects =
            OneOfEachKind(kinds, [&](Object* object) { return box.ToolFor(object) != nullptr; });
        const std::string level = std::string("Assets/Levels/") + name + ".xml";
        for (const ObjectPtr<Object>& held : objects) {
            Object* object = held.Get();
            if (object == nullptr) continue;
            box.SelectObject(object, box.ToolFor(object), false);
            Frames(3);
            Press(SDLK_q);
            Frames(2);
            EXPECT_EQ(ParsedDifference(Shipped(level), scratch.Read(level)), "") << "selected " << object->GetType();
            box.StopCurrentTool();
            Frames(2);
            Press(SDLK_q);
            Frames(2);
            EXPECT_EQ(ParsedDifference(Shipped(level), scratch.Read(level)), "") << "after " << object->GetType();
            if (HasFailure()) return;
        }
        Press(SDLK_BACKQUOTE);
    }
    EXPECT_GT(kinds.size(), 20u);
}

}  // namespace
