#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "editor/Gizmo.h"
#include "editor/InputFlags.h"
#include "characters/Frog.h"
#include "editor/tools/BattleTool.h"
#include "editor/tools/DirectiveTool.h"
#include "editor/tools/RecordTool.h"
#include "editor/tools/ZepapodTool.h"
#include "editor/tools/GateTool.h"
#include "editor/tools/PoleLaunchTool.h"
#include "editor/tools/SwitchTool.h"
#include "editor/tools/TriggerTool.h"
#include "objects/LineCollection.h"
#include "objects/PolygonCollection.h"
#include "objects/Trigger.h"
#include "physics/LineShape.h"
#include "world/Battle.h"
#include "world/Barrage.h"
#include "world/DirectiveTrigger.h"
#include "world/Directive.h"
#include "world/BattleGate.h"
#include "world/Hornet.h"
#include "world/Land.h"
#include "physics/PolygonShape.h"
#include "world/LaunchPole.h"
#include "world/Snail.h"
#include "world/Switch.h"
#include "world/SwitchGate.h"
#include "world/VultureSpawner.h"
#include "world/Wall.h"
#include "world/ZepaBall.h"

// The trigger, battle, switch, gate, enemy and pole tools driven as a level
// designer drives them: tool buttons, clicks on the flat view, Ctrl + click,
// Ctrl + wheel and the save key, then a second run of the game on the saved
// level.

namespace {

constexpr uint16_t kKeyQ = 113;
constexpr uint16_t kLeftCtrl = 224;
// The land's top edge, along which the switch slides and the snail patrols.
constexpr float kGround = -100.0f;

class EventTools : public ::testing::Test {
protected:
    void SetUp() override {
        session.OpenEditor();
        // The flat view maps window pixels to the play plane linearly.
        a = session.CursorAt(400, 300);
        b = session.CursorAt(800, 500);
    }

    int PixelX(float x) const { return static_cast<int>(std::lround(400.0f + (x - a.x) / (b.x - a.x) * 400.0f)); }
    int PixelY(float y) const { return static_cast<int>(std::lround(300.0f + (y - a.y) / (b.y - a.y) * 200.0f)); }
    Vector4 MoveTo(float x, float y) {
        const Vector4 cursor = session.CursorAt(PixelX(x), PixelY(y));
        session.Frames(1);
        return cursor;
    }
    void ClickAt(float x, float y) {
        MoveTo(x, y);
        session.Click(1);
    }
    Tool* Current() { return session.Box().CurrentTool(); }
    bool PressButton(Tool* tool, const char* label) { return bars::PressButton(tool->Bars()[2]->GetBar(), label); }
    template <class T>
    T* Make(int32_t type) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = type;
        session.engine.Bus().Broadcast(create);
        auto* made = dynamic_cast<T*>(create.object);
        EXPECT_NE(made, nullptr) << type;
        return made;
    }
    // A wide block of land whose top edge is the ground line.
    PolygonCollection* MakeLand() {
        auto* land = Make<PolygonCollection>(ObjectType::Land);
        if (land == nullptr) return nullptr;
        land->SetPosition(0.0f, kGround - 300.0f, -200.0f, 0.0f);
        land->BuildShapes();
        land->AddVertex(-1500.0f, kGround - 600.0f, -200.0f);
        land->AddVertex(1500.0f, kGround - 600.0f, -200.0f);
        land->AddVertex(1500.0f, kGround, -200.0f);
        land->AddVertex(-1500.0f, kGround, -200.0f);
        land->ClosePolygon(true);
        land->Init();
        return land;
    }
    // A row of balls along a line, built as the level reader builds one.
    LineCollection* MakeBallRow(float y) {
        auto* row = Make<LineCollection>(ObjectType::LineCollection);
        auto* ball = Make<ZepaBall>(ObjectType::ZepaBall);
        if (row == nullptr || ball == nullptr) return nullptr;
        row->SetPosition(0.0f, y, -200.0f, 0.0f);
        row->BuildShapes();
        row->GetLine()->SetEndPoints(Vector3(-300.0f, y, -200.0f), Vector3(300.0f, y, -200.0f));
        ball->Init();
        row->LayOutMembers(ball, 60.0f);
        ball->Kill();
        row->Init();
        return row;
    }

