/*
 * Tests the tweak bars from three sides: the option parser alone, the bar model without a window,
 * and whole frames driven by made-up SDL events. The bar layer keeps global state, so the fixture
 * ends and restarts it for each model or frame test, while the parser tests work only on their own
 * arguments. A frame test creates a bar, binds variables by address, calls Draw so that widget
 * rectangles exist, then sends events and draws again so that they take effect. The last test
 * attaches a hidden window with an OpenGL context, reads pixels back, and ends the bar layer
 * before it deletes the context.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/BarLayer.h"
#include "platform/BarOptions.h"

namespace {

// ---- The option parser ----

TEST(BarOptionsTest, ParsesStatements) {
    // Holds the expected first statement of a text. An empty entry means that the statement
    // addresses the bar itself.
    struct Case {
        const char* text;
        const char* bar;
        const char* entry;
        std::vector<std::pair<std::string, std::string>> parameters;
    };
    // The name is split at its first slash only, so "Credits/Layer/Word" gives the bar "Credits"
    // and the entry "Layer/Word". Single, double and back quotes all enclose names or values with
    // spaces, and a value may be empty, as in "group=".
    const Case cases[] = {
        {"Engine position='10 700' ", "Engine", "", {{"position", "10 700"}}},
        {"Engine visible=false", "Engine", "", {{"visible", "false"}}},
        {"Engine/Speed  step=0.1", "Engine", "Speed", {{"step", "0.1"}}},
        {"Tools/Select-Frog  group=SelectionBox visible=true", "Tools", "Select-Frog",
         {{"group", "SelectionBox"}, {"visible", "true"}}},
        {"Credits/Layer/Word group=Layer", "Credits", "Layer/Word", {{"group", "Layer"}}},
        {"'My Bar'/\"My Var\" label=`Shown name` min=-3", "My Bar", "My Var", {{"label", "Shown name"}, {"min", "-3"}}},
        {"Engine/Speed group=", "Engine", "Speed", {{"group", ""}}},
        {"Engine", "Engine", "", {}},
        {"Engine alpha=0\n  Engine/X min=1  \n", "Engine", "", {{"alpha", "0"}}},
    };
    for (const Case& c : cases) {
        std::vector<bars::BarStatement> statements;
        std::string error;
        ASSERT_TRUE(bars::ParseDefinition(c.text, statements, error)) << c.text << ": " << error;
        // The next line takes element 0, which an empty vector does not have, so the test has to
        // stop here if nothing was parsed.
        ASSERT_FALSE(statements.empty());
        const bars::BarStatement& s = statements[0];
        EXPECT_EQ(s.bar, c.bar) << c.text;
        EXPECT_EQ(s.entry, c.entry) << c.text;
        // The table has no column for this flag. It is expected to be set exactly when the
        // expected entry name is not empty.
        EXPECT_EQ(s.hasEntry, std::string(c.entry) != "") << c.text;
        // The loop below indexes both lists with one counter, so differing lengths must end the
        // test first.
        ASSERT_EQ(s.parameters.size(), c.parameters.size()) << c.text;
        for (size_t i = 0; i < c.parameters.size(); ++i) {
            EXPECT_EQ(s.parameters[i].key, c.parameters[i].first) << c.text;
            EXPECT_EQ(s.parameters[i].value, c.parameters[i].second) << c.text;
        }
    }
    std::vector<bars::BarStatement> two;
    std::string error;
    // A line break ends a statement, so this text gives two: "x=1" for the bar "A", then "z=2" for
    // the entry "y" of "B".
    ASSERT_TRUE(bars::ParseDefinition("A x=1\nB/y z=2", two, error));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].entry, "y");
}

// A rejected text must give all three signs at once: a false result, an error message and an empty
// statement list. Nothing parsed before the error may leak out to a caller that ignores the
// result.
TEST(BarOptionsTest, RejectsMalformedTexts) {
    const char* const cases[] = {
        "",
        "   ",
        "Engine position='10 700",  // unclosed quote
        "Engine visible",           // no '='
        "Engine =3",                // no key
        "Engine/ step=1",           // no name after '/'
        "/Speed step=1",            // no bar
        "Engine label='a'b=1",      // no space after a quoted value
        "Engine !=1",
        "'Engine'x step=1",
    };
    for (const char* text : cases) {
        std::vector<bars::BarStatement> statements;
        std::string error;
        const bool parsed = bars::ParseDefinition(text, statements, error);
        EXPECT_FALSE(parsed) << "'" << text << "'";
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_TRUE(statements.empty()) << text;
    }
}

TEST(BarOptionsTest, ReadsValues) {
    int ints[3] = {0, 0, 0};
    // The count has to match exactly, so with two integers asked for, one number, three numbers, a
    // fraction and letters are all refused. Extra spaces and a plus sign are accepted: " -5  +7 "
    // reads as -5 and 7.
    EXPECT_TRUE(bars::ParseIntValues("10 700", ints, 2));
    EXPECT_EQ(ints[0], 10);
    EXPECT_EQ(ints[1], 700);
    EXPECT_TRUE(bars::ParseIntValues(" -5  +7 ", ints, 2));
    EXPECT_EQ(ints[0], -5);
    EXPECT_EQ(ints[1], 7);
    EXPECT_FALSE(bars::ParseIntValues("10", ints, 2));
    EXPECT_FALSE(bars::ParseIntValues("10 20 30", ints, 2));
    EXPECT_FALSE(bars::ParseIntValues("10.5 20", ints, 2));
    EXPECT_FALSE(bars::ParseIntValues("a b", ints, 2));

    double number = 0;
    EXPECT_TRUE(bars::ParseFloatValue("0.01", number));
    EXPECT_DOUBLE_EQ(number, 0.01);
    EXPECT_TRUE(bars::ParseFloatValue("-2000", number));
    EXPECT_DOUBLE_EQ(number, -2000.0);
    // A decimal comma is an error. It must not be read as 0 with the rest dropped.
    EXPECT_FALSE(bars::ParseFloatValue("0,5", number));
    EXPECT_FALSE(bars::ParseFloatValue("", number));

    bool flag = false;
    // Words are matched without regard to case and the digits 1 and 0 count as well, but other
    // words such as "yes" are refused.
    const std::pair<const char*, bool> bools[] = {{"true", true}, {"TRUE", true}, {"1", true}, {"false", false}, {"0", false}};
    for (const auto& [text, expected] : bools) {
        EXPECT_TRUE(bars::ParseBoolValue(text, flag)) << text;
        EXPECT_EQ(flag, expected) << text;
    }
    EXPECT_FALSE(bars::ParseBoolValue("yes", flag));

    std::vector<bars::BarEnumLabel> labels;
    // Each label is a number followed by a text in braces. The braces are what allow a space
    // inside a label, as in "Forth Back", and without them or the number the list is refused.
    EXPECT_TRUE(bars::ParseEnumLabels("0 {None}, 1 {Forth Back}, 2 {Line} ", labels));
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[1].value, 1);
    EXPECT_EQ(labels[1].label, "Forth Back");
    // An empty text is a valid list of no labels. The vector still holds three labels from the
    // call above, so this also shows that the parser clears its output.
    EXPECT_TRUE(bars::ParseEnumLabels("", labels));
    EXPECT_TRUE(labels.empty());
    EXPECT_FALSE(bars::ParseEnumLabels("0 None", labels));
    EXPECT_FALSE(bars::ParseEnumLabels("0 {None", labels));
    EXPECT_FALSE(bars::ParseEnumLabels("{None}", labels));

    // Numbers are shown with six significant digits, so 1.0 / 3.0 becomes "0.333333". This also
    // hides the rounding of floats: 0.01f widened to double is slightly below 0.01 and still
    // prints as "0.01". A million switches to the exponent form.
    const std::pair<double, const char*> floats[] = {
        {0.1, "0.1"}, {1000, "1000"}, {0.01f, "0.01"}, {1e6, "1e+06"}, {2.5, "2.5"}, {1.0 / 3.0, "0.333333"}};
    for (const auto& [value, text] : floats) EXPECT_EQ(bars::FormatFloat(value), text);
}

// ---- The model ----

class BarLayerTest : public ::testing::Test {
protected:
    // Terminate comes first so that a test starts from nothing even if earlier code left bars
    // behind. The window gets the size of the layout frame, so one window pixel equals one layout
    // unit unless a test sets another size.
    void SetUp() override {
        bars::Terminate();
        bars::Init();
        bars::WindowSize(bars::kLayoutWidth, bars::kLayoutHeight);
    }
    void TearDown() override { bars::Terminate(); }

    static std::string Param(const Bar* bar, const char* entry, const char* param) {
        char text[128] = "unset";
        if (!bars::GetParamText(bar, entry, param, text, sizeof text)) return "<none>";
        return text;
    }
};

TEST_F(BarLayerTest, BarOptionsChangeTheModel) {
    Bar* bar = bars::NewBar("Engine");
    int size[2] = {0, 0};
    // No size has been defined yet, so these are the defaults of a new bar.
    ASSERT_TRUE(bars::GetParamInts(bar, nullptr, "size", size, 2));
    EXPECT_EQ(size[0], 200);
    EXPECT_EQ(size[1], 320);

    EXPECT_TRUE(bars::Define("Engine position='10 410' "));
    EXPECT_TRUE(bars::Define("Engine size='150 100' "));
    EXPECT_TRUE(bars::Define("Engine color='0 0 100' "));
    EXPECT_TRUE(bars::Define("Engine alpha=0"));
    EXPECT_TRUE(bars::Define("Engine visible=false"));
    EXPECT_TRUE(bars::Define("Engine label='Engine tuning' refresh=0.5"));
    // These start with values other than the expected ones, so a getter that writes nothing cannot
    // pass by accident.
    int position[2] = {0, 0};
    int color[3] = {1, 1, 1};
    int alpha = 1;
    int visible = 1;
    bars::GetParamInts(bar, nullptr, "position", position, 2);
    bars::GetParamInts(bar, nullptr, "size", size, 2);
    // The empty entry name reaches the bar's own options just as the null in the other calls does.
    bars::GetParamInts(bar, "", "color", color, 3);
    bars::GetParamInts(bar, nullptr, "alpha", &alpha, 1);
    bars::GetParamInts(bar, nullptr, "visible", &visible, 1);
    float refresh = 0;
    bars::GetParamFloats(bar, nullptr, "refresh", &refresh, 1);
    EXPECT_EQ(position[0], 10);
    EXPECT_EQ(position[1], 410);
    EXPECT_EQ(size[0], 150);
    EXPECT_EQ(size[1], 100);
    EXPECT_EQ(color[2], 100);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(visible, 0);
    EXPECT_FLOAT_EQ(refresh, 0.5f);
    EXPECT_EQ(Param(bar, nullptr, "label"), "Engine tuning");
    // The whole text of the latest Define call is kept as it was given, with its quotes.
    EXPECT_EQ(bars::LastDefinition(), "Engine label='Engine tuning' refresh=0.5");

    // Another bar's options do not reach this one; a bad value leaves it as it was.
    bars::NewBar("Other");
    EXPECT_TRUE(bars::Define("Other position='1 2' "));
    // The four texts fail for different reasons: a value that is no number, an unclosed quote, an
    // unknown option and an unknown bar. Each reports to standard output, which is captured here
    // so that the lines can be counted.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(bars::Define("Engine position='ten 20' "));
    EXPECT_FALSE(bars::Define("Engine position='10 20"));
    EXPECT_FALSE(bars::Define("Engine sizes='1 2'"));
    EXPECT_FALSE(bars::Define("Nobody visible=true"));
    const std::string console = testing::internal::GetCapturedStdout();
    bars::GetParamInts(bar, nullptr, "position", position, 2);
    EXPECT_EQ(position[0], 10);
    EXPECT_EQ(position[1], 410);
    // One console line for each rejected text.
    EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 4) << console;
    // The message repeats the offending option, so that its source can be found from the console.
    EXPECT_NE(console.find("position='ten 20'"), std::string::npos) << console;
}

// Walks a variable entry through its life: bound by address, given options, read back, refused as
// a duplicate and removed. The entries keep the addresses of the locals below, so changing a local
// changes what the bar shows.
TEST_F(BarLayerTest, VariablesBindByAddressWithTheirOptions) {
    Bar* bar = bars::NewBar("Parameters");
    int priority = 3;
    float speed = 1.0f;
    unsigned char filter = 0;
    std::string name;
    char mesh[256] = "";
    float color[3] = {1, 0, 0};
    ASSERT_TRUE(bars::AddVarRW(bar, "Priority", bars::kTypeInt32, &priority, " min=0 max=10 step=1 "));
    ASSERT_TRUE(bars::AddVarRW(bar, "Speed", bars::kTypeFloat, &speed, ""));
    ASSERT_TRUE(bars::AddVarRW(bar, "Select-Frog", bars::kTypeBool8, &filter, "group='SelectionBox' "));
    ASSERT_TRUE(bars::AddVarRW(bar, "Name", bars::kTypeStdString, &name, nullptr));
    // The size of a character buffer is part of its type number. That is how the bar layer knows
    // how much it may write, and why the type read back below equals CharBufferType(256).
    ASSERT_TRUE(bars::AddVarRO(bar, "Mesh", bars::CharBufferType(sizeof mesh), mesh, nullptr));
    ASSERT_TRUE(bars::AddVarRW(bar, "Color", bars::kTypeColor3F, color, "colormode=rgb"));
    // Options add up over statements. Three statements for one entry, here in a single text, leave
    // it with a minimum, a maximum and a step together.
    EXPECT_TRUE(bars::Define("Parameters/Speed min=20\nParameters/Speed max=2000\nParameters/Speed  step=5"));

    bars::EntryInfo info;
    ASSERT_TRUE(bars::GetEntry(bar, "Speed", info));
    EXPECT_EQ(info.address, &speed);
    EXPECT_EQ(info.type, bars::kTypeFloat);
    EXPECT_TRUE(info.hasMin && info.hasMax && info.hasStep);
    EXPECT_DOUBLE_EQ(info.min, 20);
    EXPECT_DOUBLE_EQ(info.max, 2000);
    EXPECT_DOUBLE_EQ(info.step, 5);
    ASSERT_TRUE(bars::GetEntry(bar, "Priority", info));
    // This limit came with the option text given to AddVarRW, so both ways of setting options end
    // in the same fields.
    EXPECT_DOUBLE_EQ(info.max, 10);
    EXPECT_EQ(Param(bar, "Select-Frog", "group"), "SelectionBox");
    EXPECT_TRUE(bars::SetParam(bar, "Priority", "readonly", "true"));
    ASSERT_TRUE(bars::GetEntry(bar, "Priority", info));
    EXPECT_TRUE(info.readOnly);
    // The value is passed bare here. The quotes around "585 380" belong to the text form that
    // Define parses.
    EXPECT_TRUE(bars::SetParam(bar, nullptr, "position", "585 380"));
    int position[2] = {0, 0};
    bars::GetParamInts(bar, nullptr, "position", position, 2);
    EXPECT_EQ(position[1], 380);
    ASSERT_TRUE(bars::GetEntry(bar, "Mesh", info));
    EXPECT_TRUE(info.readOnly);
    EXPECT_EQ(info.type, bars::CharBufferType(256));

    // A second entry of a name keeps the first one.
    float other = 0;
    EXPECT_FALSE(bars::AddVarRW(bar, "Speed", bars::kTypeFloat, &other, ""));
    ASSERT_TRUE(bars::GetEntry(bar, "Speed", info));
    EXPECT_EQ(info.address, &speed);
    // Entries keep the order in which they were added, and the refused second "Speed" has left no
    // trace in the list.
    EXPECT_EQ(bars::EntryNames(bar),
              (std::vector<std::string>{"Priority", "Speed", "Select-Frog", "Name", "Mesh", "Color"}));

    // Removal drops the binding; removing it again finds nothing.
    EXPECT_TRUE(bars::RemoveVar(bar, "Speed"));
    EXPECT_FALSE(bars::GetEntry(bar, "Speed", info));
    EXPECT_FALSE(bars::RemoveVar(bar, "Speed"));
    // Options for a name the bar does not hold change nothing, quietly.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(bars::Define("Parameters/Speed  visible=false"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Bad variables are refused.
    EXPECT_FALSE(bars::AddVarRW(bar, "NoAddress", bars::kTypeFloat, nullptr, ""));
    // The address is valid this time, so the unknown type number alone has to cause the refusal.
    EXPECT_FALSE(bars::AddVarRW(bar, "BadType", 999, &other, ""));
    EXPECT_TRUE(bars::RemoveAllVars(bar));
    EXPECT_TRUE(bars::EntryNames(bar).empty());
}

TEST_F(BarLayerTest, GroupsNestCloseAndHide) {
    Bar* bar = bars::NewBar("Tools");
    // The lambda captures nothing, so it converts to a plain function pointer. The counter reaches
    // it through the data pointer given to AddButton.
    auto callback = [](void* data) { ++*static_cast<int*>(data); };
    int presses = 0;
    ASSERT_TRUE(bars::AddButton(bar, "CreateTrigger", callback, &presses, ""));
    // A group can be nested before it has members, so a path is built from the outside in.
    EXPECT_TRUE(bars::Define("Tools/AreaOfEffect  group=Trigger"));
    EXPECT_TRUE(bars::Define("Tools/CreateTrigger  group=AreaOfEffect"));
    EXPECT_TRUE(bars::Define("Tools/AreaOfEffect opened=false"));
    EXPECT_TRUE(bars::Define("Tools/Trigger opened=false"));
    EXPECT_EQ(Param(bar, "CreateTrigger", "group"), "AreaOfEffect");
    EXPECT_EQ(Param(bar, "AreaOfEffect", "group"), "Trigger");
    EXPECT_EQ(Param(bar, "Trigger", "group"), "");
    int opened = 1;
    ASSERT_TRUE(bars::GetParamInts(bar, "Trigger", "opened", &opened, 1));
    EXPECT_EQ(opened, 0);

    // A loop of groups is refused: a walk up the chain must end.
    testing::internal::CaptureStdout();
    // AreaOfEffect already lies in Trigger, so putting Trigger into AreaOfEffect would close a
    // ring of two. The next line tries a ring of one. Both must leave the parent of Trigger empty.
    EXPECT_FALSE(bars::Define("Tools/Trigger  group=AreaOfEffect"));
    EXPECT_FALSE(bars::Define("Tools/Trigger  group=Trigger"));
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Param(bar, "Trigger", "group"), "");

    EXPECT_TRUE(bars::Define("Tools/Trigger  visible=false"));
    int visible = 1;
    bars::GetParamInts(bar, "Trigger", "visible", &visible, 1);
    EXPECT_EQ(visible, 0);

    // The callback runs although the button's groups are closed and hidden, because PressButton
    // acts on the model and needs no frame or mouse event.
    EXPECT_TRUE(bars::PressButton(bar, "CreateTrigger"));
    EXPECT_EQ(presses, 1);

    // Removing a group removes what it holds.
    EXPECT_TRUE(bars::RemoveVar(bar, "Trigger"));
    EXPECT_TRUE(bars::EntryNames(bar).empty());
    // AreaOfEffect was nested in Trigger and must go with it, so no group may remain.
    EXPECT_TRUE(bars::Groups(bar).empty());
}

TEST_F(BarLayerTest, EnumsSeparatorsAndHandles) {
    const bars::EnumValue values[] = {{0, "None"}, {1, "Line"}};
    const int type = bars::DefineEnum("PathEnum", values, 2);
    // Calling with no values must not wipe the labels of the known type: "None" and "Line" are
    // still found further down.
    EXPECT_EQ(bars::DefineEnum("PathEnum", nullptr, 0), type);  // defined again: the same type
    EXPECT_NE(bars::DefineEnum("MovementType", nullptr, 0), type);
    Bar* bar = bars::NewBar("Parameters");
    int path = 1;
    ASSERT_TRUE(bars::AddVarRW(bar, "PathType", type, &path, nullptr));
    bars::EntryInfo info;
    ASSERT_TRUE(bars::GetEntry(bar, "PathType", info));
    EXPECT_EQ(info.enumLabels, (std::vector<std::string>{"None", "Line"}));
    // The variable's own labels take over from the type's.
    EXPECT_TRUE(bars::Define("Parameters/PathType enum='0 {A}, 1 {B}, 2 {C}' "));
    // The entry now has three labels where its type has two, so the variable's list replaces the
    // type's list and is not merged with it.
    ASSERT_TRUE(bars::GetEntry(bar, "PathType", info));
    EXPECT_EQ(info.enumLabels, (std::vector<std::string>{"A", "B", "C"}));

    // Unnamed separators may repeat; named ones are entries like any other.
    EXPECT_TRUE(bars::AddSeparator(bar, nullptr, nullptr));
    EXPECT_TRUE(bars::AddSeparator(bar, "", nullptr));
    EXPECT_TRUE(bars::AddSeparator(bar, "PathBeg", "group='Path' "));
    EXPECT_FALSE(bars::AddSeparator(bar, "PathBeg", nullptr));
    EXPECT_EQ(Param(bar, "PathBeg", "group"), "Path");

    // The name of an existing bar gives that bar; a deleted handle is inert.
    EXPECT_EQ(bars::NewBar("Parameters"), bar);
    // The handle is used on purpose after the deletion. Calls that take it must report failure or
    // an empty name, a second deletion must do nothing, and the name must no longer be found.
    bars::DeleteBar(bar);
    EXPECT_STREQ(bars::GetBarName(bar), "");
    EXPECT_FALSE(bars::AddVarRW(bar, "X", bars::kTypeInt32, &path, ""));
    int size[2];
    EXPECT_FALSE(bars::GetParamInts(bar, nullptr, "size", size, 2));
    bars::DeleteBar(bar);
    EXPECT_EQ(bars::FindBar("Parameters"), nullptr);
}

// ---- Input and a headless frame ----

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event MouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Key(bool down, SDL_Scancode scancode, SDL_Keycode key) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event TextInput(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // At most one byte less than the array is copied. The event was zeroed, so the last byte stays
    // zero and ends even a text that had to be cut.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

// Adds the steps of a program's main loop to the fixture. Widgets react while a frame is drawn, so
// the helpers call Draw after each event; without it a press and its release would fall into the
// same frame.
class BarFrameTest : public BarLayerTest {
protected:
    // The centre of an entry's widget in window pixels.
    void Centre(Bar* bar, const char* name, int& x, int& y) {
        // The rectangle is x, y, width and height in layout units and is scaled to window pixels.
        // With a scale of 2, a widget at x 20 with width 100 has its centre at (20 + 50) * 2 =
        // 140. If the entry was not drawn, the assertion leaves only this helper, and x and y keep
        // their old values.
        float rect[4];
        ASSERT_TRUE(bars::GetDrawnRect(bar, name, rect)) << name;
        x = static_cast<int>((rect[0] + rect[2] / 2) * scale);
        y = static_cast<int>((rect[1] + rect[3] / 2) * scale);
    }
    // A click as the window forwards it, one frame per event; true when every
    // event was consumed.
    bool Click(int x, int y) {
        bool consumed = bars::HandleEvent(Motion(x, y));
        bars::Draw();
        // The event is handled on the left of the "&&", so it is delivered even when an earlier
        // one was not consumed. With the operands swapped, a click outside the bars would stop
        // after its motion.
        consumed = bars::HandleEvent(MouseButton(true, x, y)) && consumed;
        bars::Draw();
        consumed = bars::HandleEvent(MouseButton(false, x, y)) && consumed;
        bars::Draw();
        return consumed;
    }
    // The whole text arrives as one input event. It goes to the field being edited, so a Click on
    // that field has to come first.
    void Type(const char* text) {
        bars::HandleEvent(TextInput(text));
        bars::Draw();
    }
    // Returns whether the key press was consumed. The release follows one frame later so that
    // Enter is not still held when the next step of a test begins.
    bool PressEnter() {
        const bool consumed = bars::HandleEvent(Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN));
        bars::Draw();
        bars::HandleEvent(Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN));
        bars::Draw();
        return consumed;
    }

    // Window pixels for each layout unit. A test that changes the window size must set this to
    // match, or Centre points at the wrong place.
    float scale = 1.0f;
};

TEST_F(BarFrameTest, VisibleBarWidgetChangesItsVariable) {
    // The window is twice the layout frame: bars keep their layout positions.
    scale = 2.0f;
    bars::WindowSize(2 * bars::kLayoutWidth, 2 * bars::kLayoutHeight);
    Bar* bar = bars::NewBar("Engine");
    bars::Define("Engine position='10 410' size='200 320' ");
    bool debug = false;
    unsigned char filter = 0;
    ASSERT_TRUE(bars::AddVarRW(bar, "DebugDraw", bars::kTypeBool, &debug, ""));
    ASSERT_TRUE(bars::AddVarRW(bar, "Select-Frog", bars::kTypeBool8, &filter, ""));
    // Rectangles come from the last frame, so one has to be drawn before any position can be asked
    // for.
    bars::Draw();
    ASSERT_TRUE(bars::WasDrawn(bar));
    float rect[4];
    ASSERT_TRUE(bars::GetDrawnRect(bar, "DebugDraw", rect));
    // The rectangle is still in layout units although the window is doubled: the bar starts at x
    // 10 and is 200 wide, so its right edge is at 210.
    EXPECT_GE(rect[0], 10);
    EXPECT_GE(rect[1], 410);
    EXPECT_LE(rect[0] + rect[2], 210);

    int x = 0;
    int y = 0;
    Centre(bar, "DebugDraw", x, y);
    EXPECT_TRUE(Click(x, y));
    EXPECT_TRUE(debug);
    Centre(bar, "Select-Frog", x, y);
    EXPECT_TRUE(Click(x, y));
    // One click sets the byte to exactly 1 and the next sets it back to 0.
    EXPECT_EQ(filter, 1);
    EXPECT_TRUE(Click(x, y));
    EXPECT_EQ(filter, 0);

    // Outside the bar nothing is consumed and nothing changes.
    EXPECT_FALSE(Click(2 * 600, 2 * 100));
    EXPECT_TRUE(debug);
}

TEST_F(BarFrameTest, HiddenBarDrawsAndConsumesNothing) {
    Bar* bar = bars::NewBar("Levels");
    bars::Define("Levels position='960 397' size='200 120' ");
    bool flag = false;
    ASSERT_TRUE(bars::AddVarRW(bar, "Flag", bars::kTypeBool, &flag, ""));
    bars::Draw();
    int x = 0;
    int y = 0;
    // The position is taken while the bar is shown, so that the very same point can be tried when
    // it is hidden and again when it is back.
    Centre(bar, "Flag", x, y);
    bars::Define("Levels visible=false");
    bars::Draw();
    EXPECT_FALSE(bars::WasDrawn(bar));
    EXPECT_FALSE(bars::HandleEvent(Motion(x, y)));
    EXPECT_FALSE(Click(x, y));
    EXPECT_FALSE(flag);
    // Shown again, the same click lands.
    bars::Define("Levels visible=true");
    bars::Draw();
    EXPECT_TRUE(Click(x, y));
    EXPECT_TRUE(flag);
}

TEST_F(BarFrameTest, ClosedGroupHidesItsMembers) {
    Bar* bar = bars::NewBar("Tools");
    int presses = 0;
    // The option names a group that does not exist yet, which creates it. The next line can
    // therefore close "Poles" by name.
    bars::AddButton(bar, "Pole", [](void* data) { ++*static_cast<int*>(data); }, &presses, "group=Poles");
    bars::Define("Tools/Poles opened=false");
    bars::Draw();
    float rect[4];
    // A member of a closed group has no rectangle, but the header of the group keeps one and can
    // be clicked.
    EXPECT_FALSE(bars::GetDrawnRect(bar, "Pole", rect));
    ASSERT_TRUE(bars::GetDrawnRect(bar, "Poles", rect));
    // Opening the group by its header shows the button, which then runs its callback.
    EXPECT_TRUE(Click(static_cast<int>(rect[0] + rect[2] / 2), static_cast<int>(rect[1] + rect[3] / 2)));
    int opened = 0;
    bars::GetParamInts(bar, "Poles", "opened", &opened, 1);
    EXPECT_EQ(opened, 1);
    int x = 0;
    int y = 0;
    // Click ends with a drawn frame, so the button already has a rectangle in the group that was
    // just opened.
    Centre(bar, "Pole", x, y);
    EXPECT_TRUE(Click(x, y));
    EXPECT_EQ(presses, 1);
}

// The callback destroys the bar whose button started it. Whatever runs the callback must not touch
// that bar or its entries afterwards.
TEST_F(BarFrameTest, ButtonCallbackMayDeleteItsBar) {
    Bar* bar = bars::NewBar("Pelican");
    struct Data {
        Bar* bar;
        int calls;
    } data{bar, 0};
    // The lambda cannot capture, so the bar handle and the counter travel together in one struct.
    bars::AddButton(bar, "Remove", [](void* d) {
        auto* self = static_cast<Data*>(d);
        ++self->calls;
        bars::DeleteBar(self->bar);
    }, &data, "");
    bars::Draw();
    int x = 0;
    int y = 0;
    Centre(bar, "Remove", x, y);
    Click(x, y);
    EXPECT_EQ(data.calls, 1);
    EXPECT_EQ(bars::FindBar("Pelican"), nullptr);
    // One more frame checks that drawing copes with the bar being gone.
    bars::Draw();
}

TEST_F(BarFrameTest, TextIsWrittenBackOnlyOnEnter) {
    Bar* bar = bars::NewBar("Name");
    std::string levelName = "old";
    // Six bytes hold five characters and the closing zero, which sets the limit checked at the
    // end.
    char shortName[6] = "abc";
    ASSERT_TRUE(bars::AddVarRW(bar, "LevelName", bars::kTypeStdString, &levelName, ""));
    ASSERT_TRUE(bars::AddVarRW(bar, "Short", bars::CharBufferType(sizeof shortName), shortName, ""));
    bars::Draw();

    int x = 0;
    int y = 0;
    Centre(bar, "LevelName", x, y);
    // While no field is being typed into, keys go to the game.
    EXPECT_FALSE(bars::HandleEvent(Key(true, SDL_SCANCODE_E, SDLK_e)));
    bars::HandleEvent(Key(false, SDL_SCANCODE_E, SDLK_e));
    // The click moves the keyboard to the field. From here until Enter, key presses count as
    // consumed, even those that carry no text.
    Click(x, y);
    EXPECT_TRUE(bars::HandleEvent(Key(true, SDL_SCANCODE_F, SDLK_f)));
    bars::HandleEvent(Key(false, SDL_SCANCODE_F, SDLK_f));
    Type("Forest");
    // The typed text lives in an edit buffer so far. Only Enter copies it to the variable, and it
    // is added behind the old text: "old" and "Forest" give "oldForest".
    EXPECT_EQ(levelName, "old");
    EXPECT_TRUE(PressEnter());
    EXPECT_EQ(levelName, "oldForest");
    // Enter also ended the edit, so the same key is free for the game again.
    EXPECT_FALSE(bars::HandleEvent(Key(true, SDL_SCANCODE_E, SDLK_e)));
    bars::HandleEvent(Key(false, SDL_SCANCODE_E, SDLK_e));

    // Hiding the bar of a field being typed into gives the keys back at once.
    Click(x, y);
    EXPECT_TRUE(bars::HandleEvent(Key(true, SDL_SCANCODE_E, SDLK_e)));
    bars::HandleEvent(Key(false, SDL_SCANCODE_E, SDLK_e));
    bars::Define("Name visible=false");
    bars::Draw();
    EXPECT_FALSE(bars::HandleEvent(Key(true, SDL_SCANCODE_E, SDLK_e)));
    bars::HandleEvent(Key(false, SDL_SCANCODE_E, SDLK_e));
    EXPECT_EQ(levelName, "oldForest");
    bars::Define("Name visible=true");
    bars::Draw();

    // The program's own changes show while the field is not edited.
    levelName = "Swamp";
    bars::Draw();
    // A fixed buffer takes what fits and stays terminated.
    Centre(bar, "Short", x, y);
    Click(x, y);
    // "abc" and "defghij" would make ten characters. Five fit in front of the closing zero, which
    // leaves "abcde".
    Type("defghij");
    PressEnter();
    EXPECT_STREQ(shortName, "abcde");
    EXPECT_EQ(levelName, "Swamp");
}

TEST_F(BarFrameTest, DragAndReleaseOfAClickOnABarAreConsumed) {
    Bar* bar = bars::NewBar("Engine");
    bars::Define("Engine position='10 10' size='200 200' ");
    float value = 1.0f;
    bars::AddVarRW(bar, "Value", bars::kTypeFloat, &value, "min=0 max=2 step=0.01");
    bars::Draw();
    // The press lands inside the bar, which covers 10 to 210 in both directions. From then on the
    // bars own the mouse until the release, even at (600, 600).
    EXPECT_TRUE(bars::HandleEvent(MouseButton(true, 100, 100)));
    bars::Draw();
    EXPECT_TRUE(bars::HandleEvent(Motion(600, 600)));
    EXPECT_TRUE(bars::HandleEvent(MouseButton(false, 600, 600)));
    bars::Draw();
    // Once released, the same motion outside is the game's again.
    EXPECT_FALSE(bars::HandleEvent(Motion(601, 600)));
    // Clicks that start outside the bars never become the bars'.
    EXPECT_FALSE(bars::HandleEvent(MouseButton(true, 600, 600)));
    EXPECT_FALSE(bars::HandleEvent(Motion(620, 600)));
    EXPECT_FALSE(bars::HandleEvent(MouseButton(false, 620, 600)));
    // A press in the scene released over a bar is the scene's release, so the
    // scene never keeps the button held.
    EXPECT_FALSE(bars::HandleEvent(MouseButton(true, 600, 600)));
    bars::HandleEvent(Motion(100, 100));
    // The pointer is over the bar now, yet the owner is decided by where the press happened and
    // not by where the release does.
    EXPECT_FALSE(bars::HandleEvent(MouseButton(false, 100, 100)));
    bars::Draw();
    // Buttons beyond the three are never the bars'.
    SDL_Event fourth = MouseButton(true, 100, 100);
    // SDL numbers the left, middle and right buttons 1 to 3. The point lies inside the bar, so the
    // number alone has to keep this press from being consumed.
    fourth.button.button = 4;
    EXPECT_FALSE(bars::HandleEvent(fourth));
}

// ---- Drawing into a real window ----

TEST_F(BarLayerTest, VisibleBarIsDrawnIntoTheWindow) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bars", 0, 0, bars::kLayoutWidth, bars::kLayoutHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    bars::AttachWindow(window, context);
    ASSERT_TRUE(bars::IsAttached());

    Bar* bar = bars::NewBar("Engine");
    float gravity = -9.8f;
    bars::AddVarRW(bar, "Gravity", bars::kTypeFloat, &gravity, "");
    bars::Define("Engine position='10 410' size='200 320' color='200 40 40' alpha=255");

    // OpenGL counts rows from the bottom and the layout counts them from the top, so the row is
    // flipped: 0 from the top reads kLayoutHeight - 1. The result packs red, green and blue into
    // one number and leaves alpha out, so black is 0.
    auto pixelAt = [](int x, int yFromTop) {
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadPixels(x, bars::kLayoutHeight - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return (rgba[0] << 16) | (rgba[1] << 8) | rgba[2];
    };
    // Clearing to black each time means that a pixel other than 0 was drawn by the bars in this
    // frame. The error check catches OpenGL errors raised while drawing.
    auto frame = [&] {
        glViewport(0, 0, bars::kLayoutWidth, bars::kLayoutHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        bars::Draw();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    };

    bars::Define("Engine visible=false");
    frame();
    // The point lies within the bar's area, x 10 to 210 and y 410 to 730, so it stays black only
    // because the bar is hidden.
    EXPECT_EQ(pixelAt(110, 700), 0);
    bars::Define("Engine visible=true");
    frame();
    frame();
    EXPECT_NE(pixelAt(110, 700), 0);  // inside the bar
    EXPECT_EQ(pixelAt(600, 300), 0);  // elsewhere
    // The viewport the renderer had is back.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], bars::kLayoutWidth);

    bars::Terminate();  // detaches while the context still exists
    EXPECT_FALSE(bars::IsAttached());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
