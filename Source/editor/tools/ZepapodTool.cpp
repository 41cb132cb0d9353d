/*
 * The common ground of the pod tools: placing, aiming, forces, checkpoints, cameras and the choice
 * of the next level. Select and InitNewObject load the bar's fields from the pod and ApplyValues
 * writes them back, sharing the tuning values with all live pods. Placing takes two releases, told
 * apart by m_aiming: one fixes the place, the next the direction. Positioning a checkpoint is a
 * mode of its own, begun by a button and ended by a mouse release or Stop. Button callbacks are
 * static and find their tool through the client data.
 */
#include "editor/tools/ZepapodTool.h"

#include <algorithm>
#include <cmath>

#include "editor/Aiming.h"
#include "editor/InputFlags.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"
#include "platform/BarLayer.h"
#include "rendering/Graphics.h"
#include "world/CameraTrigger.h"
#include "world/ZepaPod.h"

using namespace InputFlags;

namespace {

// The position of a label is the character number kept in m_character, so the order must not
// change.
const char* const kCharacterLabels[] = {"None", "Pelican", "Frog", "Snake"};
// The Buttons bar entries that only character pods offer.
const char* const kPodButtons[] = {"MakeLevelStarter", "LevelStarter", "StartSequence",  "TargetCamera",
                                   "TargetZoomCamera", "StaticCamera", "TransitionCamera", "NextLevel",
                                   "PositionCheckpoint"};
// The short names whose "Type" the user may change.
const char* const kTypedPods[] = {"ChallengePod", "LevelPod", "ShopPod", "CreditsPod"};
// A level that is never a pod's destination.
constexpr const char* kSplashLevel = "Splash";
constexpr float kForceStep = 0.5f;
constexpr float kCameraSpeedStep = 0.01f;
// A checkpoint pod waits this far behind the plane it was placed on.
constexpr float kCheckpointDepth = -400.0f;
// The depth a pod returns to when it stops being a checkpoint, and at which its checkpoint place
// is chosen.
constexpr float kPlaneZ = -200.0f;

// Characters 1, 2 and 3 give camera types 4, 5 and 6. Anything else gives 0, which SetPodCamera
// takes as "leave the type alone".
int32_t CameraTypeOfCharacter(int32_t character) {
    return character >= 1 && character <= 3 ? 3 + character : 0;
}

ZepapodTool* ToolOf(void* clientData) { return static_cast<ZepapodTool*>(clientData); }

}  // namespace

ZepapodTool::ZepapodTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_objectType = ObjectType::ZepaPod;
    m_shapeCommand = "Void";
    m_renderKind = 1;
    // Replaces the bases' word: a pod shows none of the optional sections;
    // its checkpoint role switches DepthDrag on and off.
    m_flags = ToolFlags::TurnDrag;
}

ZepaPod* ZepapodTool::Pod() const { return dynamic_cast<ZepaPod*>(CurrentObject()); }

bool ZepapodTool::IsToolFor(Object* object) {
    const auto* pod = dynamic_cast<const ZepaPod*>(object);
    // m_kindFlag points to one of the pod's bool members; a tool that sets none takes pods of any
    // kind.
    return InteractableTool::IsToolFor(object) && pod != nullptr && (m_kindFlag == nullptr || pod->*m_kindFlag);
}

// A pod counts as a character pod when none of these five marks is set. Being an entry pod or a
// checkpoint makes no difference.
bool ZepapodTool::IsCharacterPod(const ZepaPod& pod) {
    return !pod.m_exitPod && !pod.m_levelPod && !pod.m_challengePod && !pod.m_shopPod && !pod.m_creditsPod;
}

TweakBar* ZepapodTool::LevelBar() const {
    // A negative index means there is no level bar, so callers test for null.
    return m_levelBarIndex >= 0 ? m_bars[static_cast<std::size_t>(m_levelBarIndex)].get() : nullptr;
}

// ---- Bars ----------------------------------------------------------------------

