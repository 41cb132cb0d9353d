#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/Snake.h"
#include "characters/SnakePart.h"
#include "data/DataTestSupport.h"
#include "data/OverlayRegister.h"
#include "data/SaveFile.h"
#include "engine/ConsoleCapture.h"
#include "engine/EngineTestSupport.h"
#include "engine/PlayTestSupport.h"
#include "logic/GameLogic.h"
#include "logic/GameStateManager.h"
#include "objects/Model.h"
#include "rendering/Graphics.h"
#include "rendering/MeshRenderable.h"
#include "rendering/Texture.h"
#include "rendering/UIQuad.h"
#include "rendering/WindowReadBack.h"
#include "screens/ScreenTestSupport.h"
#include "screens/Shop.h"
#include "world/ZepaPod.h"

namespace {

// The real game on the shipped levels, skins and screens; what it writes
// goes to a scratch copy of the data. Frames are counted, never timed.
class ShopVisit : public PlayFixture {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Data"});
        StartOnScratch(engine, scratch, &pad);
        shop = dynamic_cast<Shop*>(engine.GetOverlayRegister().Find(ObjectType::Shop));
    }
    // A button held for one frame, then let go.
    void Press(uint16_t buttons) {
        pad.buttons = buttons;
        engine.RunFrame();
        pad.buttons = 0;
        engine.RunFrame();
    }
    void Stick(int16_t y) {
        pad.leftStickY = y;
        engine.RunFrame();
        pad.leftStickY = 0;
        engine.RunFrame();
    }
    // The trigger's press frame; answers the frames the change then takes.
    int Trigger(bool left) {
        (left ? pad.leftTrigger : pad.rightTrigger) = 255;
        engine.RunFrame();
        (left ? pad.leftTrigger : pad.rightTrigger) = 0;
        int frames = 0;
        while (shop->Changing() && frames < 1000) {
            engine.RunFrame();
            ++frames;
        }
        return frames;
    }
    SaveFile* Save() {
        auto save = MakeMessage<MsgGetSaveFile>();
        engine.Bus().Broadcast(save);
        return save.saveFile;
    }
    std::string GlowWorn() {
        MeshRenderable* mesh = Player() != nullptr ? Player()->GetMeshRenderable() : nullptr;
        return mesh != nullptr && mesh->m_emissive != nullptr ? mesh->m_emissive->m_path : std::string();
    }
    const ShopSkin* Skin(const std::string& key) const {
        for (const ShopSkin& skin : shop->m_skins) {
            if (skin.FileName() == "B" + key + ".png") return &skin;
        }
        return nullptr;
    }
    // The digit a price patch shows, or -1.
    int Shown(const char* patch) {
        NumberPatch* numbers = shop->FindNumberPatch(patch);
        if (numbers == nullptr) return -1;
        for (std::size_t digit = 0; digit < numbers->m_digits.size(); ++digit) {
            if (numbers->m_digits[digit]->m_visible) return static_cast<int>(digit);
        }
        return -1;
    }
    // The frame as a picture in the build folder, for a person to look at.
    void SaveFrame(const std::string& name) {
        SaveWindowFrame(engine, std::string(ZEPALUNE_BINARY_DIR) + "/Shop-" + name + ".png");
    }
    bool WordShown(const char* name) {
        const Word* word = shop->FindWord(name);
        return word != nullptr && word->m_visible;
    }

    Shop* shop = nullptr;
};

