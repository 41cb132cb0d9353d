/*
 * Checks that the variables of a TweakBar are saved to an XML file named after the bar and read
 * back into the variables themselves. Groups become nested elements and variables become
 * attributes of their group's element. The parent of each entry comes either from the real bar
 * layer, as in the fixture, or from a query function passed to the serializer, which lets the
 * later tests build odd group trees without a real bar.
 */
#include <gtest/gtest.h>

#include "data/DataTestSupport.h"
#include "engine/TweakBar.h"
#include "platform/BarLayer.h"

namespace {

// A real bar of the bar layer with a few variables, some in nested groups.
struct TweakBarFile : SerializerFixture {
    TweakBarFile() {
        // The bar layer has to be running before NewBar is called; the destructor shuts it down
        // again.
        bars::Init();
        bar.SetBar(bars::NewBar("Tuning"), "Tuning");
        bar.AddFloat("Speed", &speed, "w");
        bar.AddInt("Count", &count, "w");
        bar.AddBool("On", &on, "w");
        bar.AddBool("Off", &off, "w");
        bar.AddDouble("Precise", &precise, "w");
        bar.AddFloat("Shown", &shown, "r");  // read-only: never saved
        bar.AddFloat("Inner", &inner, "w");
        bar.AddFloat("Outer", &outer, "w");
        // Inner goes into B, Outer into A, and B is then nested in A, so the path to Inner is A,
        // then B.
        bar.SetGroup("Inner", "B");
        bar.SetGroup("Outer", "A");
        bar.NestGroup("B", "A");
    }
    ~TweakBarFile() override { bars::Terminate(); }

    void Write() {
        auto m = MakeMessage<MsgWriteTweakBar>();
        m.bar = &bar;
        engine.Bus().Broadcast(m);
    }
    void Read() {
        auto m = MakeMessage<MsgReadTweakBar>();
        m.bar = &bar;
        engine.Bus().Broadcast(m);
    }