void ZepapodTool::BuildBars() {
    InteractableTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    TweakBar* buttons = m_bars[2].get();
    const std::string shortName = GetShortName();
    const bool typed = std::find(std::begin(kTypedPods), std::end(kTypedPods), shortName) != std::end(kTypedPods);
    parameters->AddEnum("Type", &m_character, kCharacterLabels, 4, "CharacterType", typed ? "w" : "r");
    parameters->AddSeparator("one", "");
    bars::AddVarRO(parameters->GetBar(), "NextLevel", bars::kTypeStdString, &m_nextLevelText, "");
    parameters->AddFloat("Force", &m_forceValue, "w");
    parameters->AddBool("CheckPoint", &m_checkpointValue, "w");
    parameters->AddSeparator("two", "");
    parameters->SetMin("Force", 1);
    parameters->SetStep("Force", kForceStep);

    buttons->AddSeparator("", "");
    bars::AddButton(buttons->GetBar(), "MakeLevelStarter", &ZepapodTool::MakeLevelStarter, this, "");
    bars::AddButton(buttons->GetBar(), "StartSequence", &ZepapodTool::StartSequence, this, "");
    bars::AddButton(buttons->GetBar(), "PositionCheckpoint", &ZepapodTool::PositionCheckpoint, this, "");
    buttons->AddSeparator("LevelStarter", "");
    bars::AddButton(buttons->GetBar(), "TargetCamera", &ZepapodTool::TargetCamera, this, "");
    bars::AddButton(buttons->GetBar(), "TargetZoomCamera", &ZepapodTool::TargetZoomCamera, this, "");
    bars::AddButton(buttons->GetBar(), "StaticCamera", &ZepapodTool::StaticCamera, this, "");
    bars::AddButton(buttons->GetBar(), "TransitionCamera", &ZepapodTool::TransitionCamera, this, "");
    bars::AddButton(buttons->GetBar(), "NextLevel", &ZepapodTool::NextLevel, this, "");

    // The level bar: one button per level a pod can lead to.
    auto states = MakeMessage<MsgGetGameStateManager>();
    Broadcast(states);
    TweakBar* levels = AddBar("Level" + shortName);
    // Taken right after AddBar, while the level bar is still the last one; BuildNameBar runs
    // later.
    m_levelBarIndex = static_cast<int>(m_bars.size()) - 1;
    if (states.manager != nullptr) {
        int index = 0;
        for (const LevelState* level : states.manager->States()) {
            if (level != nullptr && level->GetName() != kSplashLevel) m_levelEntries.push_back({this, level->GetName(), index});
            // Counted for skipped levels too, so an entry keeps its position in the manager's
            // list: with the splash level at 0, the next level still gets 1.
            ++index;
        }
    } else {
        ConsoleLine("ZepapodTool", "%s finds no level list; its level bar is empty", m_toolPath.c_str());
    }
    // Each button keeps the address of its entry. That is why all entries are collected first and
    // the buttons made in a second loop, and why m_levelEntries must not grow or move while the
    // buttons exist.
    for (LevelEntry& entry : m_levelEntries) {
        // Two levels never share a name, but a name can clash with nothing.
        bars::AddButton(levels->GetBar(), levels->FreeName(entry.name).c_str(), &ZepapodTool::NextLevelButton, &entry,
                        "");
    }
    // Stays hidden until NextLevel shows it.
    levels->SetVisible(false);
    levels->SetPosition(585, 380);

    BuildNameBar();
}

void ZepapodTool::ShowPodButtons(bool show) {
    TweakBar* buttons = m_bars[2].get();
    for (const char* name : kPodButtons) buttons->SetVarVisible(name, show);
}

// Reads the same seven values that WriteKindWideValues gives to all pods. If a value is added to
// one it belongs in the other too, or applying would spread a field that was never loaded.
void ZepapodTool::LoadPodGlobals() {
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    m_rotationSpeed = pod->m_rotationSpeed;
    m_entranceRadius = pod->m_entranceRadius;
    m_entranceOffset = pod->m_entranceOffset;
    m_coreOffset = pod->m_coreOffset;
    m_coreRadius = pod->m_coreRadius;
    m_cameraSpeed = pod->m_cameraSlowDown;
    m_cameraOffset = pod->m_cameraOffsetValue;
}