TEST_F(ShopVisit, TheShopPodOpensTheClosetAndTheShopWhereSkinsAreTriedOnBoughtAndKept) {
    ASSERT_NE(shop, nullptr) << "Assets/Overlays/Shop.xml is read at start";
    ASSERT_EQ(shop->m_skins.size(), 18u) << "three glow and three diffuse skins for each character";
    const int changeFrames = 2 * shop->m_changeTime;
    ASSERT_GT(shop->m_changeTime, 0);

    // Into the overworld's shop pod: the loading screen brings the player into
    // the shop level in shop mode, and the shop opens in the closet.
    auto go = MakeMessage<MsgGoToLevelNamed>();
    go.name = "Overworld";
    engine.Bus().Broadcast(go);
    engine.RunFrame();
    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }));
    ZepaPod* shopPod = nullptr;
    for (ZepaPod* pod : LiveObjectsOf<ZepaPod>(engine)) {
        if (pod->m_shopPod) shopPod = pod;
    }
    ASSERT_NE(shopPod, nullptr);
    Player()->SetPosition(shopPod->m_position.x - 60.0f, shopPod->m_position.y, -200.0f, Player()->m_position.w);
    ASSERT_TRUE(RunUntil([&] { return LevelName() == "Shop" && shop->m_open; }, 900));
    auto mode = MakeMessage<MsgIsShopMode>();
    engine.Bus().Broadcast(mode);
    EXPECT_EQ(mode.value, 1);
    EXPECT_TRUE(shop->m_closetMode);
    EXPECT_EQ(shop->m_characterName, "Frog");
    EXPECT_TRUE(WordShown("closetA") && WordShown("applyA") && WordShown("shopB") && WordShown("frogA"));
    EXPECT_FALSE(WordShown("shopA") || WordShown("purchaseA") || WordShown("pelicanA"));
    // A newcomer owns only the free skins.
    ASSERT_EQ(shop->m_glowStrip.m_quads.size(), 1u);
    ASSERT_EQ(shop->m_diffuseStrip.m_quads.size(), 1u);
    EXPECT_EQ(shop->SelectedGlowSkin(), Skin("FrogGlow0Plain"));
    EXPECT_TRUE(shop->m_glowStrip.m_quads[0]->m_visible);
    Frames(3);
    SaveFrame("Closet");
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->GetType(), ObjectType::Frog);
    EXPECT_EQ(Player()->m_velocity.LengthSquared(), 0.0f) << "the shop holds the character still";

    // The closet wears a skin and keeps it in the save file, but owns nothing new.
    ReleaseKey(SDLK_RETURN);
    Frames(2);
    ASSERT_NE(Save(), nullptr);
    EXPECT_EQ(Save()->GlowSkin(ObjectType::Frog), Skin("FrogGlow0Plain")->m_path);
    EXPECT_TRUE(Save()->OwnedSkins().empty());
    EXPECT_NE(scratch.Read("Data/SaveFile.xml").find("FrogGlow0Plain"), std::string::npos);

    // To the shop: the change takes twice its change time, and input waits.
    pad.leftTrigger = 255;
    engine.RunFrame();
    pad.leftTrigger = 0;
    ASSERT_TRUE(shop->m_modeChange);
    pad.leftStickY = -30000;
    engine.RunFrame();
    pad.leftStickY = 0;
    int frames = 1;
    while (shop->Changing() && frames < 1000) {
        engine.RunFrame();
        ++frames;
    }
    EXPECT_EQ(frames, changeFrames);
    EXPECT_FALSE(shop->m_closetMode);
    EXPECT_TRUE(WordShown("shopA") && WordShown("purchaseA") && WordShown("closetB"));
    EXPECT_FALSE(WordShown("closetA") || WordShown("applyA") || WordShown("shopB"));
    ASSERT_EQ(shop->m_glowStrip.m_quads.size(), 3u);
    EXPECT_EQ(shop->m_glowStrip.m_selected, 0u) << "a press during the change is not read";
    const UIQuad* frame = shop->FindImage("SelectionFrameA");
    EXPECT_FLOAT_EQ(shop->m_glowStrip.SelectedItem()->m_y, frame->m_y) << "the row comes back to its frame";
    EXPECT_EQ(Shown("NumbersC"), 0);
    EXPECT_EQ(Shown("NumbersD"), 0) << "the free skin costs 00";

    // Down the glow row: the skin is tried on and its price shows.
    Stick(-30000);
    ASSERT_TRUE(RunUntil([&] { return !shop->m_glowStrip.m_moving; }));
    EXPECT_EQ(shop->SelectedGlowSkin(), Skin("FrogGlow1Firefly"));
    EXPECT_EQ(Shown("NumbersC"), 0);
    EXPECT_EQ(Shown("NumbersD"), 8);
    EXPECT_EQ(GlowWorn(), Skin("FrogGlow1Firefly")->m_path);
    SaveFrame("Shop");

    // A buys it: owned, worn, kept, and free from now on.
    Press(PadButtons::kA);
    EXPECT_TRUE(Save()->OwnsSkin("BFrogGlow1Firefly.png"));
    EXPECT_EQ(Save()->GlowSkin(ObjectType::Frog), Skin("FrogGlow1Firefly")->m_path);
    EXPECT_EQ(Shown("NumbersD"), 0);
    EXPECT_NE(scratch.Read("Data/SaveFile.xml").find("BFrogGlow1Firefly.png"), std::string::npos);
    Press(PadButtons::kA);
    EXPECT_EQ(Save()->OwnedSkins().size(), 1u) << "a skin is owned once";

    // One more tried on, then back to the closet: the bought skin stays on,
    // the one only tried on comes off.
    Stick(-30000);
    ASSERT_TRUE(RunUntil([&] { return !shop->m_glowStrip.m_moving; }));
    EXPECT_EQ(GlowWorn(), Skin("FrogGlow2Spirit")->m_path);
    EXPECT_EQ(Shown("NumbersD"), 2);
    EXPECT_EQ(Shown("NumbersC"), 2);
    EXPECT_EQ(Trigger(true), changeFrames);
    EXPECT_TRUE(shop->m_closetMode);
    EXPECT_EQ(GlowWorn(), Skin("FrogGlow1Firefly")->m_path);
    EXPECT_EQ(shop->m_glowStrip.m_quads.size(), 2u) << "the free skin and the bought one";
    EXPECT_FALSE(shop->FindNumberPatch("NumbersD")->m_visible) << "the closet shows no prices";

    // Under one degree a frame the frog does not spin.
    shop->m_characterRotationSpeed = 0.5f;
    engine.RunFrame();
    const float spin = shop->m_spinAngle;
    const Vector4 facing = Player()->m_direction;
    Frames(10);
    EXPECT_EQ(shop->m_spinAngle, spin);
    EXPECT_EQ(Player()->m_direction.x, facing.x);
    EXPECT_EQ(Player()->m_direction.z, facing.z);
    shop->m_characterRotationSpeed = 2.0f;

    // The right trigger brings the next character in, with its own rows.
    EXPECT_EQ(Trigger(false), changeFrames);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->GetType(), ObjectType::Pelican);
    EXPECT_EQ(shop->m_characterName, "Pelican");
    EXPECT_TRUE(WordShown("pelicanA"));
    EXPECT_FALSE(WordShown("frogA"));
    ASSERT_EQ(shop->m_glowStrip.m_quads.size(), 1u);
    EXPECT_EQ(shop->SelectedGlowSkin(), Skin("PelicanGlow0Plain"));
    EXPECT_FALSE(Skin("FrogGlow1Firefly")->m_icon->m_visible) << "the frog's icons leave with it";
    Frames(3);
    SaveFrame("Pelican");
    EXPECT_EQ(Player()->m_velocity.LengthSquared(), 0.0f);

    // Then the snake, laid out in its curl, still, and dressed part by part.
    EXPECT_EQ(Trigger(false), changeFrames);
    auto* snake = dynamic_cast<Snake*>(Player());
    ASSERT_NE(snake, nullptr);
    EXPECT_TRUE(WordShown("snakeA"));
    Frames(2);
    for (int i = 0; i < snake->MassCount(); ++i) {
        ASSERT_NE(snake->MassAt(i), nullptr);
        EXPECT_EQ(snake->MassAt(i)->m_velocity.LengthSquared(), 0.0f) << "mass " << i;
    }
    ReleaseKey(SDLK_RETURN);
    Frames(2);
    ASSERT_FALSE(snake->m_parts.empty());
    for (const auto& part : snake->m_parts) {
        ASSERT_TRUE(part);
        ASSERT_NE(part->GetMeshRenderable(), nullptr);
        ASSERT_NE(part->GetMeshRenderable()->m_emissive, nullptr);
        EXPECT_EQ(part->GetMeshRenderable()->m_emissive->m_path, Skin("SnakeGlow0Plain")->m_path);
    }
    EXPECT_EQ(Save()->GlowSkin(ObjectType::Snake), Skin("SnakeGlow0Plain")->m_path);
    SaveFrame("Snake");

    // B leaves for the level the shop was entered from.
    Press(PadButtons::kB);
    EXPECT_FALSE(shop->m_open);
    ASSERT_TRUE(RunUntil([&] { return LevelName() == "Overworld"; }, 900));
    Frames(5);
    engine.Bus().Broadcast(mode);
    EXPECT_EQ(mode.value, 0);
    EXPECT_FALSE(shop->m_glowStrip.m_quads.empty() ? false : shop->m_glowStrip.m_quads[0]->m_visible);
    EXPECT_FALSE(WordShown("pelicanA"));
    // The level load made new characters: they wear what the save file keeps.
    const auto wornBy = [&](int32_t kind) {
        auto character = MakeMessage<MsgGetCharacter>();
        character.kind = kind;
        engine.Bus().Broadcast(character);
        std::vector<std::string> worn;
        if (character.character == nullptr) return worn;
        for (MeshRenderable* mesh : character.character->SkinnedMeshes()) {
            worn.push_back(mesh->m_emissive != nullptr ? mesh->m_emissive->m_path : std::string());
        }
        return worn;
    };
    const std::vector<std::string> frogWears = wornBy(ObjectType::Frog);
    ASSERT_EQ(frogWears.size(), 1u);
    EXPECT_EQ(frogWears.front(), Skin("FrogGlow1Firefly")->m_path) << "the bought skin outlives the level";
    const std::vector<std::string> snakeWears = wornBy(ObjectType::Snake);
    ASSERT_FALSE(snakeWears.empty());
    for (const std::string& path : snakeWears) EXPECT_EQ(path, Skin("SnakeGlow0Plain")->m_path);
}

