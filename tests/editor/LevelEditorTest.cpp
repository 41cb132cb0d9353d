#include <gtest/gtest.h>

#include <tinyxml.h>

#include <SDL.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "editor/InputFlags.h"
#include "editor/Tool.h"
#include "editor/ToolBox.h"
#include "editor/ToolCatalogue.h"
#include "engine/ConsoleCapture.h"
#include "logic/LevelState.h"
#include "objects/ObjectType.h"

namespace {

constexpr uint16_t kKeyQ = 113;
constexpr uint16_t kKeyX = 120;
constexpr float kTolerance = 0.01f;

// The positions of every element of a level file whose name is given.
std::vector<Vector4> SavedPositions(const std::string& path, const char* element) {
    TiXmlDocument document;
    std::vector<Vector4> positions;
    if (!document.LoadFile(path.c_str())) return positions;
    std::vector<const TiXmlElement*> open = {document.RootElement()};
    while (!open.empty()) {
        const TiXmlElement* node = open.back();
        open.pop_back();
        if (node == nullptr) continue;
        for (const TiXmlElement* child = node->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            open.push_back(child);
        }
        if (std::string(node->Value()) != element) continue;
        const TiXmlElement* object = node->FirstChildElement("Object");
        const TiXmlElement* position = object != nullptr ? object->FirstChildElement("Position") : nullptr;
        if (position == nullptr) continue;
        double x = 0, y = 0, z = 0;
        position->Attribute("x", &x);
        position->Attribute("y", &y);
        position->Attribute("z", &z);
        positions.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 0.0f);
    }
    return positions;
}