    TweakBar bar;
    // The bar is given the addresses of these variables, so a read changes them in place. Their
    // initial values are set before the constructor body registers them.
    float speed = 0.1f;
    int count = -3;
    bool on = true;
    bool off = false;
    double precise = 1.23456789;
    float shown = 5.0f;
    float inner = 7.5f;
    float outer = 8.5f;
};

TEST_F(TweakBarFile, WritesTheGroupTreeAndReadsItBack) {
    Write();
    const std::string text = scratch.Read("Data/Tuning.xml");
    // Bools are written like floats, as 1.000000 or 0.000000, and ints without decimals. Precise
    // is rounded to six decimals, so 1.23456789 comes back as 1.234568, the value compared below.
    EXPECT_EQ(text,
              "<Tuning Speed=\"0.100000\" Count=\"-3\" On=\"1.000000\" Off=\"0.000000\" Precise=\"1.234568\">\n"
              "    <A Outer=\"8.500000\">\n"
              "        <B Inner=\"7.500000\" />\n"
              "    </A>\n"
              "</Tuning>\n");
    speed = 0;
    count = 0;
    on = false;
    off = true;
    precise = 0;
    inner = outer = 0;
    Read();
    EXPECT_FLOAT_EQ(speed, 0.1f);
    EXPECT_EQ(count, -3);
    EXPECT_TRUE(on);
    EXPECT_FALSE(off);
    EXPECT_DOUBLE_EQ(precise, 1.234568);
    EXPECT_EQ(inner, 7.5f);
    EXPECT_EQ(outer, 8.5f);
}

TEST_F(TweakBarFile, ReadingChangesOnlyWhatTheFileHoldsWhereTheGroupsSay) {
    // "B" directly under the root is not where the bar keeps it; the
    // separator of the path is the old program's.
    scratch.Write("Data/Tuning.xml",
                  "<Whatever Count=\"12\" Speed=\"fast\" Unknown=\"1\"><B Inner=\"1\"/><A><B Inner=\"2\"/></A></Whatever>");
    bar.SetBar(bar.GetBar(), "Tuning");
    Read();
    // The root is called "Whatever" and still counts, so its name is not compared with the bar's.
    // The attribute Unknown matches no variable and is ignored.
    EXPECT_EQ(count, 12);
    EXPECT_FLOAT_EQ(speed, 0.1f);  // unreadable text: unchanged
    EXPECT_EQ(outer, 8.5f);        // missing: unchanged
    // The value comes from B inside A. The 1 in the B directly under the root is passed over,
    // although it stands first.
    EXPECT_EQ(inner, 2.0f);
}

TEST_F(TweakBarFile, BothSeparatorsNameTheSameFile) {
    Write();
    EXPECT_EQ(serializer().FilePath("Data\\Tuning.xml"), serializer().FilePath("Data/Tuning.xml"));
    speed = 0;
    Read();
    EXPECT_FLOAT_EQ(speed, 0.1f);
}

TEST(TweakBarGroups, SharedNamesAndLoopsWithAQueryOfOurOwn) {
    ScratchTree scratch;
    GameEngine engine;
    engine.GetSerializer().SetRootFolder(scratch.Path());
    TweakBar bar;
    // No real bar stands behind this one, so the group tree has to come from the query below.
    bar.SetBar(nullptr, "Loops");
    float a = 1, b = 2, c = 3;
    bar.AddFloat("InX", &a, "w");
    bar.AddFloat("InY", &b, "w");
    bar.AddFloat("Looped", &c, "w");
    // Maps each entry to the group that holds it. InX leads through G to P, while Looped leads to
    // L1, L2 and back to L1, so following its parents never reaches the root.
    std::map<std::string, std::string> parents = {
        {"InX", "G"}, {"G", "P"}, {"InY", "G2"}, {"G2", "Q"}, {"Looped", "L1"}, {"L1", "L2"}, {"L2", "L1"}};
    // Two groups of one name under different parents share the first element.
    parents["InY"] = "G";
    parents["G"] = "P";
    // An entry absent from the map has no parent, which ends the climb: P therefore lands directly
    // under the root element.
    auto query = [&](const std::string& entry) {
        auto found = parents.find(entry);
        return found != parents.end() ? found->second : std::string();
    };
    testing::internal::CaptureStdout();
    // The save succeeds in spite of the loop: Looped is left out with a message, and the other
    // variables are written.
    ASSERT_TRUE(engine.GetSerializer().SaveTweakBar(bar, query));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("loop"), std::string::npos);
    EXPECT_EQ(scratch.Read("Data/Loops.xml"),
              "<Loops>\n    <P>\n        <G InX=\"1.000000\" InY=\"2.000000\" />\n    </P>\n</Loops>\n");
    a = b = c = 0;
    // Takes the same query as the save, since the groups tell where to look for each attribute.
    // Looped was not written, so c stays 0.
    engine.GetSerializer().LoadTweakBar(bar, query);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(c, 0.0f);
}

TEST(TweakBarGroups, NamesThatAreNoXmlNamesAreSkippedNotWrittenBroken) {
    ScratchTree scratch;
    GameEngine engine;
    engine.GetSerializer().SetRootFolder(scratch.Path());
    TweakBar bar;
    bar.SetBar(nullptr, "Odd");
    float a = 1, b = 2;
    bar.AddFloat("Good", &a, "w");
    // A space cannot be part of an attribute name. Writing it would make the whole file
    // unreadable, so this variable is dropped and the save still succeeds.
    bar.AddFloat("Not good", &b, "w");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(engine.GetSerializer().SaveTweakBar(bar));
    testing::internal::GetCapturedStdout();
    TiXmlDocument document;
    EXPECT_EQ(xml::LoadDocument(document, scratch.Path("Data/Odd.xml")), xml::LoadResult::kLoaded);
    EXPECT_EQ(scratch.Read("Data/Odd.xml"), "<Odd Good=\"1.000000\" />\n");
}

}  // namespace
