#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "editor/EditorTestSupport.h"
#include "editor/tools/CreditsTool.h"
#include "editor/tools/OverlayTool.h"
#include "engine/ConsoleCapture.h"
#include "rendering/UIQuad.h"
#include "screens/CreditLayer.h"
#include "screens/Credits.h"
#include "screens/Hud.h"
#include "screens/LevelSplash.h"
#include "screens/LoadingScreen.h"
#include "screens/Overlay.h"
#include "screens/PauseMenu.h"
#include "screens/Shop.h"
#include "screens/SplashScreen.h"
#include "screens/WinScreen.h"

namespace {

constexpr uint16_t kKeyQ = 113;

Overlay* Registered(EditorSession& session, int32_t type) {
    auto find = MakeMessage<MsgGetOverlay>();
    find.type = type;
    session.engine.Bus().Broadcast(find);
    return find.overlay;
}

// The screen a file of the scratch tree holds, read as the game reads it.
Overlay* ReadBack(EditorSession& session, const std::string& name) {
    const std::string file = name + ".xml";
    auto read = MakeMessage<MsgReadOverlay>();
    read.fileName = file.c_str();
    session.engine.Bus().Broadcast(read);
    return read.overlay;
}

bool SetBarValue(Tool& tool, std::size_t bar, const std::string& name, float value) {
    bars::EntryInfo entry;
    if (!bars::GetEntry(tool.Bars()[bar]->GetBar(), name.c_str(), entry)) return false;
    *static_cast<float*>(entry.address) = value;
    return true;
}

template <class Screen>
std::function<float(Overlay&)> Setting(float Screen::*field) {
    return [field](Overlay& overlay) {
        auto* screen = dynamic_cast<Screen*>(&overlay);
        return screen != nullptr ? screen->*field : -1.0f;
    };
}

}  // namespace

// Each screen tool edits its screen (a setting of its own, or for the menus
// without one the place of an image), and 'q' writes the overlay file that
// reads back with the edit and every element.
TEST(ScreenTools, EachScreenToolWritesItsEditToItsOverlayFile) {
    EditorSession session;
    session.OpenEditor();
    const struct {
        const char* button;
        int32_t type;
        const char* variable;  // null: the first image's x
        float value;
        std::function<float(Overlay&)> read;
    } rows[] = {
        {"MainMenu", ObjectType::MainMenu, nullptr, 123.0f, nullptr},
        {"OptionMenu", ObjectType::OptionMenu, nullptr, -77.0f, nullptr},
        {"PauseMenu", ObjectType::PauseMenu, "FrameSpeed", 321.0f, Setting(&PauseMenu::m_topFrameSpeed)},
        {"SplashScreen", ObjectType::SplashScreen, "ShowTime", 4.5f, Setting(&SplashScreen::m_showTime)},
        {"LoadingScreen", ObjectType::LoadingScreen, "ScaleSpeed", 2.25f, Setting(&LoadingScreen::m_scaleSpeed)},
        {"Hud", ObjectType::Hud, "Time", 2.75f, Setting(&Hud::m_time)},
        {"LevelSplash", ObjectType::LevelSplash, "FadeTime", 1.75f, Setting(&LevelSplash::m_fadeTime)},
        {"Shop", ObjectType::Shop, "CharacterAngle", 45.5f, Setting(&Shop::m_characterAngle)},
        {"WinScreen", ObjectType::WinScreen, "ScaleAmplitude", 0.7f, Setting(&WinScreen::m_endCountAmplitude)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        Overlay* screen = Registered(session, row.type);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(session.PressToolButton(row.button));
        Tool* tool = session.Box().CurrentTool();
        ASSERT_EQ(tool->CurrentObject(), screen);
        std::string image;
        if (row.variable == nullptr) {
            ASSERT_FALSE(screen->m_images.empty());
            image = screen->m_images.begin()->first;
            ASSERT_TRUE(SetBarValue(*tool, 1, "Position" + image + "X", row.value));
        } else {
            ASSERT_TRUE(SetBarValue(*tool, 1, row.variable, row.value));
        }
        session.Frames(1);
        if (row.read) {
            EXPECT_FLOAT_EQ(row.read(*screen), row.value);
        }
        session.Tap(kKeyQ);

        Overlay* read = ReadBack(session, tool->GetShortName());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetType(), row.type);
        if (row.read) {
            EXPECT_FLOAT_EQ(row.read(*read), row.value);
        } else {
            ASSERT_EQ(read->m_images.count(image), 1u);
            EXPECT_FLOAT_EQ(read->m_images[image]->m_x, row.value);
        }
        EXPECT_EQ(read->m_images.size(), screen->m_images.size());
        EXPECT_EQ(read->m_words.size(), screen->m_words.size());
        EXPECT_EQ(read->m_numberPatches.size(), screen->m_numberPatches.size());
        session.Click(3);
        EXPECT_FALSE(tool->IsPlacing());
        EXPECT_FALSE(tool->Bars()[3]->IsVisible());
    }
}