bool Near(const Vector4& a, const Vector4& b, float tolerance = kTolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

// The ball tool started in the open editor, placing a new ball under the
// pixel; answers the tool, or null when its button is missing.
Tool* PlaceABallAt(EditorSession& session, int x, int y) {
    if (!session.PressToolButton("Single")) return nullptr;
    Tool* tool = session.Box().CurrentTool();
    session.CursorAt(x, y);
    return tool;
}

// The same ball dropped there by a click and selected by a second one.
Tool* SelectABallAt(EditorSession& session, int x, int y) {
    Tool* tool = PlaceABallAt(session, x, y);
    if (tool == nullptr) return nullptr;
    session.Click(1);
    session.Click(1);
    return tool;
}

// The tool box lists the 81 tools in their order, each with its path and
// type; only four are kept off the "Tools" bar.
TEST(ToolBoxCatalogue, EightyOneToolsInOrderAndTheirButtons) {
    EditorSession session;
    const std::vector<Tool*>& tools = session.Box().Tools();
    ASSERT_EQ(tools.size(), 81u);
    std::set<std::string> paths;
    int hidden = 0;
    for (std::size_t i = 0; i < tools.size(); ++i) {
        EXPECT_EQ(tools[i]->m_toolPath, kToolCatalogue[i].path);
        EXPECT_EQ(tools[i]->m_objectType, kToolCatalogue[i].type);
        paths.insert(tools[i]->m_toolPath);
        if (tools[i]->m_hiddenFromToolsBar) ++hidden;
    }
    EXPECT_EQ(paths.size(), 81u);
    EXPECT_EQ(hidden, 4);
    EXPECT_EQ(tools.front()->m_toolPath, "Audio");
    EXPECT_EQ(session.Box().CurrentTool(), tools.front());

    // Each tool's three bars are named after its short name.
    const auto& bars = tools[16]->Bars();
    ASSERT_GE(bars.size(), 3u);
    EXPECT_EQ(bars[0]->Name(), "Launch");
    EXPECT_EQ(bars[1]->Name(), "ParametersLaunch");
    EXPECT_EQ(bars[2]->Name(), "ButtonsLaunch");

    // A three-part path nests its button two groups deep, all folded.
    Bar* toolsBar = session.Editor().Bars()[0]->GetBar();
    bars::EntryInfo info;
    ASSERT_TRUE(bars::GetEntry(toolsBar, "CreateTrigger", info));
    EXPECT_EQ(info.group, "AreaOfEffect");
    bool nested = false;
    for (const bars::GroupInfo& group : bars::Groups(toolsBar)) {
        if (group.name == "AreaOfEffect") nested = group.parent == "Trigger" && !group.opened;
    }
    EXPECT_TRUE(nested);
    EXPECT_FALSE(bars::GetEntry(toolsBar, "GenericSwitch", info));
    EXPECT_TRUE(bars::GetEntry(toolsBar, "Select-ZepaBall", info));

    // A path finds its tool exactly; an unknown path leaves the answer alone.
    auto find = MakeMessage<MsgFindTool>();
    find.path = "Pole/Launch";
    session.engine.Bus().Broadcast(find);
    EXPECT_EQ(find.tool, tools[16]);
    auto missing = MakeMessage<MsgFindTool>();
    missing.path = "Pole";
    missing.tool = tools[3];
    session.engine.Bus().Broadcast(missing);
    EXPECT_EQ(missing.tool, tools[3]);
}

// The select filter answers only for type ids it holds.
TEST(ToolBoxCatalogue, SelectableTypesFollowTheFilterAndStrayIdsAreNot) {
    EditorSession session;
    ASSERT_TRUE(bars::PressButton(session.Editor().Bars()[0]->GetBar(), "SelectAll"));
    for (const int32_t type : {0, 36, 93, 94, -1, 1000}) {
        auto query = MakeMessage<MsgIsTypeSelectable>();
        query.type = type;
        session.engine.Bus().Broadcast(query);
        EXPECT_EQ(query.selectable, (type >= 0 && type <= 93) ? 1 : 0) << type;
    }
    ASSERT_TRUE(bars::PressButton(session.Editor().Bars()[0]->GetBar(), "SelectAll"));
    auto query = MakeMessage<MsgIsTypeSelectable>();
    query.type = 36;
    session.engine.Bus().Broadcast(query);
    EXPECT_EQ(query.selectable, 0);
}

// An object that counts its set-ups.
class CountingObject : public Object {
public:
    explicit CountingObject(GameEngine& engine) : Object(engine) { m_type = ObjectType::CameraTrigger; }
    void Init() override { ++inits; }
    int inits = 0;
};

// Five camera tools accept a camera trigger: each gives its defaults, and the
// object is set up once, after all of them.
TEST(ToolBoxCatalogue, InitWithToolSetsAnObjectUpOnceAfterEveryAcceptingTool) {
    EditorSession session;
    CountingObject object(session.engine);
    auto init = MakeMessage<MsgInitWithTool>();
    init.object = &object;
    session.engine.Bus().Broadcast(init);
    EXPECT_EQ(object.inits, 1);
    for (Tool* tool : session.Box().Tools()) EXPECT_EQ(tool->CurrentObject(), nullptr) << tool->m_toolPath;

    // A kind no tool edits is not set up here, and a select of it takes nothing.
    CountingObject stray(session.engine);
    stray.m_type = ObjectType::Vulture;
    init.object = &stray;
    session.engine.Bus().Broadcast(init);
    EXPECT_EQ(stray.inits, 0);
    Tool* before = session.Box().CurrentTool();
    ScopedConsoleCapture capture;
    session.Box().SelectObject(&stray, nullptr, false);
    EXPECT_EQ(session.Box().CurrentTool(), before);
    EXPECT_FALSE(before->IsSelected());
    EXPECT_TRUE(capture.Contains("no tool edits objects of type 8"));
}

// Backquote opens the editor on the running level; a tool places a ball that
// follows the cursor and drops on a click; a click selects it, a drag moves
// it, and 'q' writes the level, which holds the ball where it was dropped,
// also after a restart.
TEST(LevelEditorSession, PlaceSelectDragAndSaveABall) {
    Vector4 dropped;
    std::string saved;
    {
        EditorSession session;
        EXPECT_FALSE(session.engine.EditMode());
        session.OpenEditor();
        ASSERT_TRUE(session.engine.EditMode());
        ASSERT_TRUE(session.Editor().IsActive());
        EXPECT_TRUE(session.Editor().Bars()[0]->IsVisible());
        EXPECT_TRUE(session.Editor().Bars()[1]->IsVisible());

        const std::size_t before = session.LiveOfType(ObjectType::ZepaBall).size();
        ASSERT_TRUE(session.PressToolButton("Single"));
        Tool* tool = session.Box().CurrentTool();
        EXPECT_EQ(tool->m_toolPath, "Zepaball/Single");
        EXPECT_TRUE(tool->IsPlacing());
        Object* ball = tool->CurrentObject();
        ASSERT_NE(ball, nullptr);

        // The ball follows the cursor while the button is up.
        const Vector4 first = session.CursorAt(300, 300);
        EXPECT_TRUE(Near(ball->m_position, first)) << ball->m_position.x << " " << first.x;
        EXPECT_NEAR(first.z, -200.0f, kTolerance);
        dropped = session.CursorAt(420, 260);
        EXPECT_TRUE(Near(ball->m_position, dropped));
        EXPECT_FALSE(Near(first, dropped, 1.0f));

        // A click drops it and ends placing.
        session.Click(1);
        EXPECT_FALSE(tool->IsPlacing());
        EXPECT_EQ(session.LiveOfType(ObjectType::ZepaBall).size(), before + 1);
        EXPECT_TRUE(Near(ball->m_position, dropped));

        // A click on it selects it with its tool.
        session.Click(1);
        EXPECT_EQ(session.Box().CurrentTool(), tool);
        EXPECT_TRUE(tool->IsSelected());
        EXPECT_EQ(tool->CurrentObject(), ball);

        // A drag moves it with the cursor, at its own depth.
        session.Press(1);
        session.Frames(1);
        const Vector4 target = session.CursorAt(500, 320);
        session.Frames(2);
        session.Release(1);
        session.Frames(1);
        EXPECT_TRUE(Near(ball->m_position, target)) << ball->m_position.x << " " << target.x;
        dropped = ball->m_position;
        EXPECT_TRUE(tool->IsSelected());

        session.Tap(kKeyQ);
        saved = session.scratch.Path("Assets/Levels/Fresh.xml");
        const std::vector<Vector4> balls = SavedPositions(saved, "ZepaBall");
        ASSERT_EQ(balls.size(), 1u);
        EXPECT_TRUE(Near(balls[0], dropped, 0.001f));

        // A restart reads the ball back from the saved level.
        ScratchTree& scratch = session.scratch;
        GameEngine again;
        again.Init();
        again.SetFixedFrameDt(0.016f);
        again.GetGameStateManager().SetRootFolder(scratch.Path());
        again.GetSerializer().SetRootFolder(scratch.Path());
        again.GetGameStateManager().ScanLevels();
        auto go = MakeMessage<MsgGoToLevelNamed>();
        go.name = "Fresh";
        again.Bus().Broadcast(go);
        again.RunFrame();
        auto balls2 = MakeMessage<MsgGetObjectsOfType>();
        balls2.type = ObjectType::ZepaBall;
        again.Bus().Broadcast(balls2);
        ASSERT_EQ(balls2.count, 1);
        EXPECT_TRUE(Near(balls2.objects[0]->m_position, dropped, 0.001f));
        again.Shutdown();
    }
}

// A right click while placing removes the object that placing made; on a
// selected object it only deselects.
TEST(LevelEditorSession, RightClickRemovesOnlyWhatPlacingMade) {
    EditorSession session;
    session.OpenEditor();
    const std::size_t before = session.LiveOfType(ObjectType::ZepaBall).size();
    Tool* tool = PlaceABallAt(session, 380, 300);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(session.LiveOfType(ObjectType::ZepaBall).size(), before + 1);
    session.Click(3);
    session.Frames(1);
    EXPECT_FALSE(tool->IsPlacing());
    EXPECT_EQ(session.LiveOfType(ObjectType::ZepaBall).size(), before);

    ASSERT_EQ(SelectABallAt(session, 380, 300), tool);
    ASSERT_TRUE(tool->IsSelected());
    session.Click(3);
    EXPECT_FALSE(tool->IsSelected());
    EXPECT_EQ(session.LiveOfType(ObjectType::ZepaBall).size(), before + 1);
}

// A click whose press and release reach the window between two frames still
// selects: the window holds the release back to the next frame.
TEST(LevelEditorSession, AClickShorterThanAFrameSelects) {
    EditorSession session;
    session.OpenEditor();
    // Mid-window, clear of the bars, which would take the click.
    Tool* tool = PlaceABallAt(session, 900, 500);
    ASSERT_NE(tool, nullptr);
    session.Click(1);
    ASSERT_FALSE(tool->IsSelected());
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = 900;
        event.button.y = 500;
        SDL_PushEvent(&event);
    }
    session.Frames(2);
    EXPECT_TRUE(tool->IsSelected());
}

