/*
 * Puts a trampoline's values on the bars and writes them back. InitNewObject and Select load the
 * fields from the trampoline in hand, the bars edit those fields, and ApplyValues passes them on.
 * Restitution goes to the edited trampoline alone, while scale, force and wobble go to the live
 * trampolines that FetchObjects returns.
 */
#include "editor/tools/TrampolineTool.h"

#include "objects/ObjectType.h"
#include "physics/Shape.h"
#include "world/Trampoline.h"

TrampolineTool::TrampolineTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "Toys/Trampoline";
    m_objectType = ObjectType::Trampoline;
    m_renderKind = 1;
    m_meshName = "Trampoline";
    m_flags = ToolFlags::TurnDrag | ToolFlags::Collision;
}

Trampoline* TrampolineTool::GetTrampoline() const { return dynamic_cast<Trampoline*>(CurrentObject()); }

void TrampolineTool::BuildBars() {
    InteractableTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddFloat("Restitution", &m_restitution, "w");
    parameters->SetMin("Restitution", 1);
    parameters->SetStep("Restitution", 0.1f);
    parameters->AddSeparator("TrampolineScaleBeg", "");
    parameters->AddFloat("SCALE", &m_trampolineScale, "w");
    parameters->SetMin("SCALE", 0);
    parameters->SetStep("SCALE", 0.1f);
    parameters->AddSeparator("TrampolineForceBeg", "");
    parameters->AddFloat("FORCE", &m_force, "w");
    parameters->SetMin("FORCE", 1);
    parameters->AddSeparator("TrampolineBoingBeg", "");
    const struct {
        const char* name;
        float* value;
        float step;
    } boing[] = {{"BOINGAMPLITUDE", &m_boingAmplitude, 0.001f},
                 {"BOINGFREQUENCY", &m_boingFrequency, 0.1f},
                 {"BOINGDAMPING", &m_boingDamping, 0.001f}};
    for (const auto& value : boing) {
        parameters->AddFloat(value.name, value.value, "w");
        parameters->SetMin(value.name, 0);
        parameters->SetStep(value.name, value.step);
    }
}

// One axis is enough for the scale because ApplyValues sets it evenly. With no trampoline in hand
// the fields keep their last values.
void TrampolineTool::ReadShared() {
    Trampoline* trampoline = GetTrampoline();
    if (trampoline == nullptr) return;
    m_trampolineScale = trampoline->m_scale.x;
    m_boingAmplitude = trampoline->m_bounceAmplitude;
    m_boingFrequency = trampoline->m_bounceFrequency;
    m_boingDamping = trampoline->m_bounceDamping;
    m_force = trampoline->m_trampolineForce;
}

void TrampolineTool::InitNewObject() {
    InteractableTool::InitNewObject();
    Trampoline* trampoline = GetTrampoline();
    if (trampoline == nullptr) return;
    // ReadShared must come after this call, so that the fields take what it left on the
    // trampoline. Read earlier, they would hold the older values, and the next ApplyValues would
    // spread those over the level.
    ApplyObjectGlobals(trampoline);
    ReadShared();
    m_restitution = 1.0f;
    trampoline->SetRestitution(1.0f);
    trampoline->ComputeBounds();
}

void TrampolineTool::Select(Object* object) {
    InteractableTool::Select(object);
    Trampoline* trampoline = GetTrampoline();
    if (trampoline == nullptr) return;
    ReadShared();
    // The first shape speaks for all of them; a trampoline without shapes shows 0.
    m_restitution = trampoline->m_shapes.empty() ? 0.0f : trampoline->m_shapes.front()->m_restitution;
}

void TrampolineTool::ApplyValues() {
    InteractableTool::ApplyValues();
    Trampoline* edited = GetTrampoline();
    if (edited == nullptr) return;
    // SetRestitution is called only when the first shape's value differs from the bar's, or when
    // there is no shape to compare with. An untouched value of 1.0 on a shape that already has 1.0
    // costs nothing.
    if (edited->m_shapes.empty() || edited->m_shapes.front()->m_restitution != m_restitution) {
        edited->SetRestitution(m_restitution);
    }
    for (Object* object : FetchObjects(ObjectType::Trampoline)) {
        auto* trampoline = dynamic_cast<Trampoline*>(object);
        if (trampoline == nullptr || trampoline->IsDead()) continue;
        GiveEvenScale(*trampoline, m_trampolineScale);
        trampoline->m_bounceAmplitude = m_boingAmplitude;
        trampoline->m_bounceFrequency = m_boingFrequency;
        trampoline->m_bounceDamping = m_boingDamping;
        trampoline->m_trampolineForce = m_force;
    }
}
