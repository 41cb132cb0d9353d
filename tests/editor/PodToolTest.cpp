#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "editor/EditorTestSupport.h"
#include "editor/tools/CameraStaticTool.h"
#include "editor/tools/CameraTargetTool.h"
#include "editor/tools/CameraTool.h"
#include "editor/tools/ChallengePodTool.h"
#include "editor/tools/LevelPodTool.h"
#include "editor/tools/ZepapodCharacterTool.h"
#include "editor/tools/ZepapodTool.h"
#include "engine/ConsoleCapture.h"
#include "logic/GameLogic.h"
#include "platform/BarLayer.h"
#include "world/CameraTrigger.h"
#include "world/ZepaPod.h"

namespace {

constexpr uint16_t kKeyQ = 113;
constexpr uint16_t kKeyZ = 122;
constexpr uint16_t kKeyCtrl = 224;
constexpr uint16_t kKeyDelete = 127;

ZepaPod* MakePod(EditorSession& session) {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::ZepaPod;
    session.engine.Bus().Broadcast(create);
    auto* pod = dynamic_cast<ZepaPod*>(create.object);
    EXPECT_NE(pod, nullptr);
    return pod;
}

CameraTrigger* MakeCameraTrigger(EditorSession& session, int32_t kind) {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::CameraTrigger;
    session.engine.Bus().Broadcast(create);
    auto* trigger = dynamic_cast<CameraTrigger*>(create.object);
    EXPECT_NE(trigger, nullptr);
    if (trigger != nullptr) trigger->m_cameraKind = kind;
    return trigger;
}

bool Press(Tool* tool, int bar, const char* button) {
    return tool != nullptr && bars::PressButton(tool->Bars()[static_cast<std::size_t>(bar)]->GetBar(), button);
}

void CtrlTap(EditorSession& session, uint16_t key) {
    session.KeyDown(kKeyCtrl);
    session.Frames(1);
    session.Tap(key);
    session.KeyUp(kKeyCtrl);
    session.Frames(1);
}

// The pods of the level that are neither its entry nor its exit.
std::vector<ZepaPod*> PlacedPods(GameEngine& engine) {
    auto found = MakeMessage<MsgGetObjectsOfType>();
    found.type = ObjectType::ZepaPod;
    engine.Bus().Broadcast(found);
    std::vector<ZepaPod*> pods;
    for (int32_t i = 0; i < found.count; ++i) {
        auto* pod = dynamic_cast<ZepaPod*>(found.objects[i]);
        if (pod != nullptr && !pod->IsDead() && !pod->m_entryPod && !pod->m_exitPod) pods.push_back(pod);
    }
    return pods;
}

Vector3 EditorCamera(EditorSession& session) {
    auto camera = MakeMessage<MsgGetCameraPosition>();
    session.engine.Bus().Broadcast(camera);
    return Vector3(camera.x, camera.y, camera.z);
}

}  // namespace

