#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "editor/ToolCatalogue.h"
#include "engine/Audio.h"
#include "engine/ConsoleCapture.h"
#include "engine/SoundEntry.h"
#include "logic/LogicItem.h"
#include "logic/ParticleEffectItem.h"
#include "logic/TubeLaneEffect.h"
#include "objects/Basis.h"
#include "world/DeathBall.h"
#include "world/Light.h"

namespace {

template <class Base>
bool Is(Tool* tool) {
    return dynamic_cast<Base*>(tool) != nullptr;
}

Object* Make(EditorSession& session, int32_t type) {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = type;
    session.engine.Bus().Broadcast(create);
    EXPECT_NE(create.object, nullptr);
    return create.object;
}

// A probe that keeps the names and sounds it was handed.
class NamingProbe : public ProbeTool {
public:
    using ProbeTool::ProbeTool;
    void ApplyName() override {
        applied.push_back(m_typedName);
        ProbeTool::ApplyName();
    }
    void OnAssetChosen(SoundEntry* entry) override { chosen.push_back(entry); }
    std::vector<std::string> applied;
    std::vector<SoundEntry*> chosen;
};

}  // namespace

// A plain row does what the base its row names does.
TEST(ToolFramework, EveryRowStandsOnTheBaseItsRowNames) {
    EditorSession session;
    const struct {
        const char* path;
        std::function<bool(Tool*)> isBase;
    } rows[] = {
        {"Toys/BoosterTube", &Is<CollectionCurveTool>},
        {"Toys/VacuumTube", &Is<CollectionCurveTool>},
        {"Geometry/Land", &Is<CollectionPolygonTool>},
        {"Zepaball/Line", &Is<CollectionLineTool>},
        {"Zepaball/Circle", &Is<CollectionCircleTool>},
        {"Art/Collection", &Is<BasisTool>},
        {"Geometry/LandSet", &Is<BasisTool>},
        {"Light/Spot", &Is<LightTool>},
        {"DeathBall/StalkDeathBall", &Is<DeathBallTool>},
        {"Zepapod/LevelPod", &Is<ZepapodTool>},
        {"Camera/TargetZoom", &Is<CameraTargetTool>},
        {"Camera/Transtion", &Is<CameraStaticTool>},
        {"Camera/CutScene", &Is<CameraTool>},
        {"Trigger/Switch/MoveSwitch", &Is<SwitchTool>},
        {"Trigger/Battle/MoveBattle", &Is<BattleTool>},
        {"Gate/SwitchGate", &Is<GateTool>},
        {"Barrage/Wall", &Is<BarrageTool>},
        {"Directive/TriggerHoldTrigger", &Is<TriggerTool>},
        {"Directive/AnalogDirective", &Is<DirectiveTool>},
        {"Pole/Swinger", &Is<PoleTool>},
        {"Enemy/VutlureCurve", &Is<VultureTool>},
        {"Enemy/Snail", &Is<EnemyTool>},
        {"Record/Replay", &Is<RecordTool>},
        {"Overlay/Hud", &Is<OverlayTool>},
        {"Rivudeziz", &Is<RigidBodyTool>},
        {"Art/Edge", &Is<InteractableTool>},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        Tool* tool = session.Box().FindTool(row.path);
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(row.isBase(tool));
    }
    // The base's settings reach the row: a wall attaches to land and slides
    // on its outline; a move switch keeps the switch's box selection.
    EXPECT_EQ(session.Box().FindTool("Barrage/Wall")->m_attachType, ObjectType::Land);
    EXPECT_NE(session.Box().FindTool("Trigger/Switch/MoveSwitch")->m_flags & ToolFlags::BoxSelect, 0u);
}