// ---- Forces ------------------------------------------------------------------

float ZepapodTool::ShownForce(int32_t character, float podForce) {
    // The inverse of PodForce: a frog pod's 36 is shown as 36 / 3 - 6 = 6, a snake pod's 1500 as
    // (1500 - 900) / 120 = 5.
    switch (character) {
        case ObjectType::Frog: return podForce / 3.0f - 6.0f;
        case ObjectType::Snake: return (podForce - 900.0f) / 120.0f;
        default: return podForce;
    }
}

// Remembers the value and its character as the baseline for ForceChanged.
void ZepapodTool::LoadForce(int32_t character, float podForce) {
    m_forceValue = ShownForce(character, podForce);
    m_loadedForce = m_forceValue;
    m_loadedForceCharacter = character;
}

bool ZepapodTool::ForceChanged(int32_t character) const {
    // The exact comparison is deliberate in effect: an untouched value is bit for bit the loaded
    // one, so the pod's force is not put through the conversion again and cannot drift by
    // rounding. After Select or InitNewObject the remembered character is -1, so a real character
    // counts as changed until LoadForce runs.
    return character != m_loadedForceCharacter || m_forceValue != m_loadedForce;
}

// Both references may be written: shown is limited in place, so the bar follows, and podForce
// receives the converted value. For other characters neither is touched and the result is false.
bool ZepapodTool::PodForce(int32_t character, float& shown, float& podForce) {
    switch (character) {
        case ObjectType::Frog:
            // Only the upper end is limited here; 20 is cut to kScaledForceMax, while 9 gives (9 +
            // 6) * 3 = 45.
            shown = std::min(shown, kScaledForceMax);
            podForce = (shown + 6.0f) * 3.0f;
            return true;
        case ObjectType::Snake:
            // Only the lower end is limited here: -2 becomes 0 and gives 900, while 10 gives 2100.
            shown = std::max(shown, 0.0f);
            podForce = shown * 120.0f + 900.0f;
            return true;
        default:
            return false;
    }
}

void ZepapodTool::ApplySnakeForce() {
    ZepaPod* pod = Pod();
    // PodForce writes straight into the pod's force through its last parameter.
    if (pod != nullptr && ForceChanged(ObjectType::Snake)) PodForce(ObjectType::Snake, m_forceValue, pod->m_force);
}

void ZepapodTool::ApplyFrogForce() {
    ZepaPod* pod = Pod();
    if (pod != nullptr && ForceChanged(ObjectType::Frog)) PodForce(ObjectType::Frog, m_forceValue, pod->m_force);
}

void ZepapodTool::ApplyForceOfCharacter(int32_t character) {
    // Other characters have no scale here; the pelican's force is written by its own tool.
    if (character != ObjectType::Frog && character != ObjectType::Snake) return;
    m_bars[1]->SetMax("Force", static_cast<int>(kScaledForceMax));
    if (character == ObjectType::Frog) ApplyFrogForce();
    if (character == ObjectType::Snake) ApplySnakeForce();
}

// Goes by m_character, which Select takes from the pod, and sets the baseline that Select cleared.
// It therefore belongs after Select.
void ZepapodTool::LoadForceOfCharacter() {
    ZepaPod* pod = Pod();
    if (pod == nullptr || (m_character != ObjectType::Frog && m_character != ObjectType::Snake)) return;
    m_bars[1]->SetMax("Force", static_cast<int>(kScaledForceMax));
    LoadForce(m_character, pod->m_force);
}

// ---- Commands ------------------------------------------------------------------

