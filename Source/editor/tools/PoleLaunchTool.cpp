/*
 * Edits a launch pole's force, direction and trigger flag, and shows the resulting flight by
 * moving the real frog. A flight has three stages in fixed order: BeginFlight saves the frog's
 * position and up vector and starts the poles, FlightStep advances them, and EndFlight restores
 * them. PreviewFlight runs all three in one call, while a launch spreads them out: Launch begins,
 * SelectedUpdate takes one step per call and StopLaunch ends. Both kinds share m_frog, the saved
 * vectors and m_flightPoles, so flights must not overlap; m_launched tells SelectedUpdate which
 * kind to run.
 */
#include "editor/tools/PoleLaunchTool.h"

#include <algorithm>

#include "characters/Frog.h"
#include "editor/Aiming.h"
#include "editor/InputFlags.h"
#include "editor/tools/ToolMeshes.h"
#include "engine/GameEngine.h"
#include "objects/ObjectType.h"
#include "platform/BarLayer.h"
#include "world/LaunchPole.h"

namespace {

constexpr float kStep = 0.016f;
constexpr float kMinForce = 1.0f;
constexpr float kMaxForce = 15.0f;
constexpr float kForceStep = 0.5f;
// Within this of the pole on every axis the cursor gives no aim to preview.
constexpr float kAimDeadZone = 0.1f;

}  // namespace

PoleLaunchTool::PoleLaunchTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : PoleTool(engine, cursor, input) {
    m_toolPath = "Pole/Launch";
    m_objectType = ObjectType::LaunchPole;
    m_meshName = ToolMeshName(m_toolPath);
    m_flags |= ToolFlags::Rotation | ToolFlags::TurnDrag;
}

// Null when nothing is selected or the object is of another type, so callers test the result
// before using it.
LaunchPole* PoleLaunchTool::EditedPole() const { return dynamic_cast<LaunchPole*>(CurrentObject()); }

void PoleLaunchTool::BuildBars() {
    // The base builds its bars first, because bars 1 and 2 are indexed below without a check.
    PoleTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddSeparator("", nullptr);
    parameters->AddFloat("Force", &m_force, "w");
    parameters->SetMin("Force", 1);
    parameters->SetMax("Force", 15);
    parameters->SetStep("Force", kForceStep);
    parameters->AddBool("Trigger", &m_trigger, "w");
    m_bars[2]->AddSeparator("", nullptr);
    bars::AddButton(m_bars[2]->GetBar(), "Launch", &PoleLaunchTool::Launch, this, "");
}

void PoleLaunchTool::InitNewObject() {
    PoleTool::InitNewObject();
    LaunchPole* pole = EditedPole();
    if (pole == nullptr) return;
    m_force = kMinForce;
    m_shownForce = m_force;
    m_trigger = false;
    pole->m_force = PoleForce(m_force);
}

void PoleLaunchTool::Select(Object* object) {
    PoleTool::Select(object);
    LaunchPole* pole = EditedPole();
    if (pole == nullptr) return;
    // The inverse of PoleForce: a stored 21 shows as 1 and a stored 63 as 15. A stored 90 shows as
    // 24, beyond the bar's maximum.
    m_force = pole->m_force / 3.0f - 6.0f;
    m_shownForce = m_force;
    m_trigger = pole->m_onTrigger;
}

void PoleLaunchTool::ApplyValues() {
    PoleTool::ApplyValues();
    LaunchPole* pole = EditedPole();
    if (pole == nullptr) return;
    // Writing only on a change keeps an out-of-scale force intact while other values are edited.
    if (m_force != m_shownForce) {
        pole->m_force = PoleForce(m_force);
        m_shownForce = m_force;
    }
    pole->m_onTrigger = m_trigger;
}

void PoleLaunchTool::SetObject(Object* object) {
    // The launch ends before the base switches objects, while EditedPole still gives the pole it
    // was started from.
    if (m_launched) StopLaunch();
    PoleTool::SetObject(object);
}

void PoleLaunchTool::Deselect() {
    PoleTool::Deselect();
    if (m_launched) StopLaunch();
}

void PoleLaunchTool::TweakCtrlKeyMouseWheelUp() { SetForce(std::min(kMaxForce, m_force + kForceStep)); }

// From 24 one notch gives 23.5, which is clamped to 15; from 1 it gives 0.5, which is raised back
// to 1.
void PoleLaunchTool::TweakCtrlKeyMouseWheelDown() {
    // A force above the scale (a shipped pole's) steps down into it.
    SetForce(std::clamp(m_force - kForceStep, kMinForce, kMaxForce));
}

void PoleLaunchTool::SetForce(float force) {
    m_force = force;
    // Updating the shown value too leaves ApplyValues no difference to write a second time.
    m_shownForce = force;
    if (LaunchPole* pole = EditedPole()) pole->m_force = PoleForce(force);
}

void PoleLaunchTool::AimAtCursor() {
    LaunchPole* pole = EditedPole();
    if (pole == nullptr) return;
    // The launch goes a quarter turn counter-clockwise from the up vector,
    // so the up vector stands a quarter turn clockwise from the aim.
    Vector3 up;
    // When no aim can be had, the pole keeps its former direction.
    if (AimToward(pole->m_position.Xyz(), m_cursor->Xyz(), AimTurn::Clockwise, up)) {
        pole->SetDirection(up.x, up.y, up.z, 0.0f);
    }
    if (!m_cursor->Xyz().IsWithin(pole->m_position.Xyz(), kAimDeadZone)) PreviewFlight();
}

