/*
 * Drives a TweakBar and reads the result back from the bars layer, so that both the definition
 * text and its effect on the entries are checked. Adding a variable can leave two traces, an entry
 * in the bar and a record with type and address in the TweakBar, and the tests compare the two.
 * The bars state is global, so the fixture resets it around each test. The last test reaches its
 * bar through a GameEngine instead and needs a display.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameEngine.h"
#include "engine/TweakBar.h"
#include "platform/BarLayer.h"

namespace {

class TweakBarTest : public ::testing::Test {
protected:
    // Terminate comes first to drop whatever ran before in this process, since the bars state
    // outlives a single test. The name given here, Engine, is the prefix of the definition texts
    // expected below.
    void SetUp() override {
        bars::Terminate();
        bars::Init();
        tweak.SetBar(bars::NewBar("Engine"), "Engine");
    }
    void TearDown() override { bars::Terminate(); }

    std::string Group(const char* name) {
        char text[80] = "";
        if (!bars::GetParamText(tweak.GetBar(), name, "group", text, sizeof text)) return "<none>";
        return text;
    }
    // A missing entry marks the test as failed but does not stop it: the caller goes on with a
    // zeroed EntryInfo.
    bars::EntryInfo Entry(const char* name) {
        bars::EntryInfo info{};
        EXPECT_TRUE(bars::GetEntry(tweak.GetBar(), name, info)) << name;
        return info;
    }

    TweakBar tweak;
};

TEST_F(TweakBarTest, DefinitionTextsAreExact) {
    struct Case {
        std::function<void(TweakBar&)> call;
        const char* text;
    };
    // The texts are compared character for character, so the trailing blanks and the double blank
    // before some keywords count. SetColor(100) must put 100 in the last of the three numbers, and
    // floats print in short form: 0.1f as 0.1, 1000.0f as 1000.
    const Case cases[] = {
        {[](TweakBar& t) { t.SetColor(100); }, "Engine color='0 0 100' "},
        {[](TweakBar& t) { t.SetColor(0); }, "Engine color='0 0 0' "},
        {[](TweakBar& t) { t.MakeTransparent(); }, "Engine alpha=0"},
        {[](TweakBar& t) { t.SetPosition(10, 700); }, "Engine position='10 700' "},
        {[](TweakBar& t) { t.SetPosition(-40, 0); }, "Engine position='-40 0' "},
        {[](TweakBar& t) { t.SetSize(150, 100); }, "Engine size='150 100' "},
        {[](TweakBar& t) { t.SetRefresh(0.1f); }, "Engine refresh=0.1"},
        {[](TweakBar& t) { t.SetVisible(true); }, "Engine visible=true"},
        {[](TweakBar& t) { t.SetVisible(false); }, "Engine visible=false"},
        {[](TweakBar& t) { t.SetGroup("VelocityPush", "Frog"); }, "Engine/VelocityPush  group=Frog"},
        {[](TweakBar& t) { t.NestGroup("Frog", "Characters"); }, "Engine/Frog  group=Characters"},
        {[](TweakBar& t) { t.SetVarVisible("Speed", true); }, "Engine/Speed  visible=true"},
        {[](TweakBar& t) { t.SetVarVisible("Speed", false); }, "Engine/Speed  visible=false"},
        {[](TweakBar& t) { t.SetMin("Speed", 20); }, "Engine/Speed min=20"},
        {[](TweakBar& t) { t.SetMax("Speed", -5); }, "Engine/Speed max=-5"},
        {[](TweakBar& t) { t.SetStep("Speed", 0.1f); }, "Engine/Speed  step=0.1"},
        {[](TweakBar& t) { t.SetStep("Speed", 1000.0f); }, "Engine/Speed  step=1000"},
        {[](TweakBar& t) { t.SetStep("Speed", 0.01f); }, "Engine/Speed  step=0.01"},
        {[](TweakBar& t) { t.CloseGroup("Cannon"); }, "Engine/Cannon opened=false"},
    };
    // Several rows define Engine/Speed, so the entry is added before the table runs.
    float speed = 0;
    tweak.AddFloat("Speed", &speed, "w");
    for (const Case& c : cases) {
        c.call(tweak);
        EXPECT_EQ(bars::LastDefinition(), c.text);
    }
    // The last SetVisible in the table passed false. The SetVarVisible rows after it act on one
    // entry and must leave the bar's own visibility alone.
    EXPECT_FALSE(tweak.IsVisible());
    tweak.SetVisible(true);
    EXPECT_TRUE(tweak.IsVisible());
}

// The mode sorts variables three ways: "r" shows an entry without recording it, "w" or "write"
// shows and records it, and "x" or null adds nothing. Of the seven calls, five therefore reach the
// bar and four reach the records.
TEST_F(TweakBarTest, ModesDecideWhatIsShownAndRecorded) {
    float readOnly = 1;
    float readWrite = 2;
    int count = 3;
    double factor = 4;
    bool flag = true;
    tweak.AddFloat("Shown", &readOnly, "r");
    tweak.AddFloat("Tuned", &readWrite, "w");
    tweak.AddInt("Count", &count, "write");
    tweak.AddDouble("Factor", &factor, "w");
    tweak.AddBool("Flag", &flag, "w");
    tweak.AddFloat("Nothing", &readWrite, "x");
    tweak.AddFloat("NoMode", &readWrite, nullptr);

    EXPECT_EQ(bars::EntryNames(tweak.GetBar()), (std::vector<std::string>{"Shown", "Tuned", "Count", "Factor", "Flag"}));
    EXPECT_TRUE(Entry("Shown").readOnly);
    EXPECT_FALSE(Entry("Tuned").readOnly);
    EXPECT_EQ(tweak.VariableNames(), (std::vector<std::string>{"Tuned", "Count", "Factor", "Flag"}));
    const auto& map = tweak.Variables();
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map.at("Tuned").type, TweakBar::kFloat);
    EXPECT_EQ(map.at("Tuned").address, &readWrite);
    EXPECT_EQ(map.at("Count").type, TweakBar::kInt32);
    EXPECT_EQ(map.at("Factor").type, TweakBar::kDouble);
    EXPECT_EQ(map.at("Flag").type, TweakBar::kBool);
    EXPECT_EQ(Entry("Flag").type, bars::kTypeBool);
}

// The list of names takes both additions, while the map keeps the first address. One RemoveVar
// takes one name off the list but clears the map record and the bar's entry, so afterwards the
// list still holds a "Speed" that the map does not.
TEST_F(TweakBarTest, SecondEntryOfANameKeepsTheFirstAndRemovalTakesOne) {
    float first = 1;
    float second = 2;
    tweak.AddFloat("Speed", &first, "w");
    tweak.AddFloat("Speed", &second, "w");
    EXPECT_EQ(tweak.VariableNames(), (std::vector<std::string>{"Speed", "Speed"}));
    EXPECT_EQ(tweak.Variables().at("Speed").address, &first);
    EXPECT_EQ(Entry("Speed").address, &first);

    tweak.RemoveVar("Speed");
    EXPECT_EQ(tweak.VariableNames(), (std::vector<std::string>{"Speed"}));
    EXPECT_TRUE(tweak.Variables().empty());
    EXPECT_TRUE(bars::EntryNames(tweak.GetBar()).empty());
    tweak.RemoveVar("NotThere");  // nothing happens
}

TEST_F(TweakBarTest, EnumDefinitionAndRecording) {
    const char* const labels[] = {"Static", "ForthBack"};
    int travel = 0;
    int path = 0;
    tweak.AddEnum("TravelType", &travel, labels, 2, "MovementType", "w");
    const bars::EntryInfo info = Entry("TravelType");
    EXPECT_EQ(info.definition, " enum='0 {Static}, 1 {ForthBack} ' ");
    EXPECT_EQ(info.enumLabels, (std::vector<std::string>{"Static", "ForthBack"}));
    // Defining the same enum name again, here with no labels, must hand back the type already
    // made, which lets the test compare types without knowing the value.
    EXPECT_EQ(info.type, bars::DefineEnum("MovementType", nullptr, 0));
    EXPECT_EQ(tweak.Variables().at("TravelType").type, TweakBar::kInt32);

    // Defined again under the same name, and any mode but 'r' is read-write.
    const char* const one[] = {"None"};
    tweak.AddEnum("Other", &path, one, 1, "MovementType", "");
    EXPECT_EQ(Entry("Other").definition, " enum='0 {None} ' ");
    EXPECT_EQ(tweak.VariableNames(), (std::vector<std::string>{"TravelType", "Other"}));
    tweak.AddEnum("PathType", &path, labels, 2, "PathEnum", "r");
    EXPECT_TRUE(Entry("PathType").readOnly);
    EXPECT_EQ(tweak.Variables().count("PathType"), 0u);
}

// The first flag of AddVector3 asks for one colour entry, the second for one direction entry; with
// neither, three float entries with the suffixes X, Y and Z appear. The records are split into
// components in all three cases, so "Light" is one entry but three records. Offset, added with
// "r", is shown and not recorded.
TEST_F(TweakBarTest, VectorsAddComponents) {
    Vector3 light{1, 0.5f, 0.25f};
    Vector3 wind{0, 1, 0};
    Vector3 scale{1, 2, 3};
    Vector3 offset{};
    Vector2 size{4, 5};
    tweak.AddVector3("Light", &light, true, false);
    tweak.AddVector3("Wind", &wind, false, true);
    tweak.AddVector3("Scale", &scale, false, false);
    tweak.AddVector3Components("Offset", &offset, "r");
    tweak.AddVector2("Size", &size);

    EXPECT_EQ(bars::EntryNames(tweak.GetBar()),
              (std::vector<std::string>{"Light", "Wind", "ScaleX", "ScaleY", "ScaleZ", "OffsetX", "OffsetY", "OffsetZ",
                                        "SizeX", "SizeY"}));
    EXPECT_EQ(Entry("Light").type, bars::kTypeColor3F);
    EXPECT_EQ(Entry("Light").definition, "colormode=rgb");
    EXPECT_EQ(Entry("Wind").type, bars::kTypeDir3F);
    EXPECT_EQ(tweak.VariableNames(),
              (std::vector<std::string>{"LightX", "LightY", "LightZ", "WindX", "WindY", "WindZ", "ScaleX", "ScaleY",
                                        "ScaleZ", "SizeX", "SizeY"}));
    EXPECT_EQ(tweak.Variables().at("LightY").address, &light.y);
    EXPECT_EQ(tweak.Variables().at("LightY").type, TweakBar::kFloat);
    EXPECT_EQ(tweak.Variables().at("SizeY").address, &size.y);

    // Removing the colour drops its component records with it.
    tweak.RemoveVar("Light");
    EXPECT_EQ(tweak.Variables().count("LightX"), 0u);
    EXPECT_EQ(tweak.VariableNames().front(), "WindX");
    tweak.AddVector3("Light", &light, true, false);
    // A leftover record from the first "Light" would make this count 2.
    EXPECT_EQ(std::count(tweak.VariableNames().begin(), tweak.VariableNames().end(), "LightX"), 1);
}

TEST_F(TweakBarTest, SeparatorsAndGroupsReachTheBar) {
    float far = 0;
    int frequency = 0;
    tweak.AddSeparator("PathBeg", nullptr);
    tweak.AddSeparator("SoundBeg", "Sound");
    tweak.AddFloat("Far", &far, "w");
    tweak.AddInt("AnimFrequency", &frequency, "w");
    tweak.SetGroup("AnimFrequency", "Cannon");
    tweak.NestGroup("Cannon", "Enemies");
    tweak.SetStep("Far", 1000);
    EXPECT_EQ(Entry("PathBeg").kind, bars::EntryKind::kSeparator);
    EXPECT_EQ(Group("SoundBeg"), "Sound");
    EXPECT_EQ(Group("AnimFrequency"), "Cannon");
    // A group can be asked for its own group, which is how nesting shows: AnimFrequency sits in
    // Cannon, and Cannon in Enemies.
    EXPECT_EQ(Group("Cannon"), "Enemies");
    EXPECT_EQ(Group("Far"), "");
    EXPECT_DOUBLE_EQ(Entry("Far").step, 1000);
    tweak.SetVarVisible("Far", false);
    EXPECT_FALSE(Entry("Far").visible);
    tweak.CloseGroup("Cannon");
    // Starting from 1 makes sure that the 0 expected below was written by the bar.
    int opened = 1;
    bars::GetParamInts(tweak.GetBar(), "Cannon", "opened", &opened, 1);
    EXPECT_EQ(opened, 0);
}

TEST_F(TweakBarTest, WithoutABarNothingBreaks) {
    TweakBar empty;
    float value = 0;
    // Whatever these calls print is captured and dropped; the test looks only at the state left
    // behind.
    testing::internal::CaptureStdout();
    empty.AddFloat("Value", &value, "w");
    empty.SetPosition(1, 2);
    empty.RemoveVar("Value");
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(empty.Variables().empty());
    EXPECT_EQ(empty.Name(), "");
}

TEST(EngineBarTest, EngineBarShowsWhenMadeVisible) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    GameEngine engine;
    engine.Init();
    engine.SetFixedFrameDt(0.016f);
    TweakBar& bar = engine.GetTweakBar();
    ASSERT_EQ(bar.Name(), "Engine");
    ASSERT_STREQ(bars::GetBarName(bar.GetBar()), "Engine");
    int position[2] = {0, 0};
    // With null as the entry name, the position read is that of the bar itself; the expected y is
    // 730 - 320 = 410.
    bars::GetParamInts(bar.GetBar(), nullptr, "position", position, 2);
    EXPECT_EQ(position[0], 10);
    EXPECT_EQ(position[1], 730 - 320);
    ASSERT_TRUE(bars::IsAttached());

    // The bar starts hidden, so the first frame must not draw it. Each change of visibility is
    // checked after a further RunFrame, as drawing happens there.
    engine.RunFrame();
    EXPECT_FALSE(bars::WasDrawn(bar.GetBar()));
    bar.SetVisible(true);
    engine.RunFrame();
    EXPECT_TRUE(bars::WasDrawn(bar.GetBar()));
    bar.SetVisible(false);
    engine.RunFrame();
    EXPECT_FALSE(bars::WasDrawn(bar.GetBar()));
    engine.Shutdown();
    EXPECT_FALSE(bars::IsAttached());
}

}  // namespace