    // The wheel turned a notch with Ctrl held, a frame.
    void CtrlWheel(int notches) {
        session.KeyDown(kLeftCtrl);
        for (int i = 0; i < std::abs(notches); ++i) {
            auto wheel = MakeMessage<MsgMouseWheel>();
            wheel.y = notches > 0 ? 1 : -1;
            session.engine.Bus().Broadcast(wheel);
            session.Frames(1);
        }
        session.KeyUp(kLeftCtrl);
        session.Frames(1);
    }
    void Idle() { session.Box().SelectObject(nullptr, session.Box().Tools().front(), false); }
    std::size_t LiveCount() {
        auto all = MakeMessage<MsgGetAllObjects>();
        session.engine.Bus().Broadcast(all);
        std::size_t live = 0;
        for (int32_t i = 0; i < all.count; ++i) live += all.objects[i]->IsDead() ? 0 : 1;
        return live;
    }

    EditorSession session;
    Vector4 a;
    Vector4 b;
};

// A placed trigger is dropped where the click is; a placed barrier, switch
// or snail is dropped on the land and slid or ranged along its outline.
TEST_F(EventTools, PlacedAndWiredKindsComeBackWithTheirFieldsAndLinks) {
    ASSERT_NE(MakeLand(), nullptr);
    LineCollection* row = MakeBallRow(400.0f);
    ASSERT_NE(row, nullptr);
    std::vector<Object*> balls = row->GetChildren();
    ASSERT_GE(balls.size(), 3u);

    // A create trigger, linked by one Ctrl + click to the whole row.
    ASSERT_TRUE(session.PressToolButton("CreateTrigger"));
    auto* trigger = dynamic_cast<Trigger*>(Current()->CurrentObject());
    ASSERT_NE(trigger, nullptr);
    ClickAt(-600.0f, 400.0f);
    EXPECT_FALSE(Current()->IsPlacing());
    EXPECT_EQ(trigger->GetWidth(), 100.0f);
    session.Box().SelectObject(trigger, nullptr, false);
    MoveTo(balls[1]->m_position.x, balls[1]->m_position.y);
    session.KeyDown(kLeftCtrl);
    session.Click(1);
    session.KeyUp(kLeftCtrl);
    session.Frames(1);
    ASSERT_EQ(trigger->m_targets.size(), balls.size());
    for (Object* ball : balls) EXPECT_TRUE(trigger->HasTarget(ball));
    session.Box().SelectObject(nullptr, session.Box().Tools().front(), false);

    // A switch gate with a switch slid onto the land.
    // A switch of another size already in the level.
    auto* other = Make<Switch>(ObjectType::CreateSwitch);
    ASSERT_NE(other, nullptr);
    other->SetPosition(-900.0f, 300.0f, -200.0f, 0.0f);
    other->SetSize(2.0f, 2.0f, 2.0f);
    ASSERT_TRUE(session.PressToolButton("SwitchGate"));
    auto* switchGate = dynamic_cast<SwitchGate*>(Current()->CurrentObject());
    ASSERT_NE(switchGate, nullptr);
    // Dropped on the land, slid along its top, turned to face the left.
    ClickAt(-300.0f, kGround - 50.0f);
    ClickAt(-300.0f, kGround + 50.0f);
    ClickAt(-600.0f, kGround + 50.0f);
    EXPECT_FALSE(Current()->IsPlacing());
    EXPECT_EQ(switchGate->m_parent != nullptr, true);
    session.Box().SelectObject(switchGate, nullptr, false);
    ASSERT_TRUE(PressButton(Current(), "AddSwitch"));
    auto* switchTool = dynamic_cast<SwitchTool*>(Current());
    ASSERT_NE(switchTool, nullptr);
    auto* item = dynamic_cast<Switch*>(switchTool->CurrentObject());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(switchGate->m_switchCount, 1);
    // Holding a switch resizes no other; a changed scale resizes them all.
    session.Frames(2);
    EXPECT_EQ(other->m_scale.x, 2.0f);
    switchTool->m_scale = 3.0f;
    session.Frames(1);
    EXPECT_EQ(other->m_scale.x, 3.0f);
    EXPECT_EQ(item->m_scale.x, 3.0f);
    ClickAt(-150.0f, kGround - 20.0f);
    ClickAt(-100.0f, kGround + 20.0f);
    EXPECT_FALSE(switchTool->IsPlacing());
    EXPECT_EQ(item->m_parent, switchGate);
    EXPECT_NEAR(item->m_position.y, kGround + item->GetHeight() / 2.0f, 2.0f);

    // A battle gate whose battle gets a hornet.
    session.Box().SelectObject(nullptr, session.Box().Tools().front(), false);
    ASSERT_TRUE(session.PressToolButton("BattleGate"));
    auto* battleGate = dynamic_cast<BattleGate*>(Current()->CurrentObject());
    ASSERT_NE(battleGate, nullptr);
    ClickAt(300.0f, kGround - 50.0f);
    ClickAt(300.0f, kGround + 50.0f);
    ClickAt(600.0f, kGround + 50.0f);
    EXPECT_FALSE(Current()->IsPlacing());
    session.Box().SelectObject(battleGate, nullptr, false);
    ASSERT_TRUE(PressButton(Current(), "AddEnemy"));
    auto* battleTool = dynamic_cast<BattleTool*>(Current());
    ASSERT_NE(battleTool, nullptr);
    auto* battle = dynamic_cast<Battle*>(battleTool->CurrentObject());
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(PressButton(battleTool, "AddHornet"));
    auto* hornet = dynamic_cast<Hornet*>(Current()->CurrentObject());
    ASSERT_NE(hornet, nullptr);
    ClickAt(300.0f, 500.0f);
    EXPECT_FALSE(Current()->IsPlacing());
    ASSERT_EQ(battle->m_members.size(), 1u);
    EXPECT_EQ(battle->m_members.front().Get(), hornet);

    // A snail dropped on the land, its patrol picked from one point to
    // another of the top edge.
    session.Box().SelectObject(nullptr, session.Box().Tools().front(), false);
    ASSERT_TRUE(session.PressToolButton("Snail"));
    auto* snail = dynamic_cast<Snail*>(Current()->CurrentObject());
    ASSERT_NE(snail, nullptr);
    ClickAt(600.0f, kGround - 20.0f);
    ClickAt(600.0f, kGround + 20.0f);
    // The cursor leaves the start to the right: the patrol runs that way.
    for (float x = 610.0f; x < 900.0f; x += 20.0f) MoveTo(x, kGround + 20.0f);
    ClickAt(900.0f, kGround + 20.0f);
    EXPECT_FALSE(Current()->IsPlacing());
    const Vector3 pathStart = snail->m_pathStart;
    const Vector3 pathEnd = snail->m_pathEnd;
    EXPECT_NEAR(pathStart.x, 600.0f, 30.0f);
    EXPECT_NEAR(pathEnd.x, 900.0f, 30.0f);
    // The patrol is drawn along the land, the short way from start to end.
    float drawn = 0.0f;
    for (const OutlineLine& line : snail->PatrolPath()) drawn += (line.to - line.from).Length();
    EXPECT_NEAR(drawn, pathEnd.x - pathStart.x, 1.0f);

    // A launch pole: a click for its place, one for its aim, Ctrl + wheel for
    // its force.
    session.Box().SelectObject(nullptr, session.Box().Tools().front(), false);
    ASSERT_TRUE(session.PressToolButton("Launch"));
    auto* launchTool = dynamic_cast<PoleLaunchTool*>(Current());
    ASSERT_NE(launchTool, nullptr);
    auto* pole = dynamic_cast<LaunchPole*>(launchTool->CurrentObject());
    ASSERT_NE(pole, nullptr);
    ClickAt(0.0f, 700.0f);
    ClickAt(300.0f, 700.0f);
    EXPECT_TRUE(launchTool->IsSelected());
    EXPECT_NEAR(pole->m_up.y, -1.0f, 0.05f);
    session.KeyDown(kLeftCtrl);
    for (int i = 0; i < 4; ++i) {
        auto wheel = MakeMessage<MsgMouseWheel>();
        wheel.y = 1;
        session.engine.Bus().Broadcast(wheel);
        session.Frames(1);
    }
    session.KeyUp(kLeftCtrl);
    session.Frames(1);
    EXPECT_EQ(launchTool->m_force, 3.0f);
    EXPECT_EQ(pole->m_force, 27.0f);
    session.Box().SelectObject(nullptr, session.Box().Tools().front(), false);

    const Vector4 gateDirection = switchGate->m_direction;
    session.Tap(kKeyQ);

    // A fresh game on the saved level finds each kind with its fields, and
    // its links by the ids the file gave them.
    Restart again(session);
    auto only = [&](int32_t type) -> Object* {
        auto found = MakeMessage<MsgGetObjectsOfType>();
        found.type = type;
        again.engine.Bus().Broadcast(found);
        EXPECT_EQ(found.count, 1) << type;
        return found.count >= 1 ? found.objects[0] : nullptr;
    };
    auto* readTrigger = dynamic_cast<Trigger*>(only(ObjectType::CreateTrigger));
    ASSERT_NE(readTrigger, nullptr);
    EXPECT_EQ(readTrigger->LiveTargets().size(), balls.size());
    for (Interactable* target : readTrigger->LiveTargets()) EXPECT_EQ(target->GetType(), ObjectType::ZepaBall);

    auto* readSwitchGate = dynamic_cast<SwitchGate*>(only(ObjectType::SwitchGate));
    ASSERT_NE(readSwitchGate, nullptr);
    EXPECT_EQ(readSwitchGate->m_switchCount, 1);
    EXPECT_EQ(readSwitchGate->m_direction.z, gateDirection.z);
    const std::vector<Trigger*> switches = readSwitchGate->GetTriggers();
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches.front()->GetType(), ObjectType::Switch);
    EXPECT_EQ(switches.front()->m_parent, readSwitchGate);

    auto* readBattleGate = dynamic_cast<BattleGate*>(only(ObjectType::BattleGate));
    auto* readBattle = dynamic_cast<Battle*>(only(ObjectType::Battle));
    ASSERT_NE(readBattleGate, nullptr);
    ASSERT_NE(readBattle, nullptr);
    EXPECT_TRUE(readBattle->HasTarget(readBattleGate));
    ASSERT_EQ(readBattle->m_members.size(), 1u);
    ASSERT_NE(readBattle->m_members.front().Get(), nullptr);
    EXPECT_EQ(readBattle->m_members.front()->GetType(), ObjectType::Hornet);

    auto* readSnail = dynamic_cast<Snail*>(only(ObjectType::Snail));
    ASSERT_NE(readSnail, nullptr);
    EXPECT_NEAR(readSnail->m_pathStart.x, pathStart.x, 0.01f);
    EXPECT_NEAR(readSnail->m_pathEnd.x, pathEnd.x, 0.01f);
    EXPECT_NEAR(readSnail->m_pathEnd.y, pathEnd.y, 0.01f);

    auto* readPole = dynamic_cast<LaunchPole*>(only(ObjectType::LaunchPole));
    ASSERT_NE(readPole, nullptr);
    EXPECT_EQ(readPole->m_force, 27.0f);
}