// A typed Word whose letters have no image is refused with a console line
// and the Name bar waits for another; a name of letters with images becomes
// a Word file and a button that adds the Word to the screen.
TEST(ScreenTools, ATypedWordNeedsAnImageForEachLetter) {
    EditorSession session;
    session.OpenEditor();
    ASSERT_TRUE(session.PressToolButton("MainMenu"));
    auto* tool = dynamic_cast<OverlayTool*>(session.Box().CurrentTool());
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(bars::PressButton(tool->Bars()[2]->GetBar(), "CreateWord"));
    ASSERT_TRUE(tool->m_nameBarOpen);
    {
        ScopedConsoleCapture console;
        tool->m_typedName = "Hi!";
        session.Frames(2);
        EXPECT_TRUE(console.Contains("refused")) << console.Text();
    }
    EXPECT_TRUE(tool->m_nameBarOpen);
    EXPECT_FALSE(std::filesystem::exists(session.scratch.Path("Assets/Words/Hi!.xml")));

    tool->m_typedName = "Hi there";
    session.Frames(2);
    EXPECT_FALSE(tool->m_nameBarOpen);
    EXPECT_TRUE(std::filesystem::exists(session.scratch.Path("Assets/Words/Hi_there.xml")));
    Overlay* menu = tool->EditedOverlay();
    ASSERT_NE(menu, nullptr);
    const std::size_t words = menu->m_words.size();
    ASSERT_TRUE(bars::PressButton(tool->ElementBar()->GetBar(), "Hi_there"));
    ASSERT_EQ(menu->m_words.size(), words + 1);
    EXPECT_EQ(menu->m_words.back().m_quads.size(), 8u);
    EXPECT_EQ(menu->m_words.back().m_name.rfind("Hi_there", 0), 0u);
    session.Click(3);
}

// The credits tool lists the roll's layers; an order moves a layer, a new
// layer is listed last, and a Word goes into the selected layer.
TEST(ScreenTools, CreditLayersMoveAndTakeWords) {
    EditorSession session;
    session.OpenEditor();
    ASSERT_TRUE(session.PressToolButton("Credits"));
    auto* tool = dynamic_cast<CreditsTool*>(session.Box().CurrentTool());
    ASSERT_NE(tool, nullptr);
    Credits* credits = tool->GetCredits();
    ASSERT_NE(credits, nullptr);
    ASSERT_TRUE(bars::PressButton(tool->Bars()[2]->GetBar(), "AddLayer"));
    ASSERT_TRUE(bars::PressButton(tool->Bars()[2]->GetBar(), "AddLayer"));
    session.Frames(1);
    const std::size_t count = credits->m_layers.size();
    ASSERT_GE(count, 3u);
    ASSERT_EQ(tool->m_layerRecords.size(), count);
    EXPECT_EQ(tool->m_layerRecords.back().name, CreditsTool::LayerName(static_cast<int>(count) - 1));
    EXPECT_TRUE(tool->m_layerRecords.front().selected);

    // The first layer, given a time, moves between the second and the third.
    ASSERT_TRUE(SetBarValue(*tool, 1, "TimeCreditsA0", 9.0f));
    session.Frames(1);
    bars::EntryInfo order;
    ASSERT_TRUE(bars::GetEntry(tool->Bars()[1]->GetBar(), "OrderCreditsA0", order));
    *static_cast<int*>(order.address) = 2;
    session.Frames(1);
    EXPECT_FLOAT_EQ(std::next(credits->m_layers.begin())->m_onScreenTime, 9.0f);
    EXPECT_EQ(tool->m_layerRecords.size(), count);
    for (const CreditsTool::LayerRecord& record : tool->m_layerRecords) EXPECT_EQ(record.order, record.index);

    // Ticking the third layer unticks the first; a Word button fills it.
    ASSERT_TRUE(bars::GetEntry(tool->Bars()[1]->GetBar(), "SelectedCreditsC0", order));
    *static_cast<bool*>(order.address) = true;
    session.Frames(1);
    EXPECT_FALSE(tool->m_layerRecords.front().selected);
    CreditLayer& third = *std::next(credits->m_layers.begin(), 2);
    const std::size_t lines = third.m_children.size();
    ASSERT_TRUE(bars::PressButton(tool->ElementBar()->GetBar(), "Paused"));
    EXPECT_EQ(third.m_children.size(), lines + 1);
    session.Click(3);
}

// A screen on show is resized to the window; its file keeps the layout of
// the start-up window, so 'q' with nothing edited writes the sizes and
// places the file holds, and a second save the same.
TEST(ScreenTools, ASaveWithNoEditKeepsTheScreenAsItsFileLaysItOut) {
    EditorSession session;
    session.OpenEditor();
    const struct {
        const char* button;
        int32_t type;
    } rows[] = {{"MainMenu", ObjectType::MainMenu}, {"PauseMenu", ObjectType::PauseMenu}, {"Shop", ObjectType::Shop}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        const std::string file = std::string("Assets/Overlays/") + row.button + ".xml";
        std::filesystem::create_directories(session.scratch.Path("Assets/Overlays"));
        std::filesystem::copy_file(std::string(ZEPALUNE_SOURCE_DIR) + "/" + file, session.scratch.Path(file),
                                   std::filesystem::copy_options::overwrite_existing);
        Overlay* shipped = ReadBack(session, row.button);
        ASSERT_NE(shipped, nullptr);
        Overlay* screen = Registered(session, row.type);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(session.PressToolButton(row.button));
        for (int save = 0; save < 2; ++save) {
            session.Tap(kKeyQ);
            Overlay* read = ReadBack(session, session.Box().CurrentTool()->GetShortName());
            ASSERT_NE(read, nullptr);
            bool resized = false;
            for (const auto& [name, quad] : shipped->m_images) {
                SCOPED_TRACE(name);
                ASSERT_EQ(read->m_images.count(name), 1u);
                const UIQuad* written = read->m_images[name];
                const UIQuad* shown = screen->m_images[name];
                resized = resized || shown->m_width != quad->m_width || shown->m_x != quad->m_x;
                EXPECT_NEAR(written->m_width, quad->m_width, 0.01f);
                EXPECT_NEAR(written->m_x, quad->m_x, 0.01f);
                EXPECT_NEAR(written->m_y, quad->m_y, 0.01f);
            }
            // The window differs from the start-up one, or nothing is shown.
            EXPECT_TRUE(resized);
        }
        session.Click(3);
    }
}