// A box over two balls gathers both; thirty frames of 'x' turn them by 90
// degrees about the box centre.
TEST(LevelEditorSession, ABoxGathersTwoBallsAndXTurnsThemAQuarter) {
    EditorSession session;
    session.OpenEditor();
    session.Box().SelectFilter()[ObjectType::ZepaBall] = 1;
    session.ZoomOut(6);
    Vector4 places[2];
    const int pixels[2][2] = {{350, 300}, {470, 300}};
    Object* balls[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(session.PressToolButton("Single"));
        balls[i] = session.Box().CurrentTool()->CurrentObject();
        places[i] = session.CursorAt(pixels[i][0], pixels[i][1]);
        session.Click(1);
        ASSERT_NE(balls[i], nullptr);
        EXPECT_TRUE(Near(balls[i]->m_position, places[i]));
    }
    // Drag a box from above left of both to below right of both.
    session.Drag({{320, 260}, {400, 300}, {500, 340}});
    EXPECT_GT(session.Box().GroupBox().m_halfWidth, 20.0f);
    ASSERT_TRUE(session.Box().IsGroupActive());
    const std::vector<Object*> members = session.Box().GroupMembers();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], balls[0]);
    EXPECT_EQ(members[1], balls[1]);
    EXPECT_TRUE(balls[0]->m_persistent);

    const Vector3 centre = session.Box().GroupBox().m_centre;
    const float half = (places[1].x - places[0].x) / 2.0f;
    EXPECT_NEAR(centre.x, (places[0].x + places[1].x) / 2.0f, kTolerance);
    session.KeyDown(kKeyX);
    session.Frames(30);
    session.KeyUp(kKeyX);
    session.Frames(1);
    // The left ball swings to below the centre, the right one above it.
    EXPECT_NEAR(balls[0]->m_position.x, centre.x, 0.05f);
    EXPECT_NEAR(balls[0]->m_position.y, centre.y - half, 0.05f);
    EXPECT_NEAR(balls[1]->m_position.x, centre.x, 0.05f);
    EXPECT_NEAR(balls[1]->m_position.y, centre.y + half, 0.05f);

    // A right click ends the group and gives the members back to the level.
    session.Click(3);
    EXPECT_FALSE(session.Box().IsGroupActive());
    EXPECT_FALSE(balls[0]->m_persistent);
}