// Kinds that share a type id open their own tool: directive triggers by the
// directive they show, vulture spawners by their path.
TEST_F(EventTools, DirectiveTriggersAndSpawnersOpenTheirOwnTool) {
    const struct {
        int32_t type;
        int32_t kind;
        const char* tool;
    } rows[] = {
        {ObjectType::DirectiveTrigger, ObjectType::AnalogDirective, "Directive/AnalogTrigger"},
        {ObjectType::DirectiveTrigger, ObjectType::TriggerDirective, "Directive/TriggerTrigger"},
        {ObjectType::DirectiveTrigger, ObjectType::TriggerHoldDirective, "Directive/TriggerHoldTrigger"},
        {ObjectType::VultureSpawner, 0, "Enemy/VultureLine"},
        {ObjectType::VultureSpawner, 1, "Enemy/VutlureCurve"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tool);
        Object* object = Make<Object>(row.type);
        ASSERT_NE(object, nullptr);
        if (auto* trigger = dynamic_cast<DirectiveTrigger*>(object)) trigger->m_directiveType = row.kind;
        if (auto* spawner = dynamic_cast<VultureSpawner*>(object)) spawner->m_vultureType = row.kind;
        session.Box().SelectObject(object, nullptr, false);
        EXPECT_EQ(Current()->m_toolPath, row.tool);
        EXPECT_EQ(Current()->CurrentObject(), object);
    }
    // A new directive trigger is 100 x 100 and shows its tool's directive.
    Idle();
    ASSERT_TRUE(session.PressToolButton("TriggerTrigger"));
    auto* placed = dynamic_cast<DirectiveTrigger*>(Current()->CurrentObject());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->m_directiveType, ObjectType::TriggerDirective);
    EXPECT_EQ(placed->GetWidth(), 100.0f);
    EXPECT_EQ(placed->GetHeight(), 100.0f);
}