// A frog pod placed with its tool, aimed, its force raised with Ctrl+Z and
// its own camera given a still pose from the editor camera: 'q' writes it,
// and a restart reads the pod back with its kind, force, aim and pose.
TEST(PodTools, AFrogPodAimedAndGivenACameraPoseComesBackAfterARestart) {
    EditorSession session;
    session.OpenEditor();
    ASSERT_TRUE(session.PressToolButton("ZepaFrog"));
    auto* tool = dynamic_cast<ZepapodCharacterTool*>(session.Box().CurrentTool());
    ASSERT_NE(tool, nullptr);
    auto* pod = dynamic_cast<ZepaPod*>(tool->CurrentObject());
    ASSERT_NE(pod, nullptr);
    EXPECT_EQ(pod->m_characterKind, ObjectType::Frog);
    ASSERT_NE(pod->GetCameraTrigger(), nullptr);
    EXPECT_EQ(pod->GetCameraTrigger()->m_cameraKind, CameraTriggerKind::Target);
    EXPECT_EQ(pod->GetCameraTrigger()->m_pose.m_cameraType, 5) << "the frog's camera";

    // It follows the cursor, a click fixes its place, and it aims at the
    // cursor until a second click: the cursor straight above turns it to
    // lean left, a quarter turn counter-clockwise from the line.
    const Vector4 place = session.CursorAt(500, 380);
    EXPECT_NEAR(pod->m_position.x, place.x, 0.01f);
    session.Click(1);
    EXPECT_TRUE(tool->m_aiming);
    session.CursorAt(500, 250);
    EXPECT_NEAR(pod->m_position.x, place.x, 0.01f) << "an aimed pod stays where it was dropped";
    EXPECT_NEAR(pod->m_up.x, -1.0f, 0.01f);
    EXPECT_NEAR(pod->m_up.y, 0.0f, 0.01f);
    session.Click(1);
    EXPECT_FALSE(tool->IsPlacing());
    EXPECT_FALSE(tool->m_aiming);
    EXPECT_NEAR(pod->m_restFacing.y, 1.0f, 0.01f) << "it lets the player out toward where it was aimed";
    EXPECT_FLOAT_EQ(pod->m_force, 21.0f) << "force 1 on the frog's scale";
    EXPECT_NEAR(pod->GetCameraTrigger()->m_position.x, pod->m_position.x, 0.01f) << "its camera moved with it";

    // A click selects it; Ctrl+Z twice raises the force by a step each.
    session.CursorAt(500, 380);
    session.Click(1);
    ASSERT_EQ(session.Box().CurrentTool(), tool);
    ASSERT_EQ(tool->CurrentObject(), pod);
    CtrlTap(session, kKeyZ);
    CtrlTap(session, kKeyZ);
    EXPECT_FLOAT_EQ(tool->m_forceValue, 2.0f);
    EXPECT_FLOAT_EQ(pod->m_force, 24.0f);

    // "StaticCamera" hands the pod's camera to the static camera tool, which
    // takes the editor camera's place as its pose.
    ASSERT_TRUE(Press(tool, 2, "StaticCamera"));
    auto* camera = dynamic_cast<CameraStaticTool*>(session.Box().CurrentTool());
    ASSERT_NE(camera, nullptr);
    CameraTrigger* trigger = pod->GetCameraTrigger();
    EXPECT_EQ(camera->CurrentObject(), trigger);
    EXPECT_EQ(trigger->m_cameraKind, CameraTriggerKind::Static);
    ASSERT_TRUE(Press(camera, 2, "RegisterParameters"));
    session.Frames(3);
    ASSERT_TRUE(Press(camera, 2, "SaveParameters"));
    const Vector3 view = EditorCamera(session);
    const Vector4 pose = trigger->m_pose.m_position;
    EXPECT_NEAR(pose.x, view.x - trigger->m_position.x, 0.01f);
    EXPECT_NEAR(pose.z, view.z - trigger->m_position.z, 0.01f);
    EXPECT_EQ(trigger->m_pose.m_cameraType, 2) << "the cut camera";
    const Vector4 placed = pod->m_position;

    session.Tap(kKeyQ);
    GameEngine again;
    again.Init();
    again.SetFixedFrameDt(0.016f);
    again.GetGameStateManager().SetRootFolder(session.scratch.Path());
    again.GetSerializer().SetRootFolder(session.scratch.Path());
    again.GetGameStateManager().ScanLevels();
    auto go = MakeMessage<MsgGoToLevelNamed>();
    go.name = "Fresh";
    again.Bus().Broadcast(go);
    again.RunFrame();
    const std::vector<ZepaPod*> pods = PlacedPods(again);
    ASSERT_EQ(pods.size(), 1u);
    ZepaPod* loaded = pods.front();
    EXPECT_EQ(loaded->m_characterKind, ObjectType::Frog);
    EXPECT_FLOAT_EQ(loaded->m_force, 24.0f);
    EXPECT_NEAR(loaded->m_position.x, placed.x, 0.01f);
    EXPECT_NEAR(loaded->m_up.x, -1.0f, 0.01f);
    ASSERT_NE(loaded->GetCameraTrigger(), nullptr);
    EXPECT_EQ(loaded->GetCameraTrigger()->m_cameraKind, CameraTriggerKind::Static) << "an authored camera keeps its kind";
    EXPECT_EQ(loaded->GetCameraTrigger()->m_pose.m_cameraType, 2);
    EXPECT_NEAR(loaded->GetCameraTrigger()->m_pose.m_position.x, pose.x, 0.01f);
    EXPECT_NEAR(loaded->GetCameraTrigger()->m_pose.m_position.z, pose.z, 0.01f);
    EXPECT_EQ(PlacedPods(again).size(), 1u);
    again.Shutdown();
}