// Objects that share a type id open the first tool that accepts them: lights
// by their kind, death balls by their behaviour.
TEST(ToolFramework, AnObjectOpensTheFirstToolThatAcceptsIt) {
    EditorSession session;
    const struct {
        int32_t type;
        int32_t kind;
        const char* tool;
    } rows[] = {
        {ObjectType::Light, Light::Kind::Directional, "Light/Directional"},
        {ObjectType::Light, Light::Kind::Spot, "Light/Spot"},
        {ObjectType::Light, Light::Kind::Point, "Light/Point"},
        {ObjectType::DeathBall, 0, "DeathBall/StaticDeathBall"},
        {ObjectType::DeathBall, 1, "DeathBall/AttackDeathBall"},
        {ObjectType::DeathBall, 2, "DeathBall/FollowDeathBall"},
        {ObjectType::DeathBall, 3, "DeathBall/StalkDeathBall"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tool);
        Object* object = Make(session, row.type);
        ASSERT_NE(object, nullptr);
        if (auto* light = dynamic_cast<Light*>(object)) light->m_lightType = row.kind;
        if (auto* ball = dynamic_cast<DeathBall*>(object)) ball->SetBehavior(row.kind);
        Tool* tool = session.Box().ToolFor(object);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->m_toolPath, row.tool);
    }

    // Selecting a spot light makes the spot light tool current with it.
    session.OpenEditor();
    auto* spot = static_cast<Light*>(Make(session, ObjectType::Light));
    spot->m_lightType = Light::Kind::Spot;
    session.Box().SelectObject(spot, nullptr, false);
    EXPECT_EQ(session.Box().CurrentTool()->m_toolPath, "Light/Spot");
    EXPECT_EQ(session.Box().CurrentTool()->CurrentObject(), spot);
}

// A typed name that cannot be a file name keeps the Name bar open with a
// console line; a safe one is taken once.
TEST(ToolFramework, ATypedNameThatLeavesItsFolderIsRefused) {
    EditorSession session;
    Tool* first = session.Box().Tools().front();
    NamingProbe probe(session.engine, first->Cursor(), first->Input(), 0, "Default");
    probe.Setup();
    probe.BuildNameBar();
    for (const char* refused : {"../Rocks", "Rocks/Stones", ".."}) {
        SCOPED_TRACE(refused);
        ScopedConsoleCapture console;
        probe.ShowNameBar();
        probe.m_typedName = refused;
        probe.ApplyValues();
        EXPECT_TRUE(probe.applied.empty());
        EXPECT_TRUE(probe.m_nameBarOpen);
        EXPECT_TRUE(probe.m_typedName.empty());
        EXPECT_TRUE(console.Contains("type another name"));
    }
    probe.m_typedName = "Rocks";
    probe.ApplyValues();
    probe.ApplyValues();
    EXPECT_EQ(probe.applied, std::vector<std::string>{"Rocks"});
    EXPECT_FALSE(probe.m_nameBarOpen);
}

// The SFX bar's buttons keep pointing at their own entries however often the
// bar is built.
TEST(ToolFramework, SoundButtonsKeepTheirEntries) {
    EditorSession session;
    auto audio = MakeMessage<MsgGetAudio>();
    session.engine.Bus().Broadcast(audio);
    ASSERT_NE(audio.audio, nullptr);
    std::string first;
    for (const auto& [name, entry] : audio.audio->GetSounds()) {
        if (entry.m_music == 0 && first.empty()) first = name;
    }
    ASSERT_FALSE(first.empty());
    Tool* any = session.Box().Tools().front();
    NamingProbe probe(session.engine, any->Cursor(), any->Input(), 0, "Default");
    probe.Setup();
    probe.BuildSfxBar();
    probe.BuildSfxBar();
    ASSERT_TRUE(bars::PressButton(probe.Bars().back()->GetBar(), first.c_str()));
    ASSERT_EQ(probe.chosen.size(), 1u);
    EXPECT_EQ(probe.chosen[0], &audio.audio->GetSounds().at(first));
}