// Linking a collection links each member once, whether it was a target
// before or not, and only the members that can be targets; the same click
// on any member unlinks them all.
TEST_F(EventTools, GroupLinkingTakesEachMemberOnce) {
    LineCollection* row = MakeBallRow(400.0f);
    ASSERT_NE(row, nullptr);
    // A tile among the members is no interactable.
    auto* tile = Make<Object>(ObjectType::Model);
    ASSERT_NE(tile, nullptr);
    row->AddChild(tile);
    std::vector<Object*> members = row->GetChildren();
    ASSERT_GE(members.size(), 4u);
    auto* first = dynamic_cast<Interactable*>(members[0]);
    ASSERT_NE(first, nullptr);

    ASSERT_TRUE(session.PressToolButton("DestroyTrigger"));
    auto* tool = dynamic_cast<TriggerTool*>(Current());
    auto* trigger = dynamic_cast<Trigger*>(tool->CurrentObject());
    ASSERT_NE(trigger, nullptr);
    ClickAt(-600.0f, 400.0f);
    session.Box().SelectObject(trigger, nullptr, false);
    first->AddTrigger(trigger);
    tool->LinkObject(members[2]);
    EXPECT_EQ(trigger->m_targets.size(), members.size() - 1);
    EXPECT_EQ(first->GetTriggers().size(), 1u);
    EXPECT_FALSE(trigger->HasTarget(tile));
    tool->LinkObject(members[1]);
    EXPECT_TRUE(trigger->m_targets.empty());
    EXPECT_TRUE(first->GetTriggers().empty());
    // The checkpoint trigger tool links nothing.
    Tool* checkpoint = session.Box().FindTool("CheckPointTrigger");
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_EQ(checkpoint->m_flags & ToolFlags::TriggerLinks, 0u);
}

