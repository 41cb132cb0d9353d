/*
 * Registers are filled from folders of scratch files and then questioned through the bus or
 * directly. The fixture subscribes a handler that answers requests for textures, overlays and
 * collections with made-up objects, so for those kinds the files may be empty and their names
 * alone decide the outcome; records are read from real XML. Files come first, then SetFolder, then
 * Init, because Init takes the folder as it finds it.
 */
#include <gtest/gtest.h>

#include "data/CollectionRegister.h"
#include "data/DataTestSupport.h"
#include "data/OverlayRegister.h"
#include "data/ParticleRegister.h"
#include "data/RecordRegister.h"
#include "data/UIRegister.h"
#include "objects/Record.h"
#include "screens/Overlay.h"

namespace {

struct Registers : SerializerFixture {
    // Stands in for Graphics and for the readers that are not the Serializer's
    // yet: textures, overlays and collections answer with made-up objects.
    static void Answer(void* self, Message& m) {
        // self is the pointer given to Subscribe, which is how a static function reaches the
        // fixture's members.
        auto* r = static_cast<Registers*>(self);
        switch (m.id) {
            case MsgGetTexture: {
                auto& get = As<MsgGetTexture>(m);
                r->texturePaths.push_back(get.path);
                // Each request gets its own non-null address, the first one entry 0, so textures
                // can be told apart. There is no Texture behind the pointer: it may be compared
                // but not followed. The array allows 16 requests in a test.
                get.texture = reinterpret_cast<Texture*>(&r->fakeTextures[r->texturePaths.size() - 1]);
                break;
            }
            case MsgReadOverlay: {
                auto& read = As<MsgReadOverlay>(m);
                r->overlayNames.push_back(read.fileName);
                // The name is already logged, but the message goes back unanswered, as it would
                // for a file that yields no overlay.
                if (std::string(read.fileName) == "Broken.xml") break;
                auto create = MakeMessage<MsgCreateObject>();
                create.type = std::string(read.fileName) == "Hud.xml" ? 59 : 57;
                // Sent while MsgReadOverlay is still being delivered, so the bus has to cope with
                // a broadcast inside a broadcast.
                r->engine.Bus().Broadcast(create);
                read.overlay = static_cast<Overlay*>(create.object);
                break;
            }
            case MsgReadCollection: {
                auto& read = As<MsgReadCollection>(m);
                auto create = MakeMessage<MsgCreateObject>();
                // rfind from 0 tests how the name starts: LandHill gets type 47, Rocks gets 46.
                create.type = std::string(read.name).rfind("Land", 0) == 0 ? 47 : 46;
                r->engine.Bus().Broadcast(create);
                read.collection = create.object;
                break;
            }
            default:
                break;
        }
    }
    Registers() { engine.Bus().Subscribe(this, &Registers::Answer); }
    // Runs before the base class destroys the engine, so the bus is left with no pointer to a
    // fixture that is gone.
    ~Registers() override { engine.Bus().Unsubscribe(this); }