// A level pod stamped with Ctrl while it is placed: the copy keeps the kind,
// force and next level and has camera triggers of its own, which go with it
// when the right click drops it.
TEST(PodTools, ACtrlStampedPodKeepsItsKindForceAndNextLevelAndGetsCamerasOfItsOwn) {
    EditorSession session;
    session.OpenEditor();
    ASSERT_TRUE(session.PressToolButton("LevelPod"));
    auto* tool = dynamic_cast<LevelPodTool*>(session.Box().CurrentTool());
    ASSERT_NE(tool, nullptr);
    auto* pod = dynamic_cast<ZepaPod*>(tool->CurrentObject());
    ASSERT_NE(pod, nullptr);
    EXPECT_TRUE(pod->m_levelPod);
    EXPECT_EQ(pod->m_medalCount, 1);
    ASSERT_NE(pod->GetLevelSplashCamera(), nullptr);
    EXPECT_EQ(pod->GetLevelSplashCamera()->m_cameraKind, CameraTriggerKind::Transition);

    // The level it leads to, from the level bar; the frog as its character.
    ASSERT_TRUE(Press(tool, 2, "NextLevel"));
    ASSERT_TRUE(bars::PressButton(tool->Bars()[3]->GetBar(), "Meadow"));
    EXPECT_EQ(pod->m_nextLevel, "Meadow");
    EXPECT_EQ(tool->m_nextLevelText, "Meadow");
    tool->m_character = ObjectType::Frog;
    tool->m_forceValue = 3.0f;

    session.CursorAt(420, 380);
    session.Click(1);
    session.CursorAt(420, 300);
    session.KeyDown(kKeyCtrl);
    session.Frames(1);
    session.Click(1);
    session.KeyUp(kKeyCtrl);
    session.Frames(1);
    auto* copy = dynamic_cast<ZepaPod*>(tool->CurrentObject());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, pod);
    EXPECT_TRUE(tool->IsPlacing()) << "the copy follows the cursor";
    session.CursorAt(640, 380);
    EXPECT_GT(copy->m_position.x, pod->m_position.x + 10.0f);

    EXPECT_TRUE(copy->m_levelPod);
    EXPECT_EQ(copy->m_characterKind, ObjectType::Frog);
    EXPECT_EQ(copy->m_nextLevel, "Meadow");
    EXPECT_FLOAT_EQ(copy->m_force, 27.0f);
    EXPECT_FLOAT_EQ(copy->m_force, pod->m_force);
    EXPECT_EQ(copy->m_medalCount, 1);
    CameraTrigger* own = copy->GetCameraTrigger();
    CameraTrigger* splash = copy->GetLevelSplashCamera();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(splash, nullptr);
    EXPECT_NE(own, pod->GetCameraTrigger());
    EXPECT_NE(splash, pod->GetLevelSplashCamera());
    EXPECT_TRUE(own->m_disabled);
    EXPECT_EQ(own->m_cameraKind, CameraTriggerKind::Target);
    EXPECT_NEAR(own->m_position.x, copy->m_position.x, 0.01f) << "the copy's camera moves with the copy";
    EXPECT_NEAR(splash->m_position.x, copy->m_position.x, 0.01f);

    // A right click drops the copy that was never placed, and its cameras.
    ObjectPtr<Object> ownRef = own;
    ObjectPtr<Object> splashRef = splash;
    session.Click(3);
    EXPECT_FALSE(tool->IsPlacing());
    EXPECT_EQ(ownRef.Get(), nullptr);
    EXPECT_EQ(splashRef.Get(), nullptr);
    EXPECT_FALSE(pod->IsDead());
    EXPECT_NE(pod->GetCameraTrigger(), nullptr);
    EXPECT_EQ(PlacedPods(session.engine).size(), 1u);
}