void ZepapodTool::Stop() {
    // Stops one stage at a time. The level bar closes in any case; a pod being aimed only loses
    // its aim and returns early, so it takes a further Stop to reach the base.
    if (TweakBar* levels = LevelBar()) levels->SetVisible(false);
    if (m_aiming) {
        // The aim is given up: the pod stands upright and follows the cursor
        // again.
        m_aiming = false;
        if (ZepaPod* pod = Pod()) pod->m_up = Vector4(m_defaultUp.x, m_defaultUp.y, m_defaultUp.z, 0.0f);
        return;
    }
    if (m_positioningCheckpoint) {
        m_positioningCheckpoint = false;
        // Lifts the block that PositionCheckpoint set; otherwise nothing could be selected
        // afterwards.
        SetSelectionBlocked(false);
    }
    InteractableTool::Stop();
}

void ZepapodTool::AimAtCursor() {
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    Vector3 up;
    // The cursor on the pod gives no direction: the pod keeps its aim.
    if (!AimToward(pod->m_position.Xyz(), m_cursor->Xyz(), AimTurn::CounterClockwise, up)) return;
    // With z at 0 the pod turns only within the level's plane. ApplyValues derives the exit
    // direction from this vector by a quarter turn clockwise: up (0, 1) gives the facing (1, 0).
    pod->m_up = Vector4(up.x, up.y, 0.0f, 0.0f);
}

void ZepapodTool::Void() {
    // While aiming, the cursor turns the pod instead of going through Tool::Void, so the place
    // already fixed is kept.
    if (m_aiming) {
        AimAtCursor();
        return;
    }
    Tool::Void();
}

void ZepapodTool::FixObject() {
    // Checked before m_aiming changes, so aiming cannot begin without a pod.
    if (Pod() == nullptr) return;
    if (!m_aiming) {
        // The first release fixes the place; the pod aims from now on.
        m_aiming = true;
        return;
    }
    m_aiming = false;
    // A selected pod keeps being edited once its aim is fixed.
    if (m_placing) Tool::FixObject();
}

// Changes only the shown value. ApplyValues in this class does not write the pod's force, so that
// is left to the subclass.
void ZepapodTool::TweakCtrlKeyZKeyPressed() { m_forceValue += kForceStep; }

void ZepapodTool::TweakCtrlKeyXKeyPressed() { m_forceValue = std::max(1.0f, m_forceValue - kForceStep); }

// Kept between 0 and 1. The edited pod gets the value at once, the others on the next ApplyValues
// through WriteKindWideValues.
void ZepapodTool::TweakAltKeyZKeyPressed() {
    m_cameraSpeed = std::min(1.0f, m_cameraSpeed + kCameraSpeedStep);
    if (ZepaPod* pod = Pod()) pod->m_cameraSlowDown = m_cameraSpeed;
}

void ZepapodTool::TweakAltKeyXKeyPressed() {
    m_cameraSpeed = std::max(0.0f, m_cameraSpeed - kCameraSpeedStep);
    if (ZepaPod* pod = Pod()) pod->m_cameraSlowDown = m_cameraSpeed;
}

// ---- Objects -------------------------------------------------------------------

void ZepapodTool::InitNewObject() {
    InteractableTool::InitNewObject();
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    m_forceValue = 1.0f;
    // No baseline for a new pod: even the starting value of 1 counts as changed and is written, as
    // 21 for a frog.
    m_loadedForceCharacter = -1;
    m_aiming = false;
    m_nextLevelText = "...";
    TweakBar* parameters = m_bars[1].get();
    if (pod->m_exitPod) {
        parameters->SetVarVisible("NextLevel", true);
    } else {
        parameters->SetVarVisible("Force", true);
        parameters->SetVarVisible("NextLevel", false);
    }
    parameters->SetVarVisible("CheckPoint", true);
    m_bars[2]->SetVarVisible("PositionCheckpoint", false);
    pod->m_characterKind = m_character;
    // Made here so that a subclass can call SetPodCamera after this method; without a trigger that
    // call does nothing.
    pod->CreateCameraTrigger();
    // Applied before LoadPodGlobals, which copies the result back into the tool's fields.
    ApplyObjectGlobals(pod);
    LoadPodGlobals();
}