// The skin folders as a player might leave them: each fault gives one line
// and no skin, or a skin that is never shown, and the shop goes on.
TEST(ShopSkins, BrokenSkinFoldersGiveNoSkinOrAClampedPriceAndTheScanGoesOn) {
    ScopedFatalHandler fatal;
    ScratchTree scratch;
    GameEngine engine;
    engine.Init();
    engine.SetFixedFrameDt(0.016f);
    auto* shop = dynamic_cast<Shop*>(engine.GetOverlayRegister().Find(ObjectType::Shop));
    ASSERT_NE(shop, nullptr);
    shop->m_skins.clear();
    const std::string icon = std::string(ZEPALUNE_SOURCE_DIR) + "/Assets/Skins/Glow/FrogGlow0Plain/AFrogGlow0Plain.png";
    const std::string skin = std::string(ZEPALUNE_SOURCE_DIR) + "/Assets/Skins/Glow/FrogGlow0Plain/BFrogGlow0Plain.png";
    const auto folder = [&](const std::string& path, bool withIcon, bool withSkin, const char* text) {
        const std::string name = std::filesystem::path(path).filename().string();
        const std::string at = "Skins/" + path + "/";
        std::filesystem::create_directories(scratch.Path(at));
        if (withIcon) std::filesystem::copy_file(icon, scratch.Path(at + "A" + name + ".png"));
        if (withSkin) std::filesystem::copy_file(skin, scratch.Path(at + "B" + name + ".png"));
        if (text != nullptr) scratch.Write(at + name + ".txt", text);
    };
    folder("Good", true, true, "Frog 12");
    folder("NoSkinImage", true, false, "Frog 5");
    folder("NoText", true, true, nullptr);
    folder("Dear", true, true, "Frog 150");
    folder("Negative", true, true, "Snake -4");
    folder("NoPrice", true, true, "Pelican");
    folder("Outer/Inner", true, true, "Pelican 3");

    ScopedConsoleCapture capture;
    shop->ScanSkins(scratch.Path("Skins") + "/", ShopSkin::kDiffuse);
    const auto find = [&](const std::string& name) -> const ShopSkin* {
        for (const ShopSkin& s : shop->m_skins) {
            if (s.FileName() == "B" + name + ".png") return &s;
        }
        return nullptr;
    };
    EXPECT_EQ(shop->m_skins.size(), 6u) << "every folder with a skin image, the nested one too";
    EXPECT_EQ(find("NoSkinImage"), nullptr);
    ASSERT_NE(find("Good"), nullptr);
    EXPECT_EQ(find("Good")->m_character, "Frog");
    EXPECT_EQ(find("Good")->m_price, 12);
    EXPECT_EQ(find("Good")->m_kind, ShopSkin::kDiffuse);
    ASSERT_NE(find("Good")->m_icon, nullptr);
    EXPECT_FALSE(find("Good")->m_icon->m_visible);
    ASSERT_NE(find("NoText"), nullptr);
    EXPECT_EQ(find("NoText")->m_character, "") << "a skin of no character is never listed";
    EXPECT_EQ(find("Dear")->m_price, 99);
    EXPECT_EQ(find("Negative")->m_price, 0);
    EXPECT_EQ(find("NoPrice")->m_price, 0);
    EXPECT_NE(find("Inner"), nullptr);
    EXPECT_NE(capture.Text().find("Dear.txt: the price 150 is outside 0 to 99"), std::string::npos) << capture.Text();
    EXPECT_NE(capture.Text().find("Negative.txt: the price -4 is outside 0 to 99"), std::string::npos);

    // The closet lists only owned or free skins; the shop lists all, owned at price 0.
    shop->m_closetMode = true;
    shop->FillStrips("Frog");
    EXPECT_TRUE(shop->m_diffuseStrip.m_quads.empty()) << "the frog owns neither of its two skins here";
    shop->m_closetMode = false;
    shop->FillStrips("Frog");
    EXPECT_EQ(shop->m_diffuseStrip.m_quads.size(), 2u);
    EXPECT_TRUE(find("Good")->m_icon->m_visible);
    // A row with nothing in it has nothing to select, wear or buy.
    shop->FillStrips("Nobody");
    EXPECT_EQ(shop->SelectedDiffuseSkin(), nullptr);
    EXPECT_EQ(shop->SelectedGlowSkin(), nullptr);
    EXPECT_FALSE(find("Good")->m_icon->m_visible) << "icons leave the screen with their row";
    engine.Shutdown();
}