// A gate's switch that dies while it is placed is given back to no one, and
// its gate counts it no more; a pressed switch that is deleted is no switch
// down, so the gate opens only when the switches left are all down.
TEST_F(EventTools, AGateForgetsTheSwitchesThatDie) {
    ASSERT_NE(MakeLand(), nullptr);
    ASSERT_TRUE(session.PressToolButton("SwitchGate"));
    auto* gate = dynamic_cast<SwitchGate*>(Current()->CurrentObject());
    ASSERT_NE(gate, nullptr);
    ClickAt(0.0f, kGround - 50.0f);
    ClickAt(0.0f, kGround + 50.0f);
    ClickAt(-300.0f, kGround + 50.0f);
    session.Box().SelectObject(gate, nullptr, false);
    GateTool* gateTool = dynamic_cast<GateTool*>(Current());
    ASSERT_NE(gateTool, nullptr);
    ASSERT_TRUE(PressButton(gateTool, "AddSwitch"));
    auto* item = dynamic_cast<Switch*>(Current()->CurrentObject());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(gate->m_switchCount, 1);
    item->Kill();
    session.Frames(1);
    MoveTo(200.0f, 300.0f);
    session.Click(3);
    EXPECT_EQ(gate->m_switchCount, 0);
    EXPECT_TRUE(gate->GetTriggers().empty());

    // Three switches of the gate's own; the first is pressed, then deleted.
    std::vector<Switch*> three;
    for (int i = 0; i < 3; ++i) {
        session.Box().SelectObject(gate, nullptr, false);
        ASSERT_TRUE(PressButton(Current(), "AddSwitch"));
        three.push_back(dynamic_cast<Switch*>(Current()->CurrentObject()));
        ASSERT_NE(three.back(), nullptr);
        ClickAt(-100.0f * static_cast<float>(i + 1), kGround - 20.0f);
        ClickAt(-100.0f * static_cast<float>(i + 1), kGround + 20.0f);
    }
    EXPECT_EQ(gate->m_switchCount, 3);
    Idle();
    gate->OnTriggered(three[0]);
    three[0]->Kill();
    gate->OnTriggered(three[1]);
    EXPECT_EQ(gate->m_locked, 1);
    gate->OnTriggered(three[2]);
    EXPECT_EQ(gate->m_locked, 0);
}