// Pods open their tool by their flags and character, camera triggers by
// their camera kind; the cut scene tool takes the kinds no other one claims.
TEST(PodTools, EveryPodAndCameraTriggerOpensItsOwnTool) {
    EditorSession session;
    const struct {
        int32_t character;
        bool ZepaPod::*flag;
        const char* tool;
    } pods[] = {
        {ObjectType::Frog, nullptr, "Zepapod/ZepaFrog"},
        {ObjectType::Pelican, nullptr, "Zepapod/ZepaPelican"},
        {ObjectType::Snake, nullptr, "Zepapod/ZepaSnake"},
        {ObjectType::Snake, &ZepaPod::m_levelPod, "Zepapod/LevelPod"},
        {ObjectType::Frog, &ZepaPod::m_challengePod, "Zepapod/ChallengePod"},
        {0, &ZepaPod::m_shopPod, "Zepapod/ShopPod"},
        // A shop pod of a character goes to that character's pod tool first.
        {ObjectType::Pelican, &ZepaPod::m_shopPod, "Zepapod/ZepaPelican"},
        {0, &ZepaPod::m_creditsPod, "Zepapod/CreditsPod"},
    };
    for (const auto& row : pods) {
        SCOPED_TRACE(row.tool);
        ZepaPod* pod = MakePod(session);
        ASSERT_NE(pod, nullptr);
        pod->m_characterKind = row.character;
        if (row.flag != nullptr) pod->*row.flag = true;
        Tool* tool = session.Box().ToolFor(pod);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->m_toolPath, row.tool);
    }
    const struct {
        int32_t kind;
        const char* tool;
    } cameras[] = {
        {CameraTriggerKind::Static, "Camera/Static"},     {CameraTriggerKind::Transition, "Camera/Transtion"},
        {CameraTriggerKind::Target, "Camera/Target"},     {CameraTriggerKind::TargetZoom, "Camera/TargetZoom"},
        {CameraTriggerKind::CutScene, "Camera/CutScene"}, {0, "Camera/CutScene"},
        {-1, "Camera/CutScene"},
    };
    for (const auto& row : cameras) {
        SCOPED_TRACE(row.tool);
        CameraTrigger* trigger = MakeCameraTrigger(session, row.kind);
        ASSERT_NE(trigger, nullptr);
        Tool* tool = session.Box().ToolFor(trigger);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->m_toolPath, row.tool);
    }

    // Selecting a snake level pod makes the level pod tool current with it.
    session.OpenEditor();
    ZepaPod* pod = MakePod(session);
    pod->m_levelPod = true;
    pod->m_characterKind = ObjectType::Snake;
    pod->Init();
    session.Box().SelectObject(pod, nullptr, false);
    EXPECT_EQ(session.Box().CurrentTool()->m_toolPath, "Zepapod/LevelPod");
    EXPECT_EQ(session.Box().CurrentTool()->CurrentObject(), pod);
}

namespace {

// A pod as a level file gives it, set up, and selected by the tool box.
ZepaPod* SelectedPod(EditorSession& session, int32_t character, float force, bool ZepaPod::*flag = nullptr) {
    ZepaPod* pod = MakePod(session);
    if (pod == nullptr) return nullptr;
    pod->m_characterKind = character;
    pod->m_force = force;
    if (flag != nullptr) pod->*flag = true;
    pod->SetPosition(300.0f, -44.0f, -200.0f, 0.0f);
    pod->Init();
    session.Box().SelectObject(pod, nullptr, false);
    session.Frames(2);
    return pod;
}

}  // namespace