// A save file naming a skin whose image is gone or broken, as a player's copy
// may: the character keeps the skin it wears (the white stand-in of a missing
// image worn as a glow hides the frog in a glare); a skin that loads is worn.
class SavedSkins : public MeadowPlay {};

TEST_F(SavedSkins, ASkinWhoseImageDoesNotLoadLeavesTheSkinWorn) {
    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr; }));
    Character* frog = Player();
    ASSERT_EQ(frog->GetType(), ObjectType::Frog) << "Meadow starts with the frog";
    MeshRenderable* mesh = frog->GetMeshRenderable();
    ASSERT_NE(mesh, nullptr);
    Texture* diffuse = mesh->m_diffuse;
    Texture* glow = mesh->m_emissive;
    scratch.Write("Broken.png", "not an image");
    auto save = MakeMessage<MsgGetSaveFile>();
    engine.Bus().Broadcast(save);
    ASSERT_NE(save.saveFile, nullptr);
    ScopedConsoleCapture capture;
    for (const std::string& path : {std::string("Assets/Skins/Diffuse/Gone/BGone.png"), scratch.Path("Broken.png")}) {
        save.saveFile->SetDiffuseSkin(ObjectType::Frog, path);
        save.saveFile->SetGlowSkin(ObjectType::Frog, path);
        frog->ApplySavedSkins();
        EXPECT_EQ(mesh->m_diffuse, diffuse) << path;
        EXPECT_EQ(mesh->m_emissive, glow) << path;
        EXPECT_NE(capture.Text().find(path + " refused"), std::string::npos) << capture.Text();
    }
    const std::string firefly = "Assets/Skins/Glow/FrogGlow1Firefly/BFrogGlow1Firefly.png";
    frog->SetGlowSkin(firefly.c_str());
    ASSERT_NE(mesh->m_emissive, nullptr);
    EXPECT_EQ(mesh->m_emissive->m_path, firefly);
    EXPECT_EQ(mesh->m_diffuse, diffuse);
}

}  // namespace