void ZepapodTool::Select(Object* object) {
    InteractableTool::Select(object);
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    m_cameraSpeed = pod->m_cameraSlowDown;
    m_character = pod->m_characterKind;
    // Has to mirror the pod before the next ApplyValues, which acts on any difference: a stale
    // false would turn a selected checkpoint back into an ordinary pod.
    m_checkpointValue = pod->m_checkpoint;
    m_aiming = false;
    // Forgets the force of the pod edited before. A subclass that shows a scaled force must load
    // it again after this call.
    m_loadedForceCharacter = -1;
    TweakBar* parameters = m_bars[1].get();
    TweakBar* buttons = m_bars[2].get();
    if (IsCharacterPod(*pod)) {
        ShowPodButtons(true);
        // An entry pod already starts the level, so it is not offered the button.
        buttons->SetVarVisible("MakeLevelStarter", !pod->m_entryPod);
        buttons->SetVarVisible("PositionCheckpoint", pod->m_checkpoint);
        parameters->SetVarVisible("Force", true);
        parameters->SetVarVisible("NextLevel", false);
        parameters->SetVarVisible("CheckPoint", true);
    } else {
        ShowPodButtons(false);
        m_nextLevelText = pod->m_nextLevel.empty() ? "..." : pod->m_nextLevel;
        // The exit of a challenge that is not its entrance as well: its destination is shown but
        // cannot be chosen.
        const bool linkedExit = pod->m_challengePod && pod->m_challengeExit && !pod->m_challengeEntrance;
        buttons->SetVarVisible("NextLevel", !linkedExit);
        parameters->SetVarVisible("Type", pod->m_challengeExit || pod->m_levelPod || pod->m_creditsPod || pod->m_shopPod);
        parameters->SetVarVisible("NextLevel", true);
        parameters->SetVarVisible("CheckPoint", false);
    }
    LoadPodGlobals();
}

// Called by ApplyValues when the box is ticked on an ordinary pod. It leaves pod and tool
// agreeing: either both say checkpoint, or the box is cleared again.
void ZepapodTool::MakeCheckpoint(ZepaPod& pod) {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::CheckPointTrigger;
    Broadcast(create);
    auto* trigger = dynamic_cast<RigidBody*>(create.object);
    if (trigger == nullptr) {
        ConsoleLine("ZepapodTool", "no checkpoint trigger could be made; the pod stays an ordinary pod");
        // An object of the wrong type was still created and would otherwise stay in the level.
        if (create.object != nullptr) create.object->Kill();
        // Without this ApplyValues would find the box still ticked and try again on each call.
        m_checkpointValue = false;
        return;
    }
    trigger->Init();
    trigger->BuildShapes();
    pod.m_checkPointTrigger = trigger;
    // The trigger stands one trigger width to the right of the pod. This and the sleep position
    // are taken before the pod is moved back: for a pod at depth -200 both stay at -200 while the
    // pod goes to -600.
    trigger->SetPosition(pod.m_position.x + trigger->GetWidth(), pod.m_position.y, pod.m_position.z, pod.m_position.w);
    pod.m_sleepPosition = pod.m_position.Xyz();
    pod.Translate(0.0f, 0.0f, kCheckpointDepth);
    pod.m_checkpoint = true;
    m_bars[2]->SetVarVisible("PositionCheckpoint", true);
    m_flags |= ToolFlags::DepthDrag;
}

void ZepapodTool::ClearCheckpoint(ZepaPod& pod) {
    // Keeps x and y but sets a fixed depth, so the pod does not return to some other depth it may
    // have been placed at.
    pod.SetPosition(pod.m_position.x, pod.m_position.y, kPlaneZ, 0.0f);
    pod.m_checkpoint = false;
    m_bars[2]->SetVarVisible("PositionCheckpoint", false);
    // The trigger is killed before the reference is reset, since the reference is how it is found.
    if (Object* trigger = pod.m_checkPointTrigger.Get()) trigger->Kill();
    pod.m_checkPointTrigger.Reset();
    m_flags &= ~static_cast<uint32_t>(ToolFlags::DepthDrag);
}