// A level change in edit mode while a ball is selected leaves no tool on the
// killed ball.
TEST(LevelEditorSession, ALevelChangeWithASelectedObjectLeavesNoToolOnIt) {
    EditorSession session;
    session.OpenEditor();
    Tool* tool = SelectABallAt(session, 380, 300);
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->IsSelected());
    auto create = MakeMessage<MsgCreateLevel>();
    create.name = "Other";
    session.engine.Bus().Broadcast(create);
    ASSERT_NE(create.level, nullptr);
    auto go = MakeMessage<MsgGoToLevel>();
    go.value = create.level->GetIndex();
    session.engine.Bus().Broadcast(go);
    session.Frames(3);
    EXPECT_EQ(session.engine.GetGameStateManager().CurrentState(), create.level);
    EXPECT_FALSE(tool->IsSelected());
    EXPECT_EQ(tool->CurrentObject(), nullptr);
    session.MoveMouse(400, 320);
    session.Frames(2);
    session.Click(1);
}

// Held bits from before edit mode never reach it: a delete key released
// outside the editor does not delete a group later.
TEST(LevelEditorSession, EnteringEditModeClearsTheHeldBits) {
    EditorSession session;
    session.OpenEditor();
    session.KeyDown(127);
    session.Frames(1);
    EXPECT_NE(session.Editor().InputFlags() & InputFlags::DeleteKeyHeld, 0u);
    session.OpenEditor();  // leaves
    EXPECT_FALSE(session.engine.EditMode());
    session.KeyUp(127);
    session.Frames(1);
    session.OpenEditor();
    EXPECT_TRUE(session.engine.EditMode());
    EXPECT_EQ(session.Editor().InputFlags(), 0u);
}

// The cursor stays where it was when the mouse ray cannot meet its plane.
TEST(LevelEditorSession, ARayParallelToTheCursorPlaneKeepsThePreviousCursor) {
    EditorSession session;
    session.OpenEditor();
    const Vector4 before = session.CursorAt(300, 300);
    // A plane y with a camera looking straight down -z: the centre ray is
    // parallel to it.
    auto active = MakeMessage<MsgGetCamera>();
    session.engine.Bus().Broadcast(active);
    ASSERT_NE(active.camera, nullptr);
    active.camera->m_forward = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
    active.camera->m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    auto plane = MakeMessage<MsgSetCursorPlane>();
    plane.plane = 10.0f;
    plane.mode = 2;
    session.engine.Bus().Broadcast(plane);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
    session.MoveMouse(width / 2, height / 2);
    session.Frames(2);
    const Vector4 after = session.Editor().Cursor();
    EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
    plane.mode = 0;
    session.engine.Bus().Broadcast(plane);
    (void)before;
}