bool PoleLaunchTool::BeginFlight() {
    LaunchPole* pole = EditedPole();
    if (pole == nullptr) return false;
    auto character = MakeMessage<MsgGetCharacter>();
    character.kind = ObjectType::Frog;
    Broadcast(character);
    Frog* frog = dynamic_cast<Frog*>(character.character);
    // Stored even when null, so that a frog from an earlier flight is not used again.
    m_frog = frog;
    if (frog == nullptr) return false;
    frog->SetVisible(true);
    frog->SetActive(true);
    pole->OnGrabbed();
    // These must be read before the frog is moved to the pole, since EndFlight restores the frog
    // from them.
    m_savedFrogPosition = frog->m_position;
    m_savedFrogUp = frog->m_up;
    frog->SetPosition(pole->m_position.x, pole->m_position.y, pole->m_position.z, frog->m_position.w);
    m_flightPoles.clear();
    // Dead poles are left out. The ones gathered here are the same ones FlightStep updates and
    // EndFlight resets.
    for (Object* object : FetchObjects(ObjectType::LaunchPole)) {
        auto* each = dynamic_cast<LaunchPole*>(object);
        if (each == nullptr || each->IsDead()) continue;
        m_flightPoles.emplace_back(each);
        each->Start();
    }
    return true;
}

void PoleLaunchTool::FlightStep() {
    Frog* frog = m_frog.Get();
    if (frog == nullptr) return;
    auto gravity = MakeMessage<MsgGetGravity>();
    Broadcast(gravity);
    frog->Update(kStep);
    frog->Integrate(kStep);
    // Dividing by the inverse mass multiplies gravity by the mass, so the frog's acceleration does
    // not depend on its mass. An inverse mass of zero would divide by zero. The force is added
    // after Integrate, so it acts in the following step.
    if (frog->m_inverseMass != 0.0f) {
        frog->AddForce(gravity.x / frog->m_inverseMass, gravity.y / frog->m_inverseMass, 0.0f);
    }
    for (const ObjectPtr<LaunchPole>& pole : m_flightPoles) {
        if (LaunchPole* each = pole.Get()) each->Update(kStep);
    }
}

void PoleLaunchTool::EndFlight() {
    Frog* frog = m_frog.Get();
    if (frog != nullptr) {
        auto current = MakeMessage<MsgGetCharacter>();
        current.kind = 0;
        Broadcast(current);
        // BeginFlight showed and activated the frog unconditionally; it is hidden again unless it
        // is the character currently in use.
        if (current.character != frog) {
            frog->SetVisible(false);
            frog->SetActive(false);
        }
        // Nothing of the flight is left on the frog: no mode, no pole, no
        // speed, no force waiting for the next step.
        frog->ResetModes();
        frog->m_movingToLaunchPole = false;
        frog->m_currentPole.Reset();
        frog->m_velocity = Vector3();
        frog->m_angularVelocity = 0.0f;
        frog->ClearAccumulators();
        frog->SetPosition(m_savedFrogPosition.x, m_savedFrogPosition.y, m_savedFrogPosition.z, m_savedFrogPosition.w);
        frog->m_up = m_savedFrogUp;
    }
    for (const ObjectPtr<LaunchPole>& pole : m_flightPoles) {
        if (LaunchPole* each = pole.Get()) each->Reset();
    }
    m_flightPoles.clear();
}

void PoleLaunchTool::PreviewFlight() {
    if (!BeginFlight()) return;
    Frog* frog = m_frog.Get();
    // 350 steps of 0.016 s cover 5.6 s of flight, each drawn as a segment from the place before
    // the step to the place after it.
    for (int i = 0; i < kPreviewSteps && frog != nullptr; ++i) {
        const Vector3 from = frog->m_position.Xyz();
        FlightStep();
        SendLine(from, frog->m_position.Xyz(), 2.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    }
    EndFlight();
}

void PoleLaunchTool::Launch(void* clientData) {
    auto* tool = static_cast<PoleLaunchTool*>(clientData);
    // The launched test comes first: a second BeginFlight in mid-flight would overwrite the saved
    // position with one from the air.
    if (tool->m_launched || !tool->BeginFlight()) return;
    tool->m_launched = true;
    tool->SetSelectionBlocked(false);
    auto clear = MakeMessage<MsgQueueEditorLine>();
    clear.add = 0;
    tool->Broadcast(clear);
}

void PoleLaunchTool::StopLaunch() {
    m_launched = false;
    Frog* frog = m_frog.Get();
    if (LaunchPole* pole = EditedPole(); frog != nullptr && pole != nullptr) frog->m_position = pole->m_position;
    EndFlight();
    SetSelectionBlocked(false);
}

bool PoleLaunchTool::SelectedUpdate() {
    const bool fired = PoleTool::SelectedUpdate();
    if (EditedPole() == nullptr) return fired;
    if (!m_launched) {
        PreviewFlight();
        return fired;
    }
    Frog* frog = m_frog.Get();
    // The frog can disappear during a launch; stopping here still resets the poles and clears
    // m_launched.
    if (frog == nullptr) {
        StopLaunch();
        return fired;
    }
    FlightStep();
    auto trail = MakeMessage<MsgQueueEditorLine>();
    trail.add = 1;
    trail.line.line = {frog->m_previousPosition.x, frog->m_previousPosition.y, frog->m_previousPosition.z,
                       frog->m_position.x,         frog->m_position.y,         frog->m_position.z,
                       2.0f,                       1.0f,                       0.0f,
                       0.0f,                       1.0f};
    Broadcast(trail);
    // Tested after the step, so the last segment of the trail is queued before the frog is put
    // back.
    if (Held(InputFlags::LeftMouseReleased)) StopLaunch();
    return fired;
}