void ZepapodTool::WriteKindWideValues() {
    // The edited pod is among these, and so are pods of other kinds; dead ones are passed over.
    for (Object* object : FetchObjects(ObjectType::ZepaPod)) {
        auto* pod = dynamic_cast<ZepaPod*>(object);
        if (pod == nullptr || pod->IsDead()) continue;
        pod->m_rotationSpeed = m_rotationSpeed;
        pod->m_entranceRadius = m_entranceRadius;
        pod->m_entranceOffset = m_entranceOffset;
        pod->m_coreOffset = m_coreOffset;
        pod->m_coreRadius = m_coreRadius;
        pod->m_cameraSlowDown = m_cameraSpeed;
        pod->m_cameraOffsetValue = m_cameraOffset;
    }
}

void ZepapodTool::ApplyValues() {
    InteractableTool::ApplyValues();
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    pod->m_cameraSlowDown = m_cameraSpeed;
    // The pod lets the player out along the line it was aimed on.
    pod->m_restFacing = Vector3(pod->m_up.y, -pod->m_up.x, pod->m_up.z);
    // Compares the pod's state with the box. Pod off and box on makes a checkpoint, pod on and box
    // off clears it, both on only records the position, both off does nothing.
    if (!pod->m_checkpoint && m_checkpointValue) {
        MakeCheckpoint(*pod);
    } else if (pod->m_checkpoint) {
        if (!m_checkpointValue) {
            ClearCheckpoint(*pod);
        } else if (!m_positioningCheckpoint) {
            // Skipped during positioning, when the pod follows the cursor and its position is not
            // its resting place.
            pod->m_placedPosition = pod->m_position.Xyz();
        }
    }
    WriteKindWideValues();
}

bool ZepapodTool::SelectedUpdate() {
    // A release ends a checkpoint positioning before the frame's commands
    // see it, so that a right release still finds the pod to put back.
    if (m_positioningCheckpoint && (Held(LeftMouseReleased) || Held(RightMouseReleased))) {
        PositionCheckpointStep();
    }
    // Kept and returned at the end, so the steps that follow do not change the answer.
    const bool fired = InteractableTool::SelectedUpdate();
    if (m_aiming && IsSelected()) {
        // Void turns the pod first, so a release in the same frame fixes the direction toward the
        // current cursor.
        RunCommand("Void");
        RunCommand("FixObject");
    }
    if (m_positioningCheckpoint) {
        // The pod itself serves as the marker; on a left release PositionCheckpointStep takes this
        // position as the sleep position.
        if (ZepaPod* pod = Pod()) pod->SetPosition(m_cursor->x, m_cursor->y, m_cursor->z, m_cursor->w);
    }
    return fired;
}

void ZepapodTool::PositionCheckpointStep() {
    ZepaPod* pod = Pod();
    // The mode ends and the block is lifted before the null test, so a vanished pod cannot leave
    // selection blocked.
    m_positioningCheckpoint = false;
    SetSelectionBlocked(false);
    m_bars[2]->SetVarVisible("PositionCheckpoint", true);
    if (pod == nullptr) return;
    // A left release keeps the chosen place, a right release alone leaves the old one. Either way
    // the pod then goes back to where it stood, so the sleep position must be read first.
    if (Held(LeftMouseReleased)) pod->m_sleepPosition = pod->m_position.Xyz();
    pod->SetPosition(m_savedPosition.x, m_savedPosition.y, m_savedPosition.z, 0.0f);
    // The cursor was moved to kPlaneZ for the positioning and now returns to the pod's depth.
    SetCursorDepth(pod->m_position.z);
}

// ---- Drawing -------------------------------------------------------------------