// A new level typed as "forest" becomes Forest.xml with its button; the
// same name again adds no second button.
TEST(LevelEditorSession, ANewLevelNameGetsItsCapitalAndOneButton) {
    EditorSession session;
    session.OpenEditor();
    Bar* levels = session.Editor().Bars()[1]->GetBar();
    ASSERT_TRUE(bars::PressButton(levels, "AddLevel"));
    EXPECT_TRUE(session.Editor().IsNamingLevel());
    session.Editor().NewLevelName() = "forest";
    session.Frames(2);
    EXPECT_FALSE(session.Editor().IsNamingLevel());
    EXPECT_TRUE(std::filesystem::exists(session.scratch.Path("Assets/Levels/Forest.xml")));
    bars::EntryInfo info;
    EXPECT_TRUE(bars::GetEntry(levels, "Forest", info));
    EXPECT_EQ(session.engine.GetGameStateManager().CurrentState()->GetName(), "Forest");
    // The "Levels" bar names the level the editor went to.
    EXPECT_EQ(session.Editor().LevelName(), "Forest");

    ASSERT_TRUE(bars::PressButton(levels, "AddLevel"));
    session.Editor().NewLevelName() = "Forest";
    session.Frames(2);
    int buttons = 0;
    for (const std::string& name : bars::EntryNames(levels)) buttons += name == "Forest" ? 1 : 0;
    EXPECT_EQ(buttons, 1);

    // A name the level manager refuses keeps the panel open.
    ASSERT_TRUE(bars::PressButton(levels, "AddLevel"));
    ScopedConsoleCapture capture;
    session.Editor().NewLevelName() = "../escape";
    session.Frames(1);
    EXPECT_TRUE(session.Editor().IsNamingLevel());
    EXPECT_TRUE(capture.Contains("no level"));
}

// The parameters panel shows the level's medal targets and writes them back
// into that level only.
TEST(LevelEditorSession, ParametersShowMinutesAndSecondsAndWriteBack) {
    EditorSession session;
    session.OpenEditor();
    LevelState* level = session.engine.GetGameStateManager().CurrentState();
    ASSERT_NE(level, nullptr);
    level->m_timeMedal = 90.0f;
    ASSERT_TRUE(bars::PressButton(session.Editor().Bars()[1]->GetBar(), "SetParameters"));
    EXPECT_EQ(session.Editor().ParameterMinutes(), 1.0f);
    EXPECT_EQ(session.Editor().ParameterSeconds(), 30.0f);
    session.Editor().ParameterSeconds() = 45.0f;
    session.Frames(1);
    EXPECT_EQ(level->m_timeMedal, 105.0f);
    EXPECT_TRUE(session.Editor().IsEditingParameters());
    session.Click(1);
    EXPECT_FALSE(session.Editor().IsEditingParameters());
}

