/*
 * Checks how a Tool turns one frame's input bits into command calls, without running the commands'
 * real work. A recording subclass overrides the operations, so each test sets the input word and
 * the tool's flags, runs one update, and compares the recorded names with an expected list. The
 * tool reads input through a pointer to the test's own variable, so assigning that variable is all
 * it takes to feed it a frame. Commands must be registered before an update is run. The last test
 * needs none of this and only derives a short name from a tool path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/InputFlags.h"
#include "editor/Tool.h"
#include "engine/GameEngine.h"
#include "objects/Object.h"

namespace {

using namespace InputFlags;

// A tool that records which of its command operations ran, in order, and
// does nothing else.
class ProbeTool : public Tool {
public:
    ProbeTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : Tool(engine, cursor, input) {
        m_toolPath = "Probe/Recorder";
    }
    // Shared by all overrides below, so it keeps call order across operations; a test that runs
    // several cases has to clear it between them.
    std::vector<std::string> calls;

    // The overrides do not call the base, so a recorded command leaves the tool's flags and
    // current object as the test set them. That is why one update can record "Stop" and still go
    // on to "Void".
    void MoveObject() override { calls.push_back("MoveObject"); }
    void DestroyObject() override { calls.push_back("DestroyObject"); }
    void CopyObject() override { calls.push_back("CopyObject"); }
    void Stop() override { calls.push_back("Stop"); }
    void ResetFlags() override { calls.push_back("ResetFlags"); }
    void Void() override { calls.push_back("Void"); }
    void FixObject() override { calls.push_back("FixObject"); }
    void LookForObject() override { calls.push_back("LookForObject"); }
    void TweakAltKeyMouseWheelUp() override { calls.push_back("TweakAltKeyMouseWheelUp"); }
    void TweakAltKeyMouseWheelDown() override { calls.push_back("TweakAltKeyMouseWheelDown"); }
    void TweakCtrlKeyMouseWheelUp() override { calls.push_back("TweakCtrlKeyMouseWheelUp"); }
    void TweakCtrlKeyMouseWheelDown() override { calls.push_back("TweakCtrlKeyMouseWheelDown"); }
    void TweakCtrlKeyMouseMotion() override { calls.push_back("TweakCtrlKeyMouseMotion"); }
    void TweakAltKeyMouseMotion() override { calls.push_back("TweakAltKeyMouseMotion"); }
    void TweakShiftKeyMouseMotion() override { calls.push_back("TweakShiftKeyMouseMotion"); }
    void TweakZKeyMouseMotion() override { calls.push_back("TweakZKeyMouseMotion"); }
    void TweakXKeyMouseMotion() override { calls.push_back("TweakXKeyMouseMotion"); }
    void TweakXKeyPressed() override { calls.push_back("TweakXKeyPressed"); }
    void TweakZKeyPressed() override { calls.push_back("TweakZKeyPressed"); }
    void TweakCtrlKeyZKeyPressed() override { calls.push_back("TweakCtrlKeyZKeyPressed"); }
    void TweakCtrlKeyXKeyPressed() override { calls.push_back("TweakCtrlKeyXKeyPressed"); }
    void TweakAltKeyZKeyPressed() override { calls.push_back("TweakAltKeyZKeyPressed"); }
    void TweakAltKeyXKeyPressed() override { calls.push_back("TweakAltKeyXKeyPressed"); }
};

class ToolCommands : public ::testing::Test {
protected:
    // The probe keeps the addresses of cursor and input and a reference to the engine, so those
    // members are declared before it and outlive it. Changing the member order would break that.
    ToolCommands() : probe(engine, &cursor, &input), object(engine) {
        engine.GetObjectManager().Init();
        probe.RegisterCommands();
    }
    ~ToolCommands() override { engine.GetObjectManager().Shutdown(); }

    GameEngine engine;
    Vector4 cursor;
    uint32_t input = 0;
    ProbeTool probe;
    Object object;
};

// The count is exact, so registering one more command fails here until the number is changed. Of
// the order, only the first key is checked.
TEST_F(ToolCommands, EveryToolHasTheThirtyCommandsInNameOrder) {
    EXPECT_EQ(probe.Commands().size(), 30u);
    EXPECT_EQ(probe.Commands().begin()->first, "Box");
    EXPECT_TRUE(probe.Commands().count("SelectionBoxUsed"));
}

// At most one tweak command runs a frame; Alt comes before Ctrl, and a
// combined key takes the place of the plain one.
TEST_F(ToolCommands, TheFirstTweakWhoseKeysAreHeldIsTheOnlyOneThatRuns) {
    struct Case {
        bool selected;
        uint32_t bits;
        const char* expected;  // null: none runs
    };
    // The first two rows hold the same bits and differ only in selection: with an object selected
    // the Alt drag runs, without one nothing does. Key presses and wheel steps run unselected, but
    // a wheel step with no modifier key runs nothing.
    const Case cases[] = {
        {true, AltKeyHeld | CtrlKeyHeld | LeftMouseHeld, "TweakAltKeyMouseMotion"},
        {false, AltKeyHeld | CtrlKeyHeld | LeftMouseHeld, nullptr},
        {true, CtrlKeyHeld | LeftMouseHeld, "TweakCtrlKeyMouseMotion"},
        {true, ShiftKeyHeld | LeftMouseHeld, "TweakShiftKeyMouseMotion"},
        {true, ZKeyHeld | LeftMouseHeld, "TweakZKeyMouseMotion"},
        {false, CtrlKeyHeld | ZKeyPressed, "TweakCtrlKeyZKeyPressed"},
        {false, ZKeyPressed, "TweakZKeyPressed"},
        {false, AltKeyHeld | XKeyPressed, "TweakAltKeyXKeyPressed"},
        {false, AltKeyHeld | CtrlKeyHeld | XKeyPressed, "TweakAltKeyXKeyPressed"},
        {false, XKeyPressed, "TweakXKeyPressed"},
        {false, AltKeyHeld | MouseWheelUp, "TweakAltKeyMouseWheelUp"},
        {false, CtrlKeyHeld | MouseWheelDown, "TweakCtrlKeyMouseWheelDown"},
        {false, MouseWheelDown, nullptr},
        {false, LeftMouseHeld | RightMouseReleased, nullptr},
    };
    for (const Case& c : cases) {
        probe.calls.clear();
        probe.m_selected = c.selected;
        input = c.bits;
        const bool ran = probe.RunTweakCommands();
        EXPECT_EQ(ran, c.expected != nullptr) << std::hex << c.bits;
        if (c.expected != nullptr) {
            // Comparing the whole list, not just its first entry, also catches a second tweak
            // running in the same frame.
            EXPECT_EQ(probe.calls, std::vector<std::string>{c.expected}) << std::hex << c.bits;
        } else {
            EXPECT_TRUE(probe.calls.empty()) << std::hex << c.bits;
        }
    }
}

// What the per-frame updates run for a frame's bits.
TEST_F(ToolCommands, PlacingAndSelectedUpdatesRunTheCommandsOfTheFrame) {
    struct Case {
        const char* what;
        bool placing;
        uint32_t bits;
        std::vector<std::string> expected;
    };
    // Lists are compared in order. Shift with the left button held gives the tweak first and then
    // "MoveObject", so a tweak does not replace the drag. While placing, a held left button
    // suppresses even "Void", and its release gives "Void" before "FixObject".
    const Case cases[] = {
        {"placing, mouse up", true, 0, {"Void"}},
        {"placing, left release drops", true, LeftMouseReleased, {"Void", "FixObject"}},
        {"placing, left held", true, LeftMouseHeld, {}},
        {"placing, right release stops", true, RightMouseReleased, {"Stop", "Void"}},
        {"placing, ctrl x released", true, CtrlKeyHeld | XKeyPressed, {"Void", "TweakCtrlKeyXKeyPressed"}},
        {"selected, left held drags", false, LeftMouseHeld, {"MoveObject"}},
        {"selected, left release", false, LeftMouseReleased, {"ResetFlags"}},
        {"selected, ctrl c copies", false, CtrlKeyHeld | CKeyPressed, {"CopyObject"}},
        {"selected, c alone", false, CKeyPressed, {}},
        {"selected, delete", false, DeleteKeyPressed, {"DestroyObject"}},
        {"selected, right release", false, RightMouseReleased, {"Stop"}},
        {"selected, shift drag", false, ShiftKeyHeld | LeftMouseHeld, {"TweakShiftKeyMouseMotion", "MoveObject"}},
    };
    for (const Case& c : cases) {
        probe.calls.clear();
        // Placing commands other than "Stop" need a current object, so each case points the probe
        // at the fixture's own.
        probe.m_currentObject = &object;
        probe.m_placing = c.placing;
        probe.m_selected = !c.placing;
        input = c.bits;
        if (c.placing) {
            probe.PlacingUpdate();
        } else {
            probe.SelectedUpdate();
        }
        EXPECT_EQ(probe.calls, c.expected) << c.what;
    }
}

// The fixture is built anew for each test, so no current object carries over from the test above.
// The bits would otherwise also drop the object and run the Alt and X tweak; only the right
// release still acts.
TEST_F(ToolCommands, PlacingWithNoObjectRunsOnlyStopAndIsNotBusy) {
    probe.m_placing = true;
    input = LeftMouseReleased | RightMouseReleased | AltKeyHeld | XKeyPressed;
    EXPECT_FALSE(probe.PlacingUpdate());
    EXPECT_EQ(probe.calls, std::vector<std::string>{"Stop"});
}

TEST(ToolNames, TheShortNameIsThePathAfterItsLastSlash) {
    GameEngine engine;
    Vector4 cursor;
    uint32_t input = 0;
    ProbeTool tool(engine, &cursor, &input);
    // A path without a slash is its own short name, and one that ends in a slash gives an empty
    // name.
    const std::pair<const char*, const char*> cases[] = {
        {"Trigger/Battle/CreateBattle", "CreateBattle"}, {"Audio", "Audio"}, {"Pole/", ""}};
    for (const auto& [path, name] : cases) {
        tool.m_toolPath = path;
        EXPECT_EQ(tool.GetShortName(), name) << path;
    }
}

}  // namespace