// Ctrl + click grouping: two loose props make a new basis; a loose prop
// joins the basis of the other, either way round; two members of one basis
// only select it. Each step is read at once: the basis tool gives back the
// members it added when it stops unsaved.
TEST(ToolFramework, AddToBasisGroupsObjectsIntoOneBasis) {
    EditorSession session;
    session.OpenEditor();
    Tool* propTool = session.Box().FindTool("Art/Prop");
    Tool* basisTool = session.Box().FindTool("Art/Collection");
    ASSERT_NE(propTool, nullptr);
    ASSERT_NE(basisTool, nullptr);
    std::vector<Object*> props;
    for (int i = 0; i < 6; ++i) {
        props.push_back(Make(session, ObjectType::ArtProp));
        props.back()->SetPosition(300.0f * static_cast<float>(i), 0.0f, -200.0f, 0.0f);
    }
    Object* a = props[0];
    Object* b = props[1];
    Object* c = props[2];
    Object* d = props[3];
    Object* e = props[4];
    Object* f = props[5];

    session.Box().SelectObject(a, nullptr, false);
    propTool->AddToBasis("Art/Collection", b, ObjectType::ArtPropBasis);
    Object* made = a->m_parent;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), ObjectType::ArtPropBasis);
    EXPECT_EQ(b->m_parent, made);
    EXPECT_EQ(session.Box().CurrentTool(), basisTool);
    EXPECT_EQ(basisTool->CurrentObject(), made);

    // A stored set: c and e are its members from the start.
    Object* set = Make(session, ObjectType::ArtPropBasis);
    set->AddChild(c);
    set->AddChild(e);
    session.Box().SelectObject(d, nullptr, false);
    propTool->AddToBasis("Art/Collection", c, ObjectType::ArtPropBasis);
    EXPECT_EQ(d->m_parent, set);
    EXPECT_EQ(basisTool->CurrentObject(), set);

    session.Box().SelectObject(c, nullptr, false);
    propTool->AddToBasis("Art/Collection", f, ObjectType::ArtPropBasis);
    EXPECT_EQ(f->m_parent, set);

    session.Box().SelectObject(c, nullptr, false);
    const std::size_t members = set->GetChildren().size();
    propTool->AddToBasis("Art/Collection", e, ObjectType::ArtPropBasis);
    EXPECT_EQ(set->GetChildren().size(), members);
    EXPECT_EQ(basisTool->CurrentObject(), set);
}

// Two effects whose variables share a name (the shoot and the shield effect
// both use "SH") keep one variable each, under the same label.
TEST(ToolFramework, EffectsThatShareASuffixStaySeparatelyEditable) {
    ProbeSession probe(0, "Default");
    probe.tool->m_extraItemKinds = {LogicItemType::ShootEffect, LogicItemType::ShieldEffect};
    Interactable* prop = probe.PlaceAndSelect(600, 400);
    ASSERT_NE(prop, nullptr);
    auto* shoot = dynamic_cast<ParticleEffectItem*>(prop->FindItem(LogicItemType::ShootEffect));
    auto* shield = dynamic_cast<ParticleEffectItem*>(prop->FindItem(LogicItemType::ShieldEffect));
    ASSERT_NE(shoot, nullptr);
    ASSERT_NE(shield, nullptr);
    Bar* parameters = probe.tool->Bars()[1]->GetBar();
    bars::EntryInfo first, second;
    ASSERT_TRUE(bars::GetEntry(parameters, "CountSH", first));
    ASSERT_TRUE(bars::GetEntry(parameters, "CountSH2", second));
    EXPECT_EQ(first.address, &shoot->m_count);
    EXPECT_EQ(second.address, &shield->m_count);
    EXPECT_EQ(second.label, "CountSH");
    EXPECT_EQ(second.group, "ShieldEffect");
    EXPECT_TRUE(bars::GetEntry(parameters, "EmitSH", first));
    EXPECT_TRUE(bars::GetEntry(parameters, "EmitSH2", second));
}