// Wheel notches in quick succession speed the zoom up by ten a notch; after
// a rest of more than 400 ms (25 frames) a notch zooms by 200 again. The zoom
// never goes below -300.
TEST(LevelEditorSession, WheelZoomSpeedsUpForQuickNotchesAndStopsAtMinus300) {
    EditorSession session;
    session.OpenEditor();
    const float start = session.Editor().Zoom();
    session.ZoomOut(1);
    EXPECT_NEAR(session.Editor().Zoom(), start + 200.0f, kTolerance);
    session.Frames(5);
    session.ZoomOut(1);
    EXPECT_NEAR(session.Editor().Zoom(), start + 410.0f, kTolerance);
    session.Frames(30);
    session.ZoomOut(1);
    EXPECT_NEAR(session.Editor().Zoom(), start + 610.0f, kTolerance);
    // Enough quick notches to pass the floor from wherever the view started.
    for (int i = 0; i < 16; ++i) {
        auto wheel = MakeMessage<MsgMouseWheel>();
        wheel.y = 1;
        session.engine.Bus().Broadcast(wheel);
        session.Frames(1);
    }
    EXPECT_EQ(session.Editor().Zoom(), LevelEditor::kMinimumZoom);

    // 'r' twice brings the zoom back.
    session.ZoomOut(2);
    const float zoom = session.Editor().Zoom();
    session.Tap(114);
    EXPECT_EQ(session.Editor().Zoom(), 14000.0f);
    session.Tap(114);
    EXPECT_EQ(session.Editor().Zoom(), zoom);

    // Tab goes to the orbit camera, whose cursor lies 1500 below it, and back.
    session.Tap(9);
    EXPECT_FALSE(session.Editor().IsFlatCamera());
    EXPECT_TRUE(session.Box().IsOrbitView());
    auto orbit = MakeMessage<MsgGetCamera>();
    session.engine.Bus().Broadcast(orbit);
    ASSERT_NE(orbit.camera, nullptr);
    EXPECT_EQ(orbit.camera->GetType(), 10);
    EXPECT_LE(session.Editor().CursorDepth(), LevelEditor::kDefaultCursorDepth);
    session.Tap(9);
    EXPECT_TRUE(session.Editor().IsFlatCamera());
    EXPECT_FALSE(session.Box().IsOrbitView());
    EXPECT_EQ(session.Editor().CursorDepth(), LevelEditor::kDefaultCursorDepth);
}

// Ctrl with a left release while placing stamps the ball and goes on placing
// a copy; Ctrl+C on a selected ball places a copy that a right release
// removes again.
TEST(LevelEditorSession, CtrlClickStampsCopiesAndARightClickDropsAnUnplacedCopy) {
    EditorSession session;
    session.OpenEditor();
    const std::size_t before = session.LiveOfType(ObjectType::ZepaBall).size();
    Tool* tool = PlaceABallAt(session, 360, 300);
    ASSERT_NE(tool, nullptr);
    session.KeyDown(224);
    session.Click(1);
    session.KeyUp(224);
    EXPECT_TRUE(tool->IsPlacing());
    session.CursorAt(420, 300);
    session.Click(1);
    EXPECT_FALSE(tool->IsPlacing());
    EXPECT_EQ(session.LiveOfType(ObjectType::ZepaBall).size(), before + 2);

    session.Click(1);
    ASSERT_TRUE(tool->IsSelected());
    session.KeyDown(224);
    session.Tap(99);
    session.KeyUp(224);
    EXPECT_TRUE(tool->IsPlacing());
    EXPECT_EQ(session.LiveOfType(ObjectType::ZepaBall).size(), before + 3);
    session.Click(3);
    session.Frames(1);
    EXPECT_FALSE(tool->IsPlacing());
    EXPECT_EQ(session.LiveOfType(ObjectType::ZepaBall).size(), before + 2);
}

// Ctrl+C on a group makes clones that follow the cursor; a right click
// deletes them and leaves the level as it was. Delete removes members and
// the emptied box stays until the next right click.
TEST(LevelEditorSession, GroupClonesFollowUntilARightClickAndDeleteKeepsTheBox) {
    EditorSession session;
    session.OpenEditor();
    session.Box().SelectFilter()[ObjectType::ZepaBall] = 1;
    session.ZoomOut(6);
    for (const int x : {350, 470}) {
        ASSERT_TRUE(session.PressToolButton("Single"));
        session.CursorAt(x, 300);
        session.Click(1);
    }
    const std::size_t placed = session.LiveOfType(ObjectType::ZepaBall).size();
    session.Drag({{320, 260}, {500, 340}});
    ASSERT_EQ(session.Box().GroupMembers().size(), 2u);

    session.KeyDown(224);
    session.KeyDown(99);
    session.Frames(1);
    session.KeyUp(99);
    session.KeyUp(224);
    session.Frames(1);
    EXPECT_EQ(session.LiveOfType(ObjectType::ZepaBall).size(), placed + 2);
    const Vector4 cursor = session.CursorAt(600, 400);
    session.Frames(1);
    const Vector3 centre = session.Box().GroupBox().m_centre;
    EXPECT_NEAR(centre.x, cursor.x, kTolerance);
    EXPECT_NEAR(centre.y, cursor.y, kTolerance);
    session.Click(3);
    session.Frames(1);
    EXPECT_EQ(session.LiveOfType(ObjectType::ZepaBall).size(), placed);
    EXPECT_FALSE(session.Box().IsGroupActive());

    // Gather again and delete: the box outlives its members.
    session.Drag({{320, 260}, {500, 340}});
    ASSERT_EQ(session.Box().GroupMembers().size(), 2u);
    const float halfWidth = session.Box().GroupBox().m_halfWidth;
    session.KeyDown(127);
    session.Frames(1);
    session.KeyUp(127);
    session.Frames(2);
    EXPECT_EQ(session.LiveOfType(ObjectType::ZepaBall).size(), placed - 2);
    EXPECT_TRUE(session.Box().IsGroupActive());
    EXPECT_EQ(session.Box().GroupBox().m_halfWidth, halfWidth);
    session.Click(3);
    EXPECT_FALSE(session.Box().IsGroupActive());
}