void ZepapodTool::Draw(Graphics& graphics) {
    InteractableTool::Draw(graphics);
    ZepaPod* pod = Pod();
    if (pod == nullptr || !m_checkpointValue) return;
    // During positioning the pod is at the cursor, so the circle marks where it will return to. At
    // other times it marks the sleep position, and the line links it to the pod.
    const Vector3 centre = m_positioningCheckpoint ? m_savedPosition : pod->m_sleepPosition;
    graphics.DrawCircle(centre.x, centre.y, centre.z, 1.0f, 100.0f, 100.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    const Vector4& p = pod->m_position;
    graphics.DrawLine(p.x, p.y, p.z, centre.x, centre.y, centre.z, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}

// ---- Buttons -------------------------------------------------------------------

void ZepapodTool::MakeLevelStarter(void* clientData) {
    ZepapodTool* tool = ToolOf(clientData);
    ZepaPod* pod = tool->Pod();
    if (pod == nullptr) return;
    auto starter = MakeMessage<MsgSetLevelStarter>();
    starter.object = pod;
    tool->Broadcast(starter);
    // Hidden at once; a later Select decides again from the pod's entry mark.
    tool->m_bars[2]->SetVarVisible("MakeLevelStarter", false);
}

void ZepapodTool::StartAtPod() {
    ZepaPod* pod = Pod();
    if (pod == nullptr) return;
    // Tested before anything is sent, so the editor is not left without a player to run.
    if (pod->Player() == nullptr) {
        ConsoleLine("ZepapodTool", "no character to start at the pod");
        return;
    }
    // The player is put in place before the editor is toggled, so that play begins at the pod.
    pod->PlacePlayer();
    auto toggle = MakeMessage<MsgToggleEditor>();
    Broadcast(toggle);
}

void ZepapodTool::StartSequence(void* clientData) {
    ZepapodTool* tool = ToolOf(clientData);
    if (tool->Pod() == nullptr) return;
    // Without recording the run starts right away. With it the name is asked for first, and
    // ApplyName starts the run and lifts the two blocks set below.
    if (!tool->m_recordCreation) {
        tool->StartAtPod();
        return;
    }
    tool->ShowNameBar();
    tool->SetSelectionBlocked(true);
    tool->SetRightClickBlocked(true);
}

void ZepapodTool::ApplyName() {
    // The base has refused a name that cannot be a file name: this one is
    // safe to record under.
    const std::string name = m_typedName;
    // The name was copied beforehand, so nothing the base does to m_typedName can affect it.
    Tool::ApplyName();
    // Unblocked before the early returns, so a refused name or a missing player does not leave the
    // editor blocked.
    SetSelectionBlocked(false);
    SetRightClickBlocked(false);
    ZepaPod* pod = Pod();
    if (pod == nullptr || name.empty()) return;
    if (pod->Player() == nullptr) {
        // No run to record: the pod names nothing.
        ConsoleLine("ZepapodTool", "no character to start at the pod; \"%s\" is not recorded", name.c_str());
        return;
    }
    auto record = MakeMessage<MsgSetRecording>();
    record.pod = pod;
    // Points into the local string, which outlives the broadcast.
    record.name = name.c_str();
    record.on = 1;
    Broadcast(record);
    // Asks whether recording is really on, since the request itself is not checked for success.
    auto recording = MakeMessage<MsgIsRecording>();
    Broadcast(recording);
    if (recording.value == 0) {
        // The pod names only a record that will be written.
        ConsoleLine("ZepapodTool", "the recording \"%s\" did not start; the pod does not name it", name.c_str());
        return;
    }
    // Recording again under a known name does not list it twice.
    if (std::find(pod->m_records.begin(), pod->m_records.end(), name) == pod->m_records.end()) {
        pod->AddRecord(name.c_str());
    }
    // Reached only once the recording is confirmed, so the start of the run is part of it.
    StartAtPod();
}

void ZepapodTool::PositionCheckpoint(void* clientData) {
    ZepapodTool* tool = ToolOf(clientData);
    ZepaPod* pod = tool->Pod();
    if (pod == nullptr || !pod->m_checkpoint) return;
    tool->m_positioningCheckpoint = true;
    // Saved before the pod moves: PositionCheckpointStep puts the pod back here, and Draw marks
    // the spot.
    tool->m_savedPosition = pod->m_position.Xyz();
    pod->SetPosition(pod->m_position.x, pod->m_position.y, kPlaneZ, 0.0f);
    // The pod follows the cursor in depth too, so both must be on the same plane or the pod would
    // jump away from it.
    tool->SetCursorDepth(kPlaneZ);
    tool->m_bars[2]->SetVarVisible("PositionCheckpoint", false);
    // The click that ends the positioning selects nothing else.
    tool->SetSelectionBlocked(true);
}

void ZepapodTool::SetPodCamera(int32_t cameraKind) {
    ZepaPod* pod = Pod();
    CameraTrigger* camera = pod != nullptr ? pod->GetCameraTrigger() : nullptr;
    if (camera == nullptr) return;
    camera->m_cameraKind = cameraKind;
    // Only the two target cameras depend on the character; the static and transition kinds leave
    // the camera type as it is.
    if (cameraKind == CameraTriggerKind::Target || cameraKind == CameraTriggerKind::TargetZoom) {
        const int32_t type = CameraTypeOfCharacter(m_character);
        // A pod of no character keeps the camera it has.
        if (type != 0) camera->m_pose.m_cameraType = type;
    }
}

void ZepapodTool::HandOverCamera(int32_t cameraKind) {
    ZepaPod* pod = Pod();
    CameraTrigger* camera = pod != nullptr ? pod->GetCameraTrigger() : nullptr;
    if (camera == nullptr) {
        // Nothing to hand over: the pod tool stays with its pod.
        ConsoleLine("ZepapodTool", "the pod has no camera trigger to edit");
        return;
    }
    // Has to come before the hand-over, because SetPodCamera finds the camera through this tool's
    // current pod.
    SetPodCamera(cameraKind);
    HandOverObject(false, camera);
}

void ZepapodTool::TargetCamera(void* clientData) {
    ZepapodTool* tool = ToolOf(clientData);
    if (tool->Pod() == nullptr || tool->Pod()->GetCameraTrigger() == nullptr) {
        ConsoleLine("ZepapodTool", "the pod has no camera trigger to edit");
        return;
    }
    // Unlike the other camera buttons, this one sets the camera and stays with the pod.
    tool->SetPodCamera(CameraTriggerKind::Target);
}

void ZepapodTool::TargetZoomCamera(void* clientData) { ToolOf(clientData)->HandOverCamera(CameraTriggerKind::TargetZoom); }

void ZepapodTool::StaticCamera(void* clientData) { ToolOf(clientData)->HandOverCamera(CameraTriggerKind::Static); }

void ZepapodTool::TransitionCamera(void* clientData) {
    ToolOf(clientData)->HandOverCamera(CameraTriggerKind::Transition);
}

void ZepapodTool::NextLevel(void* clientData) {
    ZepapodTool* tool = ToolOf(clientData);
    if (TweakBar* levels = tool->LevelBar()) levels->SetVisible(true);
    // Blocked while the level bar is open; NextLevelButton lifts both blocks.
    tool->SetSelectionBlocked(true);
    tool->SetRightClickBlocked(true);
}

void ZepapodTool::NextLevelButton(void* clientData) {
    // The client data is the level entry, not the tool as in the other callbacks; the entry leads
    // on to its tool.
    auto* entry = static_cast<LevelEntry*>(clientData);
    ZepapodTool* tool = entry->tool;
    if (ZepaPod* pod = tool->Pod()) {
        pod->m_nextLevel = entry->name;
        tool->m_nextLevelText = pod->m_nextLevel;
    }
    // Outside the pod test, so the bar closes and the blocks are lifted even when no pod is left
    // to receive the level.
    if (TweakBar* levels = tool->LevelBar()) levels->SetVisible(false);
    tool->SetSelectionBlocked(false);
    tool->SetRightClickBlocked(false);
}