// Ctrl + wheel grows a wall by two tiles and never takes it below four; a
// turned wall turns its tiles with it.
TEST_F(EventTools, AWallGrowsShrinksAndTurnsWithItsTiles) {
    ASSERT_NE(MakeLand(), nullptr);
    ASSERT_TRUE(session.PressToolButton("Wall"));
    auto* wall = dynamic_cast<Wall*>(Current()->CurrentObject());
    ASSERT_NE(wall, nullptr);
    ClickAt(0.0f, kGround - 50.0f);
    ClickAt(0.0f, kGround + 50.0f);
    EXPECT_FALSE(Current()->IsPlacing());
    session.Box().SelectObject(wall, nullptr, false);
    const float height = wall->GetHeight();
    CtrlWheel(-1);
    EXPECT_EQ(wall->m_tileCount, 4);
    EXPECT_EQ(wall->m_tiles.size(), 4u);
    CtrlWheel(2);
    EXPECT_EQ(wall->m_tileCount, 8);
    EXPECT_EQ(wall->m_tiles.size(), 8u);
    CtrlWheel(-1);
    EXPECT_EQ(wall->m_tileCount, 6);
    const float tile = wall->m_tiles.front()->GetHeight();
    EXPECT_NEAR(wall->GetHeight(), height + 2.0f * tile, 0.01f);
    // The tiles stand one above the other, the end ones at the ends.
    EXPECT_NEAR(wall->m_tiles.back()->m_position.y - wall->m_tiles.front()->m_position.y, 5.0f * tile, 0.01f);

    wall->Rotate(90.0f);
    const Vector3 centre = wall->m_position.Xyz();
    // Turned a quarter turn, the stack lies along -x.
    EXPECT_NEAR(wall->m_tiles.back()->m_position.x - centre.x, -2.5f * tile, 0.01f);
    EXPECT_NEAR(wall->m_tiles.back()->m_position.y, centre.y, 0.01f);
    EXPECT_NEAR(wall->m_tiles.front()->m_up.x, -1.0f, 1e-4f);
    EXPECT_NEAR(wall->m_tiles.back()->m_up.x, 1.0f, 1e-4f);
    // And it keeps them where they stand as it moves.
    wall->Translate(10.0f, 0.0f, 0.0f);
    wall->PlaceTiles();
    EXPECT_NEAR(wall->m_tiles.back()->m_position.x - wall->m_position.x, -2.5f * tile, 0.01f);
}

// The directive tool borrows the game's own directive: starting it twice
// edits the same object, stopping it removes nothing and clicks make no
// copy of it.
TEST_F(EventTools, TheDirectiveToolBorrowsTheGamesDirective) {
    auto find = MakeMessage<MsgFindDirective>();
    find.type = ObjectType::AnalogDirective;
    session.engine.Bus().Broadcast(find);
    Directive* game = find.directive;
    ASSERT_NE(game, nullptr);
    const std::size_t live = LiveCount();
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(session.PressToolButton("AnalogDirective"));
        EXPECT_EQ(Current()->CurrentObject(), game);
        EXPECT_TRUE(Current()->IsPlacing());
        MoveTo(100.0f, 100.0f);
        session.KeyDown(kLeftCtrl);
        session.Click(1);
        session.KeyUp(kLeftCtrl);
        session.Click(1);
        EXPECT_TRUE(Current()->IsPlacing());
        EXPECT_TRUE(game->m_showing);
        session.Click(3);
        EXPECT_FALSE(Current()->IsPlacing());
        EXPECT_FALSE(game->IsDead());
        EXPECT_EQ(LiveCount(), live);
    }
}

