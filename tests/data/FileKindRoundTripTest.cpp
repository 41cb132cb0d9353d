/*
 * Checks for a table of file kinds that loading a file and saving it again gives the same bytes.
 * Each row has one step that builds content and writes it, and one that loads the file and writes
 * the result to the same path. The test runs the rows in order on one engine and compares the text
 * after each step. Objects that a row needs beyond a single step are kept in the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "characters/Frog.h"
#include "data/LevelTestSupport.h"
#include "data/SaveFile.h"
#include "data/ScreenTestSupport.h"
#include "engine/TweakBar.h"
#include "objects/ArtPropBasis.h"
#include "objects/Record.h"
#include "platform/BarLayer.h"
#include "rendering/UIQuad.h"
#include "screens/Hud.h"
#include "world/ArtProp.h"
#include "world/Directive.h"

namespace {

// Every file kind that keeps all it writes: a file is written, read into
// fresh objects, and those written again must give the same bytes. (The
// level-pod camera drops its position, as the pod places it, and the sounds file is
// Audio's; both have tests of their own.)
struct FileKinds : LevelFixture {
    // The tuning rows create bars, so the bar layer is started and ended together with the
    // fixture.
    FileKinds() : textures(*engine) { bars::Init(); }
    ~FileKinds() override { bars::Terminate(); }

    // Makes a quad through the bus with a fixed size of 16 by 8; only texture and position differ
    // between calls.
    UIQuad* Quad(const std::string& texture, float x, float y) {
        auto create = MakeMessage<MsgCreateUiQuad>();
        engine->Bus().Broadcast(create);
        create.quad->m_texture = textures.Get(texture);
        create.quad->m_x = x;
        create.quad->m_y = y;
        create.quad->m_width = 16;
        create.quad->m_height = 8;
        return create.quad;
    }

    FakeTextures textures;
    // Held by pointer, so the objects keep their addresses when a vector grows. The words are
    // stored by value, and a reference to one is used only within the step that added it.
    std::vector<std::unique_ptr<SaveFile>> saves;
    std::vector<std::unique_ptr<Frog>> frogs;
    std::vector<Word> words;
    // The bar keeps the addresses of speed and count, so they have to live as long as the fixture
    // and not just for one step.
    float speed = 2.5f;
    int count = 4;
    TweakBar bar;
};

struct FileKindRow {
    const char* kind;
    const char* path;
    // Builds the content and writes the file.
    std::function<void(FileKinds&)> write;
    // Reads the file into fresh objects and writes those.
    std::function<void(FileKinds&)> rewrite;
};

TEST_F(FileKinds, EachKindWritesWhatItReadsByteForByte) {
    const FileKindRow rows[] = {
        {"save file", "Data/SaveFile.xml",
         [](FileKinds& f) {
             // A loaded save file always sets the first-play flag, so it is set here.
             SaveFile& save = *f.saves.emplace_back(std::make_unique<SaveFile>(*f.engine));
             save.SetLevelPod("Jungle");
             save.SetDiamonds(12);
             save.AddOwnedSkin("Gold");
             save.SetGlowSkin(2, "FrogGlow");
             save.AddMedal("Jungle", MedalType::Perfection);
             f.serializer().SaveSaveFile(save);
         },
         [](FileKinds& f) {
             // A second, new save file: whatever the load does not restore is missing from the
             // next write and shows up as a difference.
             SaveFile& back = *f.saves.emplace_back(std::make_unique<SaveFile>(*f.engine));
             f.serializer().LoadSaveFile(back);
             f.serializer().SaveSaveFile(back);
         }},
        {"start level", "Data/StartLevelId.xml", [](FileKinds& f) { f.serializer().SaveStartLevelId("Forest"); },
         [](FileKinds& f) {
             std::string name;
             // Loading the start level does not return the name but sends it in a message, so a
             // handler has to catch it.
             f.handler = [&name](Message& m) {
                 if (m.id == MsgGoToLevelNamed) name = As<MsgGoToLevelNamed>(m).name;
             };
             f.serializer().LoadStartLevelId();
             // The handler refers to the local name, so it must be gone before this step returns.
             f.handler = nullptr;
             f.serializer().SaveStartLevelId(name);
         }},
        {"record", "Assets/Records/Hop.xml",
         [](FileKinds& f) {
             auto* record = f.CreateAs<Record>(ObjectType::Record);
             record->m_frames = {{3, 100, -100, {1, 2, 3, 0}}, {0, 0, 0, {}}};
             f.serializer().SaveRecord(*record, "Hop");
         },
         [](FileKinds& f) { f.serializer().SaveRecord(*f.serializer().LoadRecord("Hop"), "Hop"); }},
        {"directive", "Assets/Directives/Hint.xml",
         [](FileKinds& f) {
             auto* directive = f.CreateAs<Directive>(ObjectType::AnalogDirective);
             directive->m_position = Vector4(10, 20, 30, 1);
             directive->m_totalTime = 2.0f;
             f.serializer().SaveDirective(*directive, "Hint");
         },
         [](FileKinds& f) {
             // The loaders take different forms of a name: a path from the root here, "Hud.xml"
             // for the overlay, "Go.xml" for the word, and the bare name for records and
             // collections.
             f.serializer().SaveDirective(*f.serializer().LoadDirective("Assets/Directives/Hint.xml"), "Hint");
         }},
        {"tuning bar", "Data/Tuning.xml",
         [](FileKinds& f) {
             f.bar.SetBar(bars::NewBar("Tuning"), "Tuning");
             f.bar.AddFloat("Speed", &f.speed, "w");
             f.bar.AddInt("Count", &f.count, "w");
             f.bar.SetGroup("Count", "Shots");
             f.serializer().SaveTweakBar(f.bar);
         },
         [](FileKinds& f) {
             // The same bar is used again, so its variables are cleared first. The bytes can only
             // match if the load puts 2.5 and 4 back through the stored addresses.
             f.speed = 0.0f;
             f.count = 0;
             f.serializer().LoadTweakBar(f.bar);
             f.serializer().SaveTweakBar(f.bar);
         }},
        {"character tuning", "Data/Frog.xml",
         [](FileKinds& f) {
             Frog& frog = *f.frogs.emplace_back(std::make_unique<Frog>(*f.engine));
             frog.m_speed = 300.0f;
             frog.m_fallTime = 45;
             frog.m_inverseMass = 0.5f;
             frog.m_tongueAnchors = {Vector3(1, 2, 3), Vector3(4, 5, 6)};
             // No file has been read at this point, so the anchors and this flag are set by hand
             // before the bar is made. The second step sets neither and depends on the load for
             // them.
             frog.m_tuningRead = true;
             frog.CreateTuningBar();
             auto write = MakeMessage<MsgWriteCharacterTuning>();
             write.character = &frog;
             f.engine->Bus().Broadcast(write);
         },
         [](FileKinds& f) {
             f.frogs.clear();  // one bar of the name at a time
             Frog& frog = *f.frogs.emplace_back(std::make_unique<Frog>(*f.engine));
             f.serializer().LoadCharacterTuning(frog);
             // The bar is made after the load and before the save, so that it is built from the
             // loaded values and is there when they are written.
             frog.CreateTuningBar();
             f.serializer().SaveCharacterTuning(frog);
         }},
        {"overlay", "Assets/Overlays/Hud.xml",
         [](FileKinds& f) {
             auto* hud = f.CreateAs<Hud>(ObjectType::Hud);
             hud->m_time = 2.5f;
             hud->AddImage(f.Quad("Assets/UI/Ball.png", -520, 320));
             // The patch and the word below are locals, filled in completely before they are
             // handed to the overlay.
             NumberPatch patch;
             patch.m_digits = {f.Quad("Assets/UI/Digit0.png", 0, 0)};
             patch.SetPosition(-440, 320, 0.5f);
             patch.SetSize(8, 8);
             hud->AddNumberPatch(patch);
             Word word;
             word.m_name = "Time";
             word.m_quads = {f.Quad("Assets/UI/T.png", 100, 300), f.Quad("Assets/UI/Ime.png", 130, 300)};
             hud->AddWord(word);
             f.serializer().SaveOverlay(*hud, "Hud");
         },
         [](FileKinds& f) { f.serializer().SaveOverlay(*f.serializer().LoadOverlay("Hud.xml"), "Hud"); }},
        {"word", "Assets/Words/Go.xml",
         [](FileKinds& f) {
             Word& word = f.words.emplace_back();
             word.m_name = "Go";
             word.m_quads = {f.Quad("Assets/UI/G.png", -8, 0), f.Quad("Assets/UI/O.png", 8, 0)};
             // The second step saves without computing the bounds again, so anything the file
             // holds of them must survive the load.
             word.ComputeBounds(true);
             f.serializer().SaveWord(word);
         },
         [](FileKinds& f) {
             Word& back = f.words.emplace_back();
             f.serializer().LoadWord(back, "Go.xml");
             f.serializer().SaveWord(back);
         }},
        {"collection", "Assets/Collections/Rocks.xml",
         [](FileKinds& f) {
             // The editor fits a group's box around its members.
             auto* group = f.CreateAs<ArtPropBasis>(ObjectType::ArtPropBasis);
             // Two members at the same height, 20 to either side of x = 500. Each is initialised
             // and measured before the group is, because the group's box is fitted around theirs.
             for (float x : {480.0f, 520.0f}) {
                 auto* prop = f.CreateAs<ArtProp>(ObjectType::ArtProp);
                 prop->m_position = Vector4(x, 200, 0, 1);
                 prop->Init();
                 prop->ComputeBounds();
                 group->AddChild(prop);
             }
             group->Init();
             group->ComputeBounds();
             group->m_basisName = "Rocks";
             f.serializer().SaveCollection(*group, "Rocks");
         },
         [](FileKinds& f) { f.serializer().SaveCollection(*f.serializer().LoadCollection("Rocks"), "Rocks"); }},
    };
    std::filesystem::create_directories(scratch.Path("Assets/Collections"));
    for (const FileKindRow& row : rows) {
        SCOPED_TRACE(row.kind);
        testing::internal::CaptureStdout();
        row.write(*this);
        // The capture ends before the checks, because GoogleTest reports failures on stdout and
        // they would be swallowed.
        testing::internal::GetCapturedStdout();
        // A missing file reads as an empty string, so without these two checks a kind that wrote
        // nothing could pass as equal. A failure here ends the whole test, including the rows that
        // follow.
        ASSERT_TRUE(scratch.Exists(row.path));
        // The second step overwrites this path, so the first text has to be taken now.
        const std::string first = scratch.Read(row.path);
        ASSERT_FALSE(first.empty());
        testing::internal::CaptureStdout();
        row.rewrite(*this);
        testing::internal::GetCapturedStdout();
        const std::string second = scratch.Read(row.path);
        // On a mismatch the message gives the first difference and then the whole first file.
        EXPECT_EQ(second, first) << FirstDifference(second, first) << "\n" << first;
    }
}

}  // namespace