// Every shipped pod has Force 400, outside all three bars' scales: selecting
// one leaves its force as it was, and only a changed value is written back.
TEST(PodTools, ASelectedPodKeepsItsForceUntilItsShownValueChanges) {
    EditorSession session;
    session.OpenEditor();
    const struct {
        int32_t character;
        float afterCtrlZ;
    } rows[] = {
        {ObjectType::Frog, 63.0f},     // 127.3 shown, up to 15
        {ObjectType::Pelican, 4.0f},   // 400 shown, up to 4
        {ObjectType::Snake, 900.0f},   // -4.2 shown, up by a step, held at 0
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.character);
        ZepaPod* pod = SelectedPod(session, row.character, 400.0f);
        ASSERT_NE(pod, nullptr);
        ASSERT_EQ(session.Box().CurrentTool()->CurrentObject(), pod);
        session.Frames(3);
        EXPECT_FLOAT_EQ(pod->m_force, 400.0f);
        CtrlTap(session, kKeyZ);
        EXPECT_FLOAT_EQ(pod->m_force, row.afterCtrlZ);
    }
    // A snake level pod of Force 1020 that fails back as a snake shows 1 for
    // both forces and writes the same values back.
    ZepaPod* level = MakePod(session);
    level->m_levelPod = true;
    level->m_characterKind = ObjectType::Snake;
    level->m_force = 1020.0f;
    level->m_failType = ObjectType::Snake;
    level->m_failForce = 1020.0f;
    level->Init();
    session.Box().SelectObject(level, nullptr, false);
    auto* tool = dynamic_cast<LevelPodTool*>(session.Box().CurrentTool());
    ASSERT_NE(tool, nullptr);
    session.Frames(3);
    EXPECT_FLOAT_EQ(tool->m_forceValue, 1.0f);
    EXPECT_FLOAT_EQ(tool->m_failForce, 1.0f);
    EXPECT_FLOAT_EQ(level->m_force, 1020.0f);
    EXPECT_FLOAT_EQ(level->m_failForce, 1020.0f);
}