// The launch pole's flight preview runs every selected frame and leaves the
// frog and the poles as they were; nothing of it piles up.
TEST_F(EventTools, TheFlightPreviewLeavesNoTrace) {
    ASSERT_TRUE(session.PressToolButton("Launch"));
    auto* tool = dynamic_cast<PoleLaunchTool*>(Current());
    ASSERT_NE(tool, nullptr);
    auto* pole = dynamic_cast<LaunchPole*>(tool->CurrentObject());
    ASSERT_NE(pole, nullptr);
    ClickAt(0.0f, 300.0f);
    // The cursor on the pole gives no aim: the pole keeps its up vector.
    const Vector4 up = pole->m_up;
    MoveTo(pole->m_position.x, pole->m_position.y);
    EXPECT_EQ(pole->m_up.x, up.x);
    EXPECT_EQ(pole->m_up.y, up.y);
    ClickAt(-300.0f, 300.0f);
    ASSERT_TRUE(tool->IsSelected());
    auto character = MakeMessage<MsgGetCharacter>();
    character.kind = ObjectType::Frog;
    session.engine.Bus().Broadcast(character);
    Character* frog = character.character;
    ASSERT_NE(frog, nullptr);
    const Vector4 where = frog->m_position;
    const Vector4 polePlace = pole->m_position;
    const std::size_t live = LiveCount();
    const std::size_t commands = session.engine.GetGraphics().QueuedRenderCommands();
    session.Frames(5);
    EXPECT_EQ(frog->m_position.x, where.x);
    EXPECT_EQ(frog->m_position.y, where.y);
    EXPECT_EQ(frog->m_velocity.Length(), 0.0f);
    EXPECT_EQ(frog->m_force.Length(), 0.0f);
    EXPECT_EQ(pole->m_position.x, polePlace.x);
    EXPECT_EQ(LiveCount(), live);
    EXPECT_LE(session.engine.GetGraphics().QueuedRenderCommands(), commands + PoleLaunchTool::kPreviewSteps);

    // A real launch flies a step a frame; a click puts the frog back.
    ASSERT_TRUE(PressButton(tool, "Launch"));
    session.Frames(20);
    EXPECT_NE(frog->m_position.x, where.x);
    session.Click(1);
    EXPECT_FALSE(tool->m_launched);
    EXPECT_EQ(frog->m_position.x, where.x);
    EXPECT_EQ(frog->m_position.y, where.y);

    // A shipped pole's force lies outside the bar's scale: selecting it
    // writes nothing back; the wheel brings it into the scale.
    auto* shipped = Make<LaunchPole>(ObjectType::LaunchPole);
    ASSERT_NE(shipped, nullptr);
    shipped->SetPosition(600.0f, 300.0f, -200.0f, 0.0f);
    shipped->Init();
    shipped->m_force = 380.0f;
    session.Box().SelectObject(shipped, nullptr, false);
    session.Frames(3);
    EXPECT_EQ(shipped->m_force, 380.0f);
    CtrlWheel(-1);
    EXPECT_EQ(tool->m_force, 15.0f);
    EXPECT_EQ(shipped->m_force, 63.0f);
}

// The record switch is the three character pod tools' record-creation flag.
TEST_F(EventTools, TheRecordSwitchReachesTheCharacterPodToolsOnly) {
    ASSERT_TRUE(session.PressToolButton("Replay"));
    auto* tool = dynamic_cast<RecordTool*>(Current());
    ASSERT_NE(tool, nullptr);
    auto flags = [&]() {
        std::vector<bool> on;
        for (const char* path : {"Zepapod/ZepaSnake", "Zepapod/ZepaFrog", "Zepapod/ZepaPelican", "Zepapod/LevelPod"}) {
            auto* pods = dynamic_cast<ZepapodTool*>(session.Box().FindTool(path));
            on.push_back(pods != nullptr && pods->m_recordCreation);
        }
        return on;
    };
    ASSERT_TRUE(PressButton(tool, "SetRecordCreation"));
    EXPECT_TRUE(tool->m_record);
    EXPECT_EQ(flags(), (std::vector<bool>{true, true, true, false}));
    ASSERT_TRUE(PressButton(tool, "SetRecordCreation"));
    EXPECT_FALSE(tool->m_record);
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, false, false}));
}

}  // namespace