// An effect group shows only the parameters its item uses, and the tube
// lane effect its two lane colours.
TEST(ToolFramework, AnEffectGroupShowsTheParametersItsItemUses) {
    ProbeSession probe(0, "Default");
    probe.tool->m_extraItemKinds = {LogicItemType::PopEffect, LogicItemType::TubeLaneEffect};
    Interactable* prop = probe.PlaceAndSelect(600, 400);
    ASSERT_NE(prop, nullptr);
    auto* pop = dynamic_cast<ParticleEffectItem*>(prop->FindItem(LogicItemType::PopEffect));
    auto* lanes = dynamic_cast<TubeLaneEffect*>(prop->FindItem(LogicItemType::TubeLaneEffect));
    ASSERT_NE(pop, nullptr);
    ASSERT_NE(lanes, nullptr);
    pop->m_editorShows = ParticleEffectItem::EditorShows{};
    pop->m_editorShows.scale = pop->m_editorShows.gravity = pop->m_editorShows.offset = false;
    pop->m_editorShows.color = pop->m_editorShows.force = pop->m_editorShows.damping = false;
    pop->m_editorShows.bloom = false;
    probe.tool->BuildEffectSection();
    Bar* parameters = probe.tool->Bars()[1]->GetBar();
    bars::EntryInfo entry;
    std::vector<std::string> popNames;
    for (const std::string& name : bars::EntryNames(parameters)) {
        if (bars::GetEntry(parameters, name.c_str(), entry) && entry.group == "PopEffect") popNames.push_back(name);
    }
    EXPECT_EQ(popNames, (std::vector<std::string>{"CountPOP", "LifeTimePOP", "EmitPOP"}));
    ASSERT_TRUE(bars::GetEntry(parameters, "LaneColorATL", entry));
    EXPECT_EQ(entry.address, &lanes->m_colorA.x);
    EXPECT_EQ(entry.group, "TubeLaneEffect");
    ASSERT_TRUE(bars::GetEntry(parameters, "LaneColorBTL", entry));
    EXPECT_EQ(entry.address, &lanes->m_colorB.x);
}

// Objects are stored locked unless unlocked (every shipped one is), and a
// locked object ignores drags: a selected object shows the one button that
// changes its lock, and an unlocked one follows the drag again.
TEST(ToolFramework, ASelectedObjectShowsTheButtonThatChangesItsLock) {
    EditorSession session;
    session.OpenEditor();
    ASSERT_TRUE(session.PressToolButton("Single"));
    ObjectPtr<Object> ball(session.Box().CurrentTool()->CurrentObject());
    session.CursorAt(500, 500);
    session.Click(1);
    session.Click(1);
    session.Frames(1);
    Tool* tool = session.Box().CurrentTool();
    ASSERT_NE(ball.Get(), nullptr);
    ASSERT_EQ(tool->CurrentObject(), ball.Get());
    Bar* buttons = tool->Bars()[2]->GetBar();
    auto shown = [&](const char* name) {
        bars::EntryInfo info;
        return bars::GetEntry(buttons, name, info) && info.visible;
    };
    EXPECT_TRUE(shown("Lock"));
    EXPECT_FALSE(shown("UnLock"));
    ASSERT_TRUE(bars::PressButton(buttons, "Lock"));
    session.Frames(1);
    EXPECT_TRUE(ball->m_locked);
    EXPECT_TRUE(shown("UnLock"));
    EXPECT_FALSE(shown("Lock"));
    const float y = ball->m_position.y;
    session.Drag({{500, 500}, {500, 450}, {500, 400}});
    EXPECT_FLOAT_EQ(ball->m_position.y, y);

    // Let go and picked again, the locked ball offers "UnLock".
    session.Click(3);
    EXPECT_FALSE(shown("Lock"));
    EXPECT_FALSE(shown("UnLock"));
    session.CursorAt(500, 500);
    session.Click(1);
    session.Frames(1);
    ASSERT_EQ(tool->CurrentObject(), ball.Get());
    EXPECT_TRUE(shown("UnLock"));
    EXPECT_FALSE(shown("Lock"));
    ASSERT_TRUE(bars::PressButton(buttons, "UnLock"));
    session.Frames(1);
    EXPECT_FALSE(ball->m_locked);
    session.Drag({{500, 500}, {500, 450}, {500, 400}});
    EXPECT_GT(ball->m_position.y, y + 10.0f);
}