// The camera buttons of a pod whose camera trigger is gone do nothing: the
// pod tool keeps its pod and no tool is handed nothing.
TEST(PodTools, CameraButtonsOfAPodWithoutItsCameraDoNothing) {
    EditorSession session;
    session.OpenEditor();
    ZepaPod* pod = SelectedPod(session, ObjectType::Frog, 21.0f);
    ASSERT_NE(pod, nullptr);
    Tool* tool = session.Box().CurrentTool();
    ASSERT_EQ(tool->m_toolPath, "Zepapod/ZepaFrog");
    pod->GetCameraTrigger()->Kill();
    session.Frames(2);
    ScopedConsoleCapture console;
    for (const char* button : {"TargetCamera", "TargetZoomCamera", "StaticCamera", "TransitionCamera"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(Press(tool, 2, button));
        session.Frames(1);
        EXPECT_EQ(session.Box().CurrentTool(), tool);
        EXPECT_EQ(tool->CurrentObject(), pod);
    }
    EXPECT_TRUE(console.Contains("no camera trigger"));
}

// A pod deleted in the editor takes the triggers it owns with it: its
// camera, its level splash camera and its checkpoint trigger.
TEST(PodTools, ADeletedPodTakesItsTriggersWithIt) {
    EditorSession session;
    session.OpenEditor();
    ZepaPod* pod = SelectedPod(session, ObjectType::Frog, 21.0f);
    ASSERT_NE(pod, nullptr);
    auto* tool = dynamic_cast<ZepapodTool*>(session.Box().CurrentTool());
    ASSERT_NE(tool, nullptr);
    // "CheckPoint" on makes one checkpoint trigger and sends the pod back.
    tool->m_checkpointValue = true;
    session.Frames(2);
    ASSERT_TRUE(pod->m_checkpoint);
    ASSERT_NE(pod->m_checkPointTrigger.Get(), nullptr);
    EXPECT_EQ(session.LiveOfType(ObjectType::CheckPointTrigger).size(), 1u);
    EXPECT_NEAR(pod->m_position.z, -600.0f, 0.01f);
    ObjectPtr<Object> checkpoint = pod->m_checkPointTrigger.Get();
    ObjectPtr<Object> camera = pod->GetCameraTrigger();
    // The pod's memory may hold another object once the delete is done.
    ObjectPtr<Object> podRef = pod;
    session.Tap(kKeyDelete);
    EXPECT_EQ(podRef.Get(), nullptr);
    EXPECT_EQ(checkpoint.Get(), nullptr);
    EXPECT_EQ(camera.Get(), nullptr);

    ZepaPod* level = SelectedPod(session, ObjectType::Frog, 21.0f, &ZepaPod::m_levelPod);
    ASSERT_NE(level, nullptr);
    ObjectPtr<Object> splash = level->GetLevelSplashCamera();
    ASSERT_NE(splash.Get(), nullptr);
    ObjectPtr<Object> levelRef = level;
    session.Tap(kKeyDelete);
    EXPECT_EQ(levelRef.Get(), nullptr);
    EXPECT_EQ(splash.Get(), nullptr);
}

// Ctrl + wheel lowers a level pod's medal count only while it is above 1; a
// challenge pod linked to another pod releases both old partners.
TEST(PodTools, MedalCountsStopAtOneAndRelinkedChallengePodsReleaseTheirPartners) {
    EditorSession session;
    session.OpenEditor();
    ZepaPod* level = SelectedPod(session, ObjectType::Frog, 21.0f, &ZepaPod::m_levelPod);
    auto* levelTool = dynamic_cast<LevelPodTool*>(session.Box().CurrentTool());
    ASSERT_NE(levelTool, nullptr);
    levelTool->m_medalCount = 2;
    for (int i = 0; i < 3; ++i) levelTool->TweakCtrlKeyMouseWheelDown();
    EXPECT_EQ(levelTool->m_medalCount, 1);
    levelTool->m_medalCount = 0;
    levelTool->TweakCtrlKeyMouseWheelDown();
    EXPECT_EQ(levelTool->m_medalCount, 0) << "a typed count below one is not lowered further";
    levelTool->TweakCtrlKeyMouseWheelUp();
    levelTool->TweakCtrlKeyMouseWheelUp();
    session.Frames(1);
    EXPECT_EQ(level->m_medalCount, 2);

    std::vector<ZepaPod*> pods;
    for (int i = 0; i < 4; ++i) pods.push_back(SelectedPod(session, ObjectType::Frog, 21.0f, &ZepaPod::m_challengePod));
    for (ZepaPod* pod : pods) ASSERT_NE(pod, nullptr);
    auto link = [&](ZepaPod* entrance, ZepaPod* exit) {
        session.Box().SelectObject(entrance, nullptr, false);
        auto* tool = dynamic_cast<ChallengePodTool*>(session.Box().CurrentTool());
        ASSERT_NE(tool, nullptr);
        tool->LinkObject(exit);
        session.Frames(1);
    };
    link(pods[0], pods[1]);
    link(pods[2], pods[3]);
    ASSERT_EQ(pods[1]->m_partner.Get(), pods[0]);
    ASSERT_EQ(pods[3]->m_partner.Get(), pods[2]);
    link(pods[0], pods[3]);
    EXPECT_EQ(pods[0]->m_partner.Get(), pods[3]);
    EXPECT_EQ(pods[3]->m_partner.Get(), pods[0]);
    EXPECT_TRUE(pods[3]->m_challengeExit && !pods[3]->m_challengeEntrance);
    EXPECT_TRUE(pods[0]->m_challengeEntrance && !pods[0]->m_challengeExit);
    for (ZepaPod* released : {pods[1], pods[2]}) {
        EXPECT_EQ(released->m_partner.Get(), nullptr);
        EXPECT_TRUE(released->m_challengeEntrance && released->m_challengeExit);
    }
}

// A saved pose starts from the trigger's own: what the kind does not set
// keeps the value the trigger had. A target trigger made with no character
// in play keeps target none.
TEST(PodTools, ANewCameraPoseKeepsWhatItsKindDoesNotSet) {
    EditorSession session;
    session.OpenEditor();
    CameraTrigger* trigger = MakeCameraTrigger(session, CameraTriggerKind::Static);
    ASSERT_NE(trigger, nullptr);
    trigger->m_pose.m_zoom = 7.0f;
    trigger->m_pose.m_angle = 3.0f;
    trigger->m_pose.m_speed = 5.0f;
    trigger->m_pose.m_cutTime = 12;
    trigger->Init();
    session.Box().SelectObject(trigger, nullptr, false);
    Tool* tool = session.Box().CurrentTool();
    ASSERT_EQ(tool->m_toolPath, "Camera/Static");
    ASSERT_TRUE(Press(tool, 2, "RegisterParameters"));
    session.Frames(2);
    ASSERT_TRUE(Press(tool, 2, "SaveParameters"));
    EXPECT_EQ(trigger->m_pose.m_cameraType, 2);
    EXPECT_FLOAT_EQ(trigger->m_pose.m_zoom, 7.0f);
    EXPECT_FLOAT_EQ(trigger->m_pose.m_angle, 3.0f);
    EXPECT_FLOAT_EQ(trigger->m_pose.m_speed, 5.0f);
    EXPECT_EQ(trigger->m_pose.m_cutTime, 12);

    // Saving in the target tool stores nothing.
    trigger->m_cameraKind = CameraTriggerKind::Target;
    trigger->m_pose.m_cameraType = 5;
    const CameraPose before = trigger->m_pose;
    session.Box().SelectObject(nullptr, session.Box().FindTool("Audio"), false);
    session.Box().SelectObject(trigger, nullptr, false);
    tool = session.Box().CurrentTool();
    ASSERT_EQ(tool->m_toolPath, "Camera/Target");
    ASSERT_TRUE(Press(tool, 2, "SaveParameters"));
    EXPECT_EQ(trigger->m_pose.m_position, before.m_position);
    EXPECT_EQ(trigger->m_pose.m_cameraType, 5);

    ObjectPtr<Character>* slot = session.engine.GetGameLogic().GetPlayerSlot();
    ObjectPtr<Character> player = *slot;
    *slot = nullptr;
    session.Box().SelectObject(nullptr, session.Box().FindTool("Camera/Target"), true);
    auto* target = dynamic_cast<CameraTargetTool*>(session.Box().CurrentTool());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->m_target, 0);
    *slot = player;
}

