/*
 * Screens, words and number patches are built in memory, written as XML below a scratch folder,
 * read back and compared with what went in. The fixture carries that path: Quad and MakeWord build
 * the parts, Write and Read broadcast a message and look at what came of it, and Text returns the
 * file for checks on its wording. Other tests feed hand-written or broken XML and check that
 * defaults apply, or that the caller's values survive a failed read. The word register is filled
 * from files and searched through the bus, the shipped files go through the same round trip, and a
 * last test starts an engine of its own to follow images that cannot be loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "data/DataTestSupport.h"
#include "data/LevelTestSupport.h"
#include "data/OverlayRegister.h"
#include "data/ScreenTestSupport.h"
#include "data/WordRegister.h"
#include "engine/EngineTestSupport.h"
#include "platform/FolderScan.h"
#include "rendering/UIQuad.h"
#include "screens/Credits.h"
#include "screens/Hud.h"
#include "screens/LevelSplash.h"
#include "screens/LoadingScreen.h"
#include "screens/PauseMenu.h"
#include "screens/Shop.h"
#include "screens/SplashScreen.h"
#include "screens/WinScreen.h"

namespace {

// Binary mode keeps line endings as they are on disk, which the byte comparison with written text
// needs. A file that cannot be opened gives an empty string and no error, so the caller has to
// check for that.
std::string ScratchRead(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The base class is constructed before the members, so engine exists by the time textures is built
// from it.
struct OverlayFiles : LevelFixture {
    OverlayFiles() : textures(*engine) {}

    // Something on the bus must answer MsgCreateUiQuad, as the pointer is used unchecked. Width
    // and height count as the reach from the centre to each side, so a width of 100 at x 0 covers
    // -100 to 100 when bounds are computed.
    UIQuad* Quad(const std::string& texture, float x, float y, float depth, float width, float height) {
        auto create = MakeMessage<MsgCreateUiQuad>();
        engine->Bus().Broadcast(create);
        UIQuad* quad = create.quad;
        quad->m_texture = textures.Get(texture);
        quad->m_x = x;
        quad->m_y = y;
        quad->m_depth = depth;
        quad->m_width = width;
        quad->m_height = height;
        return quad;
    }
    // ComputeBounds comes last because it works out the word's centre and half sizes from m_quads.
    // The word holds plain pointers, so copies of it refer to the same quads.
    Word MakeWord(const std::string& name, std::initializer_list<UIQuad*> quads) {
        Word word;
        word.m_name = name;
        word.m_quads = quads;
        word.ComputeBounds(true);
        return word;
    }
    // Takes the name without its extension. The result tells whether the file is there afterwards,
    // so when a name is written a second time the text has to be compared as well.
    bool Write(Overlay& overlay, const std::string& name) {
        auto write = MakeMessage<MsgWriteOverlay>();
        write.overlay = &overlay;
        write.fileName = name.c_str();
        engine->Bus().Broadcast(write);
        return scratch.Exists("Assets/Overlays/" + name + ".xml");
    }
    // Takes the name with its extension, unlike Write and Text. The result is whatever the message
    // holds after the broadcast, which stays null if the file yields no screen.
    Overlay* Read(const std::string& fileName) {
        auto read = MakeMessage<MsgReadOverlay>();
        read.fileName = fileName.c_str();
        engine->Bus().Broadcast(read);
        return read.overlay;
    }
    std::string Text(const std::string& name) { return scratch.Read("Assets/Overlays/" + name + ".xml"); }

    FakeTextures textures;
};

// One row per screen kind: the settings it is given before writing, and the
// check of what a read gives back.
struct KindRow {
    int32_t type;
    // Name of the element directly inside Overlay. It also goes into the file name, so "Hud" is
    // written to KindHud.xml.
    const char* element;
    std::function<void(Overlay&)> set;
    std::function<void(Overlay&)> check;
};

// Each row's screen is written, read into a new object, checked and written again under the same
// name. Comparing the two texts catches a written value that the read loses or changes, even if
// the row has no check for it.
TEST_F(OverlayFiles, EveryKindRoundTripsItsSettingsAndWritesTheSameFileAgain) {
    const KindRow rows[] = {
        {ObjectType::MainMenu, "MainMenu", [](Overlay&) {}, [](Overlay&) {}},
        {ObjectType::OptionMenu, "OptionMenu", [](Overlay&) {}, [](Overlay&) {}},
        {ObjectType::PauseMenu, "PauseMenu",
         [](Overlay& o) {
             // The reference form of dynamic_cast throws when the object is of another class, so a
             // wrong type ends the test here instead of writing to fields that are not there.
             auto& p = dynamic_cast<PauseMenu&>(o);
             // The fractions used in these rows, such as 6.5 and 0.25, are exact in binary and
             // short in decimal. That is why EXPECT_EQ can demand equal floats after a trip
             // through text.
             p.m_topFrameDistance = 120.0f;
             p.m_topFrameSpeed = 6.5f;
         },
         [](Overlay& o) {
             auto& p = dynamic_cast<PauseMenu&>(o);
             EXPECT_EQ(p.m_topFrameDistance, 120.0f);
             EXPECT_EQ(p.m_topFrameSpeed, 6.5f);
         }},
        {ObjectType::SplashScreen, "SplashScreen", [](Overlay& o) { dynamic_cast<SplashScreen&>(o).m_showTime = 4.25f; },
         [](Overlay& o) { EXPECT_EQ(dynamic_cast<SplashScreen&>(o).m_showTime, 4.25f); }},
        {ObjectType::Hud, "Hud", [](Overlay& o) { dynamic_cast<Hud&>(o).m_time = 2.5f; },
         [](Overlay& o) { EXPECT_EQ(dynamic_cast<Hud&>(o).m_time, 2.5f); }},
        {ObjectType::WinScreen, "WinScreen",
         [](Overlay& o) {
             auto& w = dynamic_cast<WinScreen&>(o);
             w.m_countSpeed = 1;
             w.m_inBetweenTime = 2;
             w.m_cameraSpeed = 3;
             w.m_cameraRotation = 4;
             w.m_startTime = 5;
             w.m_endCountFrequency = 6;
             w.m_endCountAmplitude = 7;
         },
         [](Overlay& o) {
             auto& w = dynamic_cast<WinScreen&>(o);
             // One check for three settings: 1 + 2 + 3 = 6, so a single field left at 0 breaks the
             // sum.
             EXPECT_EQ(w.m_countSpeed + w.m_inBetweenTime + w.m_cameraSpeed, 6.0f);
             EXPECT_EQ(w.m_cameraRotation, 4.0f);
             EXPECT_EQ(w.m_startTime, 5.0f);
             EXPECT_EQ(w.m_endCountFrequency, 6.0f);
             EXPECT_EQ(w.m_endCountAmplitude, 7.0f);
         }},
        {ObjectType::LoadingScreen, "LoadingScreen", [](Overlay& o) { dynamic_cast<LoadingScreen&>(o).m_scaleSpeed = 0.75f; },
         [](Overlay& o) { EXPECT_EQ(dynamic_cast<LoadingScreen&>(o).m_scaleSpeed, 0.75f); }},
        {ObjectType::Shop, "Shop",
         [](Overlay& o) {
             auto& s = dynamic_cast<Shop&>(o);
             s.m_characterPosition = Vector4(1, 2, 3, 4);
             s.m_characterUp = Vector4(0, 1, 0, 0);
             s.m_snakeOffset = Vector3(5, 6, 7);
             s.m_characterRotationSpeed = 8;
             s.m_characterAngle = 9;
             s.m_changeYSafeZone = 10;
             s.m_changeXSafeZone = 11;
             s.m_changeTime = 12;
         },
         [](Overlay& o) {
             auto& s = dynamic_cast<Shop&>(o);
             EXPECT_EQ(s.m_characterPosition.w, 4.0f);
             EXPECT_EQ(s.m_characterUp.y, 1.0f);
             EXPECT_EQ(s.m_snakeOffset.z, 7.0f);
             // 8 + 9 = 17; losing either value changes the sum.
             EXPECT_EQ(s.m_characterRotationSpeed + s.m_characterAngle, 17.0f);
             EXPECT_EQ(s.m_changeYSafeZone, 10.0f);
             EXPECT_EQ(s.m_changeXSafeZone, 11.0f);
             EXPECT_EQ(s.m_changeTime, 12);
         }},
        {ObjectType::Credits, "Credits",
         [this](Overlay& o) {
             // This row's setter captures the fixture, since it needs Quad and MakeWord to build a
             // line.
             auto& c = dynamic_cast<Credits&>(o);
             c.m_startTime = 1.5f;
             c.m_inBetweenTime = 0.5f;
             CreditLayer& layer = c.AddLayer();
             Word line = MakeWord("Line", {Quad("Assets/UI/Line.png", 0, 10, 0.5f, 100, 20)});
             // Adding the same word twice makes two children with one base name, told apart by a
             // letter: the read gives LineA and LineB.
             layer.AddChild(line, true, false);
             layer.AddChild(line, true, false);
             layer.m_onScreenTime = 3.0f;
         },
         [](Overlay& o) {
             auto& c = dynamic_cast<Credits&>(o);
             EXPECT_EQ(c.m_startTime, 1.5f);
             EXPECT_EQ(c.m_inBetweenTime, 0.5f);
             // Inside a lambda an ASSERT returns from the lambda alone. It protects front() from
             // an empty list, while the calling loop goes on to the second write.
             ASSERT_EQ(c.m_layers.size(), 1u);
             const CreditLayer& layer = c.m_layers.front();
             EXPECT_EQ(layer.m_onScreenTime, 3.0f);
             ASSERT_EQ(layer.m_children.size(), 2u);
             EXPECT_EQ(layer.m_children.front().m_name, "LineA");
             EXPECT_EQ(layer.m_children.back().m_name, "LineB");
             // The layer's box is its lines', each image reaching one scale out.
             EXPECT_EQ(layer.m_halfWidth, 100.0f);
             // Both lines sit at y 10, so the middle of their common box is 10 as well.
             EXPECT_EQ(layer.m_y, 10.0f);
         }},
        {ObjectType::LevelSplash, "LevelSplash",
         [](Overlay& o) {
             auto& l = dynamic_cast<LevelSplash&>(o);
             l.m_fadeTime = 0.25f;
             l.m_wordScale[0] = 2.0f;
             l.m_wordScale[1] = 3.0f;
             l.m_wordPos = Vector3(10, 20, 30);
         },
         [](Overlay& o) {
             auto& l = dynamic_cast<LevelSplash&>(o);
             EXPECT_EQ(l.m_fadeTime, 0.25f);
             EXPECT_EQ(l.m_wordScale[0], 2.0f);
             EXPECT_EQ(l.m_wordScale[1], 3.0f);
             EXPECT_EQ(l.m_wordPos.z, 30.0f);
         }},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.element);
        // Each turn starts from a new object, so no setting of an earlier row can reach a later
        // file.
        auto* overlay = CreateAs<Overlay>(row.type);
        ASSERT_NE(overlay, nullptr);
        overlay->m_position = Vector4(0, 5, 0, 1);
        // The position, this image and the button name are set for each kind alike, so every row
        // also covers the values that the kinds have in common.
        overlay->AddImage(Quad("Assets/UI/Frame.png", 1, 2, 0.5f, 40, 30));
        overlay->m_buttonPress = "MenuPress";
        row.set(*overlay);
        const std::string name = std::string("Kind") + row.element;
        ASSERT_TRUE(Write(*overlay, name));
        const std::string first = Text(name);
        // The type is written as a decimal number and the kind's element follows on the next line,
        // indented by four spaces. The pattern stops after the element's name because attributes
        // may come next.
        EXPECT_NE(first.find(std::string("<Overlay Type=\"") + std::to_string(row.type) + "\">\n    <" + row.element),
                  std::string::npos)
            << first;

        Overlay* read = Read(name + ".xml");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetType(), row.type);
        // A read makes a second object and does not hand back the one that was written.
        EXPECT_NE(read, overlay);
        EXPECT_EQ(read->m_position.y, 5.0f);
        EXPECT_EQ(read->m_buttonPress, "MenuPress");
        // The key is the texture's file name without its extension plus a letter, so Frame.png
        // becomes FrameA. The count comes first because operator[] would insert a null pointer for
        // an absent key, and the next line would follow it.
        ASSERT_EQ(read->m_images.count("FrameA"), 1u);
        EXPECT_EQ(read->m_images["FrameA"]->m_width, 40.0f);
        row.check(*read);
        ASSERT_TRUE(Write(*read, name));
        EXPECT_EQ(Text(name), first) << FirstDifference(Text(name), first);
    }
}

// The order of adding is Button, Button, Arrow, while the file follows the names: ArrowA, ButtonA,
// ButtonB. The order matters because letters are handed out as images are added: the button at y
// 100 has to be read first to become ButtonA again.
TEST_F(OverlayFiles, ImagesOfOneTextureAreWrittenInNameOrderAndReadBackUnderTheirNames) {
    auto* menu = CreateAs<Overlay>(ObjectType::MainMenu);
    EXPECT_EQ(menu->AddImage(Quad("Assets/UI/Button.png", 0, 100, 0, 10, 10)), "ButtonA");
    EXPECT_EQ(menu->AddImage(Quad("Assets/UI/Button.png", 0, -100, 0, 10, 10)), "ButtonB");
    EXPECT_EQ(menu->AddImage(Quad("Assets/UI/Arrow.png", 50, 0, 0, 10, 10)), "ArrowA");
    ASSERT_TRUE(Write(*menu, "Menu"));
    const std::string text = Text("Menu");
    const auto arrow = text.find("Arrow.png");
    // Both buttons name the same texture, so their y values are what tells them apart in the text.
    const auto first = text.find("y=\"100.000000\"");
    const auto second = text.find("y=\"-100.000000\"");
    EXPECT_LT(arrow, first);
    EXPECT_LT(first, second);

    Overlay* read = Read("Menu.xml");
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->m_images.size(), 3u);
    EXPECT_EQ(read->m_images["ButtonA"]->m_y, 100.0f);
    EXPECT_EQ(read->m_images["ButtonB"]->m_y, -100.0f);
    EXPECT_EQ(read->m_images["ArrowA"]->m_texture->m_path, "Assets/UI/Arrow.png");
}

// A word or number patch gets a letter when it is added to a screen, and the file stores the name
// with that letter. Reading adds it again, so the stored letter has to be dropped first; otherwise
// TitleA would come back as TitleAA.
TEST_F(OverlayFiles, WordsAndNumberPatchesKeepTheirNamesThroughAFile) {
    auto* hud = CreateAs<Hud>(ObjectType::Hud);
    Word& title = hud->AddWord(MakeWord("Title", {Quad("Assets/UI/T.png", -10, 0, 0.5f, 20, 10),
                                                  Quad("Assets/UI/E.png", 10, 0, 0.5f, 20, 10)}));
    EXPECT_EQ(title.m_name, "TitleA");
    NumberPatch patch;
    // The digits start at 0, 0 with size 1. The patch's own position and size take over from
    // these, as the last two checks of this test show.
    patch.m_digits = {Quad("Assets/UI/Digit0.png", 0, 0, 0, 1, 1), Quad("Assets/UI/Digit0.png", 0, 0, 0, 1, 1)};
    patch.SetPosition(-440, 320, 0.5f);
    patch.SetSize(10, 12);
    // The patch was given no name. Adding supplies the base "Numbers" and the next letter, so one
    // patch added twice gives two distinct names.
    EXPECT_EQ(hud->AddNumberPatch(patch).m_name, "NumbersA");
    EXPECT_EQ(hud->AddNumberPatch(patch).m_name, "NumbersB");
    ASSERT_TRUE(Write(*hud, "Hud"));
    const std::string text = Text("Hud");
    EXPECT_NE(text.find("<Word Name=\"TitleA\">"), std::string::npos) << text;
    // The quads reach from -10 - 20 = -30 to 10 + 20 = 30, which makes the half width 30. Both
    // have y 0 and height 10, so the half height is 10.
    EXPECT_NE(text.find("<Scale x=\"30.000000\" y=\"10.000000\" z=\"0.000000\" />"), std::string::npos) << text;

    Overlay* read = Read("Hud.xml");
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->m_words.size(), 1u);
    const Word& word = read->m_words.front();
    EXPECT_EQ(word.m_name, "TitleA");
    EXPECT_EQ(word.m_quads.size(), 2u);
    EXPECT_EQ(word.m_halfWidth, 30.0f);
    EXPECT_EQ(word.m_halfHeight, 10.0f);
    ASSERT_EQ(read->m_numberPatches.size(), 2u);
    const NumberPatch& numbers = read->m_numberPatches.back();
    EXPECT_EQ(numbers.m_name, "NumbersB");
    ASSERT_EQ(numbers.m_digits.size(), 2u);
    EXPECT_EQ(numbers.m_x, -440.0f);
    EXPECT_EQ(numbers.m_halfHeight, 12.0f);
    // Each digit is placed and sized by its patch.
    EXPECT_EQ(numbers.m_digits[1]->m_x, -440.0f);
    // The patch keeps a half height of 12, and the digit's height is the double of it, 24.
    EXPECT_EQ(numbers.m_digits[1]->m_height, 24.0f);
}

// The files are written by hand so that attributes can be left out. In the values checked here a
// missing number becomes 0 and a missing text an empty string, with the shop's change time as the
// exception.
TEST_F(OverlayFiles, MissingValuesReadAsTheirDefaults) {
    scratch.Write("Assets/Overlays/Pause.xml",
                  "<Overlay Type=\"57\"><PauseMenu TopFrameDistance=\"80\" ButtonPress=\"Click\"/></Overlay>");
    scratch.Write("Assets/Overlays/Shop.xml", "<Overlay Type=\"86\"><Shop CharacterAngle=\"30\"/></Overlay>");
    scratch.Write("Assets/Overlays/Splash.xml",
                  "<Overlay Type=\"88\"><LevelSplash><WordScale x=\"2\" y=\"3\" z=\"9\"/></LevelSplash></Overlay>");
    // The pointer form of dynamic_cast gives null both for a failed read and for an object of
    // another class, so the one ASSERT below covers both.
    auto* pause = dynamic_cast<PauseMenu*>(Read("Pause.xml"));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->m_topFrameDistance, 80.0f);
    EXPECT_EQ(pause->m_topFrameSpeed, 0.0f);
    EXPECT_EQ(pause->m_buttonPress, "Click");
    EXPECT_EQ(pause->m_buttonTransition, "");
    auto* shop = dynamic_cast<Shop*>(Read("Shop.xml"));
    ASSERT_NE(shop, nullptr);
    // The default is -1 here and not 0, so a file without this value can be told from one that
    // gives 0.
    EXPECT_EQ(shop->m_changeTime, -1);
    EXPECT_EQ(shop->m_characterAngle, 30.0f);
    // With no position in the file, w is not filled in as 1: x and w add up to 0.
    EXPECT_EQ(shop->m_characterPosition.x + shop->m_characterPosition.w, 0.0f);
    auto* splash = dynamic_cast<LevelSplash*>(Read("Splash.xml"));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->m_wordScale[1], 3.0f);
    ASSERT_TRUE(Write(*splash, "Splash"));
    // Three components are written but two are kept in the object. The z of 9 in the source is
    // dropped on reading, and the file gets 0 in its place.
    EXPECT_NE(Text("Splash").find("<WordScale x=\"2.000000\" y=\"3.000000\" z=\"0.000000\" />"), std::string::npos);
}

// Each case fails in its own way: a plain Overlay element, no type number, an element that does
// not belong to type 59, tags left open, and no text at all. None may leave a new object behind or
// touch the pointer in the message.
TEST_F(OverlayFiles, FilesThatHoldNoScreenMakeNothing) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"Plain.xml", "<Overlay Type=\"55\"><Overlay/></Overlay>"},
        {"NoType.xml", "<Overlay><Hud/></Overlay>"},
        {"NoKind.xml", "<Overlay Type=\"59\"><PauseMenu/></Overlay>"},
        {"Broken.xml", "<Overlay Type=\"59\"><Hud>"},
        {"Empty.xml", ""},
    };
    // A known object placed in the message shows the difference between leaving the pointer as it
    // was and setting it to null.
    Overlay* kept = CreateAs<Overlay>(ObjectType::Overlay);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scratch.Write(std::string("Assets/Overlays/") + c.name, c.text);
        // Counted after kept exists and before the read, so an object that is created and then
        // abandoned shows up as a difference.
        const std::size_t before = OfType(ObjectType::Hud).size() + OfType(ObjectType::Overlay).size();
        auto read = MakeMessage<MsgReadOverlay>();
        read.overlay = kept;
        read.fileName = c.name;
        // The output is captured and dropped to keep expected complaints out of the test log. Each
        // capture must be closed before the next one opens, as googletest allows one capture of
        // stdout at a time.
        testing::internal::CaptureStdout();
        engine->Bus().Broadcast(read);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(read.overlay, kept);
        EXPECT_EQ(OfType(ObjectType::Hud).size() + OfType(ObjectType::Overlay).size(), before);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(Read("Missing.xml"), nullptr);
    // The name climbs out of the overlays folder and back into it, and gets the same null as a
    // file that is not there.
    EXPECT_EQ(Read("../Overlays/Plain.xml"), nullptr);
    testing::internal::GetCapturedStdout();
}

// A gap affects the element that has it, and the rest of the screen still loads. A UI element with
// no Texture attribute is left out with a message, while one whose attribute is present but empty
// stays as a quad.
TEST_F(OverlayFiles, WordsWithoutANameAndImagesWithoutATextureAreReadSafely) {
    // An empty name has no letter to drop; the word is named by its letter.
    scratch.Write("Assets/Overlays/Odd.xml",
                  "<Overlay Type=\"59\"><Hud>"
                  "<Word Name=\"\"><UI Texture=\"Assets/UI/A.png\"><Scale x=\"4\" y=\"2\"/></UI></Word>"
                  "<Word><UI/><UI Texture=\"\"/></Word>"
                  "<UI><Position x=\"1\"/></UI>"
                  "<CreditLayer><Word Name=\"\"/></CreditLayer>"
                  "</Hud></Overlay>");
    testing::internal::CaptureStdout();
    Overlay* read = Read("Odd.xml");
    // The text is kept here because the messages are part of what is checked: both the word
    // without a name and the image without a texture have to be reported.
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_NE(read, nullptr);
    EXPECT_NE(console.find("no name"), std::string::npos) << console;
    EXPECT_NE(console.find("no \"Texture\""), std::string::npos) << console;
    EXPECT_TRUE(read->m_images.empty());
    ASSERT_EQ(read->m_words.size(), 2u);
    EXPECT_EQ(read->m_words.front().m_name, "A");
    // The word has one image of scale 4, so its half width is 4; the image's missing Position does
    // not upset the box.
    EXPECT_EQ(read->m_words.front().m_halfWidth, 4.0f);
    EXPECT_EQ(read->m_words.back().m_name, "B");
    // The image with an empty path is kept, without a texture, and none was asked for.
    ASSERT_EQ(read->m_words.back().m_quads.size(), 1u);
    EXPECT_EQ(read->m_words.back().m_quads[0]->m_texture, nullptr);
    EXPECT_EQ(textures.asked, (std::vector<std::string>{"Assets/UI/A.png"}));
}

// Visibility is held twice, as a flag on the screen and as m_visible on its quads. Both start off
// after a read, and SetVisible has to pass the change down to the quads for the screen to show.
TEST_F(OverlayFiles, AReadOverlayListensAndStartsHidden) {
    auto* menu = CreateAs<Overlay>(ObjectType::PauseMenu);
    menu->AddImage(Quad("Assets/UI/Frame.png", 0, 0, 0, 1, 1));
    menu->AddWord(MakeWord("Resume", {Quad("Assets/UI/R.png", 0, 0, 0, 1, 1)}));
    ASSERT_TRUE(Write(*menu, "Pause"));
    Overlay* read = Read("Pause.xml");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(engine->Bus().IsSubscribed(read));
    EXPECT_FALSE(read->HasFlag(ObjectFlags::Visible));
    EXPECT_FALSE(read->m_images.begin()->second->m_visible);
    EXPECT_FALSE(read->m_words.front().m_quads[0]->m_visible);
    read->SetVisible(true);
    EXPECT_TRUE(read->m_words.front().m_quads[0]->m_visible);
}

// SaveOverlay is called directly because its own result is under test; Write would report no more
// than whether a file exists.
TEST_F(OverlayFiles, UnsafeOrUnscreenedNamesAreNotWritten) {
    auto* hud = CreateAs<Overlay>(ObjectType::Hud);
    auto* plain = CreateAs<Overlay>(ObjectType::Overlay);
    testing::internal::CaptureStdout();
    // From Assets/Overlays this name would lead to Assets/Hud.xml, which is the path checked
    // below.
    EXPECT_FALSE(serializer().SaveOverlay(*hud, "../Hud"));
    // An object of the plain Overlay type is not one of the kinds that can be saved, so the answer
    // is false and no file appears.
    EXPECT_FALSE(serializer().SaveOverlay(*plain, "Plain"));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(scratch.Exists("Assets/Hud.xml"));
    EXPECT_FALSE(scratch.Exists("Assets/Overlays/Plain.xml"));
}

// ---- Word files and the word register ------------------------------------------

TEST_F(OverlayFiles, WordFilesRoundTripWithTheirNameWhole) {
    Word word = MakeWord("TitleA", {Quad("Assets/UI/T.png", -10, 40, 0.5f, 20, 10), Quad("Assets/UI/U.png", 30, 40, 0.5f, 20, 10)});
    auto write = MakeMessage<MsgWriteWord>();
    write.word = &word;
    engine->Bus().Broadcast(write);
    const std::string text = scratch.Read("Assets/Words/TitleA.xml");
    // rfind with a start of 0 can match at the beginning only, which makes this a test of how the
    // file starts. The quads reach from -10 - 20 = -30 to 30 + 20 = 50, so the centre is 10 and
    // half of the span of 80 is the 40 checked after the read.
    EXPECT_EQ(text.rfind("<TitleA>\n    <Word Name=\"TitleA\">\n        <Position x=\"10.000000\" y=\"40.000000\"", 0), 0u)
        << text;

    // The caller supplies the record and the read fills it in, whereas reading an overlay hands
    // back a new object.
    Word read;
    auto load = MakeMessage<MsgReadWord>();
    load.word = &read;
    load.fileName = "TitleA.xml";
    engine->Bus().Broadcast(load);
    // A word file keeps the name as it stands. The last letter is dropped only where a word is
    // read as part of a screen and given a new letter there.
    EXPECT_EQ(read.m_name, "TitleA");
    ASSERT_EQ(read.m_quads.size(), 2u);
    EXPECT_EQ(read.m_quads[1]->m_texture->m_path, "Assets/UI/U.png");
    EXPECT_EQ(read.m_x, 10.0f);
    EXPECT_EQ(read.m_halfWidth, 40.0f);

    // A word named as no element can be still gets a file that reads back.
    Word spaced = MakeWord("Game Over", {Quad("Assets/UI/G.png", 0, 0, 0, 2, 2)});
    // XML allows no space in an element name, but the Name attribute can hold one, so the name
    // survives there.
    ASSERT_TRUE(serializer().SaveWord(spaced));
    Word back;
    serializer().LoadWord(back, "Game Over.xml");
    EXPECT_EQ(back.m_name, "Game Over");
}

// A failed load must change nothing in the caller's word, so the values set beforehand are checked
// after each failure. In NoWord.xml the element is Words, which does not count as Word.
TEST_F(OverlayFiles, WordFilesThatDoNotReadLeaveTheRecordAlone) {
    scratch.Write("Assets/Words/NoWord.xml", "<NoWord><Words/></NoWord>");
    scratch.Write("Assets/Words/Broken.xml", "<Broken><Word Name=\"x\">");
    for (const char* name : {"NoWord.xml", "Broken.xml", "Missing.xml", "../Words/NoWord.xml"}) {
        SCOPED_TRACE(name);
        Word word;
        word.m_name = "Kept";
        word.m_x = 7.0f;
        testing::internal::CaptureStdout();
        serializer().LoadWord(word, name);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(word.m_name, "Kept");
        EXPECT_EQ(word.m_x, 7.0f);
        EXPECT_TRUE(word.m_quads.empty());
    }
    Word unnamed;
    Word escaping;
    // The word's name becomes the file name, so this one would lead out of Assets/Words to
    // Assets/Escape.xml. An empty name is refused too.
    escaping.m_name = "../Escape";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(serializer().SaveWord(unnamed));
    EXPECT_FALSE(serializer().SaveWord(escaping));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(scratch.Exists("Assets/Escape.xml"));
}

TEST_F(OverlayFiles, TheWordRegisterListsXmlWordsHiddenAndFindsThemByName) {
    scratch.Write("Assets/Words/Go.xml", "<Go><Word Name=\"Go\"><UI Texture=\"Assets/UI/G.png\"/></Word></Go>");
    scratch.Write("Assets/Words/Go.txt", "not a word");
    scratch.Write("Assets/Words/Stop.xml", "<Stop><Word Name=\"Stop\"/></Stop>");
    WordRegister& words = engine->GetWordRegister();
    // The folder has to be set before Init, because Init is what reads the files in it.
    words.SetFolder(scratch.Path("Assets/Words"));
    words.Init();
    // Go.txt shares its stem with Go.xml but adds no word, so two remain.
    ASSERT_EQ(words.Words().size(), 2u);
    EXPECT_FALSE(words.Words().front().m_visible);
    // This relies on Go being listed first, as Stop has no quads to index.
    EXPECT_FALSE(words.Words().front().m_quads[0]->m_visible);

    auto find = MakeMessage<MsgFindWord>();
    find.name = "Stop";
    engine->Bus().Broadcast(find);
    ASSERT_NE(find.word, nullptr);
    EXPECT_EQ(find.word->m_name, "Stop");
    Word* kept = find.word;
    find.name = "Nothing";
    engine->Bus().Broadcast(find);
    // A name that is not found leaves the earlier answer in the message. A caller who reuses a
    // message has to clear word itself to notice a failed search.
    EXPECT_EQ(find.word, kept);

    auto get = MakeMessage<MsgGetWordRegister>();
    engine->Bus().Broadcast(get);
    EXPECT_EQ(get.words, &words);
}

// The register keeps its own copy of the word, but the copy holds the same quad pointers, so
// moving a quad through one moves it in the other. Unlike words read from the folder, an added
// word stays visible.
TEST_F(OverlayFiles, AnAddedWordSharesItsSourcesQuads) {
    WordRegister& words = engine->GetWordRegister();
    Word source = MakeWord("Score", {Quad("Assets/UI/S.png", 0, 0, 0, 10, 10)});
    auto add = MakeMessage<MsgAddWord>();
    add.word = &source;
    engine->Bus().Broadcast(add);
    ASSERT_EQ(words.Words().size(), 1u);
    const Word& added = words.Words().back();
    EXPECT_EQ(added.m_name, "Score");
    EXPECT_TRUE(added.m_visible);
    ASSERT_EQ(added.m_quads.size(), 1u);
    source.m_quads[0]->m_x = 99.0f;
    EXPECT_EQ(added.m_quads[0]->m_x, 99.0f);
}

// ---- The shipped screens and words ----------------------------------------------

TEST_F(OverlayFiles, TheShippedOverlaysAndWordsReadAndWriteBackUnchanged) {
    const std::filesystem::path source = ZEPALUNE_SOURCE_DIR;
    OverlayRegister& overlays = engine->GetOverlayRegister();
    // The source tree is the root for the time of reading, so that the shipped files are the ones
    // loaded.
    serializer().SetRootFolder(source.string());
    overlays.SetFolder((source / "Assets/Overlays").string());
    overlays.Init();
    WordRegister& words = engine->GetWordRegister();
    words.SetFolder((source / "Assets/Words").string());
    words.Init();
    // Lower bounds let more screens and words be shipped without a change here.
    ASSERT_GE(overlays.Overlays().size(), 2u);
    ASSERT_GE(words.Words().size(), 2u);
    EXPECT_NE(overlays.Find(ObjectType::Hud), nullptr);
    EXPECT_NE(overlays.Find(ObjectType::PauseMenu), nullptr);
    // Every image the files name is there to load.
    for (const std::string& path : textures.asked) {
        EXPECT_TRUE(std::filesystem::exists(source / path)) << path;
    }

    // This must come before the first save. With the root still at the source tree, the saves
    // below would write over the shipped files they are compared with.
    serializer().SetRootFolder(scratch.Path());
    const std::vector<FolderEntry> overlayFiles = ScanFolder((source / "Assets/Overlays").string());
    // Overlay i is paired with listed file i below, which holds only if each file gave one overlay
    // in the same order. A file that failed to read would shift the pairs, and the equal counts
    // rule that out.
    ASSERT_EQ(overlayFiles.size(), overlays.Overlays().size());
    for (std::size_t i = 0; i < overlayFiles.size(); ++i) {
        const std::string name = FileKey(overlayFiles[i].name);
        SCOPED_TRACE(name);
        ASSERT_TRUE(serializer().SaveOverlay(*overlays.Overlays()[i], name));
        const std::string shipped = ScratchRead(source / "Assets/Overlays" / overlayFiles[i].name);
        ASSERT_FALSE(shipped.empty());
        EXPECT_EQ(Text(name), shipped) << FirstDifference(Text(name), shipped);
    }
    // Words are paired with their files by name and not by index, so a shipped word file must be
    // called after the word inside it.
    for (const Word& word : words.Words()) {
        SCOPED_TRACE(word.m_name);
        ASSERT_TRUE(serializer().SaveWord(word));
        const std::string written = scratch.Read("Assets/Words/" + word.m_name + ".xml");
        const std::string shipped = ScratchRead(source / "Assets/Words" / (word.m_name + ".xml"));
        EXPECT_EQ(written, shipped) << FirstDifference(written, shipped);
    }
}

// With the real renderer, whose answer to an image that does not load is a
// white stand-in: an overlay naming a missing image keeps that image's name
// and path, so writing it back without an edit leaves the file as it was.
TEST(OverlayFilesDrawn, AMissingImageKeepsItsNameAndPathThroughAWrite) {
    // Declared before the engine and therefore destroyed after it, so the handler is in place for
    // the engine's whole life.
    ScopedFatalHandler fatal;
    ScratchTree scratch;
    GameEngine engine;
    engine.Init();
    engine.GetSerializer().SetRootFolder(scratch.Path());
    const std::string text =
        "<Overlay Type=\"57\">\n"
        "    <PauseMenu>\n"
        "        <UI Texture=\"Assets/UI/A.png\" />\n"
        "        <UI Texture=\"Assets/UI/Gone.png\" />\n"
        "        <Word Name=\"LostA\">\n"
        "            <UI Texture=\"Assets/UI/AlsoGone.png\" />\n"
        "        </Word>\n"
        "    </PauseMenu>\n"
        "</Overlay>\n";
    scratch.Write("Assets/Overlays/Odd.xml", text);
    auto read = MakeMessage<MsgReadOverlay>();
    read.fileName = "Odd.xml";
    engine.Bus().Broadcast(read);
    ASSERT_NE(read.overlay, nullptr);
    std::vector<std::string> names;
    for (const auto& [name, quad] : read.overlay->m_images) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"AA", "GoneA"}));
    ASSERT_TRUE(engine.GetSerializer().SaveOverlay(*read.overlay, "Odd"));
    const std::string written = scratch.Read("Assets/Overlays/Odd.xml");
    for (const char* path : {"Assets/UI/A.png", "Assets/UI/Gone.png", "Assets/UI/AlsoGone.png"}) {
        EXPECT_NE(written.find(std::string("Texture=\"") + path + "\""), std::string::npos) << path << "\n" << written;
    }
    EXPECT_EQ(written.find("white"), std::string::npos) << written;
    engine.Shutdown();
}

}  // namespace