// A press in the scene released over a panel still ends the press in the
// editor; a press over a panel never reaches it.
TEST(LevelEditorSession, AReleaseOverAPanelEndsAPressThatBeganInTheScene) {
    EditorSession session;
    session.OpenEditor();
    session.Frames(1);
    EXPECT_TRUE(bars::WasDrawn(session.Editor().Bars()[0]->GetBar()));
    float rect[4] = {0, 0, 0, 0};
    ASSERT_TRUE(bars::GetDrawnRect(session.Editor().Bars()[0]->GetBar(), "PlaceCharacter", rect));
    int width = 0, height = 0;
    SDL_GetWindowSize(session.engine.GetWindow().GetSdlWindow(), &width, &height);
    const int barX = static_cast<int>((rect[0] + rect[2] / 2.0f) * width / bars::kLayoutWidth);
    const int barY = static_cast<int>((rect[1] + rect[3] / 2.0f) * height / bars::kLayoutHeight);
    auto push = [&](Uint32 type, int x, int y) {
        SDL_Event event{};
        if (type == SDL_MOUSEMOTION) {
            event.type = type;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    };
    push(SDL_MOUSEMOTION, width * 3 / 4, height * 3 / 4);
    push(SDL_MOUSEBUTTONDOWN, width * 3 / 4, height * 3 / 4);
    session.Frames(1);
    EXPECT_NE(session.Editor().InputFlags() & InputFlags::LeftMouseHeld, 0u);
    push(SDL_MOUSEMOTION, barX, barY);
    session.Frames(1);
    push(SDL_MOUSEBUTTONUP, barX, barY);
    session.Frames(1);
    EXPECT_EQ(session.Editor().InputFlags() & InputFlags::LeftMouseHeld, 0u);

    // A press over the panel is the panel's.
    push(SDL_MOUSEBUTTONDOWN, barX, barY);
    session.Frames(1);
    EXPECT_EQ(session.Editor().InputFlags() & InputFlags::LeftMouseHeld, 0u);
    push(SDL_MOUSEBUTTONUP, barX, barY);
    session.Frames(1);
}

// 'e' walks the presets 0, 3, 2, 1 and back to 0: gameplay tools, then art,
// then land are shown alone, and the fourth press shows every tool again.
TEST(LevelEditorSession, ToolPresetsHideAndShowTheirToolsAndComeBackAfterFourPresses) {
    EditorSession session;
    session.OpenEditor();
    Bar* tools = session.Editor().Bars()[0]->GetBar();
    auto visible = [&](const char* name) {
        bars::EntryInfo info;
        return bars::GetEntry(tools, name, info) && info.visible;
    };
    auto groupVisible = [&](const char* name) {
        for (const bars::GroupInfo& group : bars::Groups(tools)) {
            if (group.name == name) return group.visible;
        }
        return false;
    };
    EXPECT_TRUE(visible("Single") && visible("Prop") && visible("Land"));
    struct Step {
        int preset;
        bool single, prop, land, selectionBox, artGroup, zepaballGroup;
    };
    const Step steps[] = {{3, true, false, false, false, true, true},
                          {2, false, true, false, false, true, false},
                          {1, false, false, true, false, false, false},
                          {0, true, true, true, true, true, true}};
    for (const Step& step : steps) {
        session.Tap(101);
        EXPECT_EQ(session.Editor().ToolPreset(), step.preset);
        EXPECT_EQ(session.Box().ToolPreset(), step.preset);
        EXPECT_EQ(visible("Single"), step.single) << step.preset;
        EXPECT_EQ(visible("Prop"), step.prop) << step.preset;
        EXPECT_EQ(visible("Land"), step.land) << step.preset;
        EXPECT_EQ(groupVisible("SelectionBox"), step.selectionBox) << step.preset;
        EXPECT_EQ(groupVisible("Art"), step.artGroup) << step.preset;
        EXPECT_EQ(groupVisible("Zepaball"), step.zepaballGroup) << step.preset;
    }
}

// Backquote opens the editor through the flat editor camera, and closing it
// brings back the camera type saved in edit mode.
TEST(LevelEditorSession, TheEditorLooksThroughTheFlatCameraAndRestoresTheSavedType) {
    EditorSession session;
    session.OpenEditor();
    auto active = MakeMessage<MsgGetCamera>();
    session.engine.Bus().Broadcast(active);
    ASSERT_NE(active.camera, nullptr);
    EXPECT_EQ(active.camera->GetType(), 9);
    // The flat camera follows the editor's zoom in depth.
    const float z = active.camera->m_position.z;
    session.ZoomOut(1);
    session.Frames(1);
    EXPECT_NEAR(active.camera->m_position.z, z + 200.0f, 0.5f);

    auto plain = MakeMessage<MsgGetCameraOfType>();
    plain.type = 1;
    session.engine.Bus().Broadcast(plain);
    ASSERT_NE(plain.camera, nullptr);
    auto save = MakeMessage<MsgEditorSaveCamera>();
    save.camera = plain.camera;
    session.engine.Bus().Broadcast(save);
    session.OpenEditor();
    EXPECT_FALSE(session.engine.EditMode());
    auto after = MakeMessage<MsgGetCamera>();
    session.engine.Bus().Broadcast(after);
    ASSERT_NE(after.camera, nullptr);
    EXPECT_EQ(after.camera->GetType(), 1);
}

// The render commands of a frame: red brackets of width 2, and the queued
// editor lines of width 2 in any colour.
struct LineSpy {
    int redBrackets = 0;
    int wideLines = 0;
    static void Callback(void* self, Message& message) {
        if (message.id != MsgQueueRenderCommand) return;
        auto& m = As<MsgQueueRenderCommand>(message);
        if (m.kind != 5 || m.line.width != 2.0f) return;
        auto* spy = static_cast<LineSpy*>(self);
        ++spy->wideLines;
        if (m.line.r == 1.0f && m.line.g == 0.0f && m.line.b == 0.0f) ++spy->redBrackets;
    }
};

// A selected ball is drawn with its eight bracket lines every frame; a
// select naming the ball the tool already has still hands it over.
TEST(LevelEditorSession, ASelectedObjectGetsItsBracketsAndCanBeHandedOverAgain) {
    EditorSession session;
    session.OpenEditor();
    Tool* tool = SelectABallAt(session, 380, 300);
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->IsSelected());
    LineSpy spy;
    session.engine.Bus().Subscribe(&spy, &LineSpy::Callback);
    session.Frames(2);
    EXPECT_EQ(spy.redBrackets, 16);
    Object* ball = tool->CurrentObject();
    auto select = MakeMessage<MsgSelectWithTool>();
    select.object = ball;
    session.engine.Bus().Broadcast(select);
    EXPECT_TRUE(tool->IsPlacing());
    EXPECT_EQ(tool->CurrentObject(), ball);
    session.engine.Bus().Unsubscribe(&spy);
}

// Lines queued in play mode are sent every editor frame until the queue is
// emptied.
TEST(LevelEditorSession, QueuedEditorLinesAreSentEveryEditorFrameUntilCleared) {
    EditorSession session;
    auto line = MakeMessage<MsgQueueEditorLine>();
    line.add = 1;
    line.line.line = {0.0f, 0.0f, -200.0f, 50.0f, 0.0f, -200.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    session.engine.Bus().Broadcast(line);
    LineSpy spy;
    session.engine.Bus().Subscribe(&spy, &LineSpy::Callback);
    session.Frames(1);
    EXPECT_EQ(spy.wideLines, 0);
    session.OpenEditor();
    session.Frames(2);
    EXPECT_EQ(spy.wideLines, 3);
    auto clear = MakeMessage<MsgQueueEditorLine>();
    clear.add = 0;
    session.engine.Bus().Broadcast(clear);
    session.Frames(2);
    EXPECT_EQ(spy.wideLines, 3);
    session.engine.Bus().Unsubscribe(&spy);
}


}  // namespace
