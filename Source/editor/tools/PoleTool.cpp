/*
 * Two-click placing for poles, built on the m_aiming flag: FixObject sets it on the first click,
 * Void then calls AimAtCursor in place of the base's step, and the second click or a Stop clears
 * it. InitNewObject and Select load the bar's scale from the pole, and ApplyValues spreads that
 * scale and the edited pole's path effect over the living poles of the same object type.
 */
#include "editor/tools/PoleTool.h"

#include "editor/InputFlags.h"
#include "engine/Console.h"
#include "logic/MoverItem.h"
#include "logic/ParticleEffectItem.h"
#include "logic/PathEffect.h"
#include "objects/Interactable.h"

PoleTool::PoleTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "Pole";
    m_renderKind = 1;
    m_flags = ToolFlags::Path | ToolFlags::Priority | ToolFlags::PathEffects | ToolFlags::Collision;
}

void PoleTool::BuildBars() {
    InteractableTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddSeparator("", nullptr);
    parameters->AddFloat("PoleScale", &m_poleScale, "w");
    parameters->SetMin("PoleScale", 1);
    parameters->SetStep("PoleScale", 0.1f);
}

void PoleTool::InitNewObject() {
    InteractableTool::InitNewObject();
    Interactable* pole = GetInteractable();
    if (pole == nullptr) return;
    ApplyObjectGlobals(pole);
    // ApplyValues writes this value to the other poles of the type too, so it has to start from
    // the pole's own scale; a value left from an earlier pole would resize them.
    m_poleScale = pole->m_scale.x;
    m_aiming = false;
}

void PoleTool::Select(Object* object) {
    InteractableTool::Select(object);
    Interactable* pole = GetInteractable();
    if (pole == nullptr) return;
    m_poleScale = pole->m_scale.x;
    AddPathEffectOfPath();
}

void PoleTool::ApplyValues() {
    InteractableTool::ApplyValues();
    Interactable* edited = GetInteractable();
    if (edited == nullptr) return;
    for (Object* object : FetchObjects(m_objectType)) {
        auto* pole = dynamic_cast<Interactable*>(object);
        if (pole == nullptr || pole->IsDead()) continue;
        GiveEvenScale(*pole, m_poleScale);
        SharePathEffect(*edited, *pole);
    }
}

void PoleTool::Stop() {
    // A right release while aiming only steps back; a stop from outside (the
    // tool box changing tools) ends the placing.
    const bool stepBack = m_aiming && Held(InputFlags::RightMouseReleased);
    // Cleared on both paths: after a step back, Void moves the pole by the base's rule again and
    // the next click fixes a position once more.
    m_aiming = false;
    if (stepBack) return;
    InteractableTool::Stop();
}

void PoleTool::Void() {
    if (m_aiming) {
        AimAtCursor();
        return;
    }
    InteractableTool::Void();
}

void PoleTool::FixObject() {
    Object* pole = CurrentObject();
    if (pole == nullptr) return;
    if (!m_aiming) {
        // The position is fixed; the next click fixes the aim.
        m_aiming = true;
        return;
    }
    // Second click. Clearing the flag first means a stamped copy starts over at the position step.
    m_aiming = false;
    SetSelectionBlocked(false);
    if (Held(InputFlags::CtrlKeyHeld)) {
        // Ctrl stamps the aimed pole and goes on placing a copy of it.
        Object* clone = pole->Clone();
        if (clone == nullptr) {
            ConsoleLine("Tool", "%s could not stamp a copy of its pole", m_toolPath.c_str());
            return;
        }
        SetObject(clone);
        m_currentObject = clone;
        m_placingCreated = true;
        return;
    }
    // Read before ReleaseObject, so that the choice below rests on the state the click came in
    // with.
    const bool wasPlacing = m_placing;
    ReleaseObject();
    m_placingCopy = false;
    if (wasPlacing) Select(pole);
}