    std::vector<std::string> texturePaths;
    std::vector<std::string> overlayNames;
    char fakeTextures[16] = {};
};

TEST_F(Registers, RecordsAreReadOnceByKeyAndFoundByName) {
    scratch.Write("Assets/Records/Jump.xml", "<Jump><RecordData/></Jump>");
    scratch.Write("Assets/Records/Jump.old", "");  // same key: the first listed keeps it
    scratch.Write("Assets/Records/Roll.xml", "<Roll/>");
    scratch.Write("Assets/Records/Dirmaker.exe", "");
    RecordRegister& records = engine.GetRecordRegister();
    records.SetFolder(scratch.Path("Assets/Records"));
    records.Init();
    // Four files give two records: the two Jump files share one key, and Dirmaker.exe is left out.
    ASSERT_EQ(records.Records().size(), 2u);

    auto find = MakeMessage<MsgFindRecord>();
    find.name = "Jump";
    engine.Bus().Broadcast(find);
    ASSERT_NE(find.record, nullptr);
    EXPECT_EQ(find.record->m_frames.size(), 1u);
    find.name = "Nothing";
    engine.Bus().Broadcast(find);
    // The message still held Jump's record, so null shows that a failed search clears the earlier
    // answer. The word register leaves it in place instead.
    EXPECT_EQ(find.record, nullptr);

    auto get = MakeMessage<MsgGetRecordRegister>();
    engine.Bus().Broadcast(get);
    EXPECT_EQ(get.records, &records);
}

TEST_F(Registers, TexturesAreOnlyPngFilesAndParticlesAreFoundByBareName) {
    // Two of the six names pass, a.png and b.png. The extension is matched by case, which drops
    // c.PNG, and a name with a further dot is dropped although it ends in .png.
    for (const char* name : {"b.png", "a.png", "notes.txt", "two.dots.png", "noextension", "c.PNG"}) {
        scratch.Write(std::string("Assets/Particles/") + name, "");
        scratch.Write(std::string("Assets/UI/") + name, "");
    }
    UIRegister& ui = engine.GetUIRegister();
    ui.SetFolder(scratch.Path("Assets/UI"));
    ui.Init();
    ASSERT_EQ(ui.Textures().size(), 2u);
    EXPECT_EQ(ui.Textures()[0].path, scratch.Path("Assets/UI/a.png"));

    ParticleRegister& particles = engine.GetParticleRegister();
    particles.SetFolder(scratch.Path("Assets/Particles"));
    particles.Init();
    auto effect = MakeMessage<MsgGetParticleEffect>();
    effect.name = "b";
    engine.Bus().Broadcast(effect);
    // The list is in name order, so a is entry 0 and b is entry 1, whichever was written first.
    EXPECT_EQ(effect.texture, particles.Textures()[1].texture);
    EXPECT_NE(effect.texture, nullptr);
    auto full = MakeMessage<MsgGetParticleEffect>();
    full.name = "b.png";
    engine.Bus().Broadcast(full);
    EXPECT_EQ(full.texture, nullptr);
}

TEST_F(Registers, OverlaysAreFoundByTypeAndUnknownTypesAnswerNull) {
    scratch.Write("Assets/Overlays/Pause.xml", "");
    scratch.Write("Assets/Overlays/Hud.xml", "");
    scratch.Write("Assets/Overlays/Broken.xml", "");
    OverlayRegister& overlays = engine.GetOverlayRegister();
    overlays.SetFolder(scratch.Path("Assets/Overlays"));
    overlays.Init();
    // All three files are asked for, in name order, but Broken.xml gets no answer and takes no
    // place in the list.
    EXPECT_EQ(overlayNames, (std::vector<std::string>{"Broken.xml", "Hud.xml", "Pause.xml"}));
    EXPECT_EQ(overlays.Overlays().size(), 2u);
    auto get = MakeMessage<MsgGetOverlay>();
    get.type = 59;
    engine.Bus().Broadcast(get);
    ASSERT_NE(get.overlay, nullptr);
    EXPECT_EQ(get.overlay->GetType(), 59);
    get.type = 88;
    engine.Bus().Broadcast(get);
    // The same message is used again, so an unknown type has to overwrite the overlay found before
    // with null.
    EXPECT_EQ(get.overlay, nullptr);
}

TEST_F(Registers, CollectionsByTypeInNameOrderReplaceTheLastResult) {
    for (const char* name : {"Rocks.xml", "LandHill.xml", "Bushes.xml", "LandCliff.xml"}) {
        scratch.Write(std::string("Assets/Collections/") + name, "");
    }
    CollectionRegister& collections = engine.GetCollectionRegister();
    collections.SetFolder(scratch.Path("Assets/Collections"));
    collections.Init();
    // Type 0 stands for every type. The result is a reference to a list that the next call fills
    // anew, so the checks on all have to come before the call for type 47.
    const auto& all = collections.GetCollections(0);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], collections.Find("Bushes"));
    EXPECT_EQ(all[1], collections.Find("LandCliff"));
    const auto& lands = collections.GetCollections(47);
    EXPECT_EQ(&lands, &all);
    EXPECT_EQ(lands.size(), 2u);
    EXPECT_EQ(collections.Find("Nothing"), nullptr);
}

// Nothing creates Assets/None, so Init meets a folder that does not exist and must return with no
// records.
TEST_F(Registers, MissingFoldersLeaveTheRegistersEmpty) {
    engine.GetRecordRegister().SetFolder(scratch.Path("Assets/None"));
    engine.GetRecordRegister().Init();
    EXPECT_TRUE(engine.GetRecordRegister().Records().empty());
}

}  // namespace