// With record creation on, "StartSequence" asks for a name: one that cannot
// be a file name keeps the bar open and the pod names no record; a good one
// starts the recorded run from the pod, which the record is written from.
TEST(PodTools, StartSequenceRecordsTheRunOnlyUnderANameThatCanBeWritten) {
    EditorSession session;
    std::filesystem::create_directories(session.scratch.Path("Assets/Records"));
    // The level has started: its pod has let the frog out.
    for (int frame = 0; frame < 600; ++frame) {
        Character* current = session.engine.GetGameLogic().GetCurrentCharacter();
        if (current != nullptr && current->HasFlag(ObjectFlags::Active)) break;
        session.Frames(1);
    }
    ASSERT_NE(session.engine.GetGameLogic().GetCurrentCharacter(), nullptr);
    session.OpenEditor();
    ZepaPod* pod = SelectedPod(session, ObjectType::Frog, 21.0f);
    ASSERT_NE(pod, nullptr);
    auto* tool = dynamic_cast<ZepapodTool*>(session.Box().CurrentTool());
    ASSERT_NE(tool, nullptr);
    tool->m_recordCreation = true;
    ASSERT_TRUE(Press(tool, 2, "StartSequence"));
    EXPECT_TRUE(tool->m_nameBarOpen);
    tool->m_typedName = "../Run";
    session.Frames(2);
    EXPECT_TRUE(pod->m_records.empty());
    EXPECT_TRUE(session.engine.EditMode());
    EXPECT_TRUE(tool->m_nameBarOpen);

    tool->m_typedName = "PodRun";
    session.Frames(2);
    EXPECT_FALSE(session.engine.EditMode()) << "the run starts at the pod";
    ASSERT_EQ(pod->m_records, std::vector<std::string>{"PodRun"});
    auto recording = MakeMessage<MsgIsRecording>();
    session.engine.Bus().Broadcast(recording);
    EXPECT_EQ(recording.value, 1);
    Character* player = session.engine.GetGameLogic().GetCurrentCharacter();
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR(player->m_position.x, pod->m_position.x, 1.0f) << "the player starts in the pod";
    session.Frames(30);
    auto stop = MakeMessage<MsgSetRecording>();
    session.engine.Bus().Broadcast(stop);
    EXPECT_TRUE(std::filesystem::exists(session.scratch.Path("Assets/Records/PodRun.xml")));
}
