/*
 * Runs a preview of the ball counter from a bar button. TestHud starts it and sets m_testing, and
 * PlacingUpdate then advances the HUD until the counter is gone and resets it.
 */
#include "editor/tools/HudTool.h"

#include "platform/BarLayer.h"
#include "screens/Hud.h"

HudTool::HudTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : ScreenTool(engine, cursor, input) {
    m_toolPath = "Overlay/Hud";
    m_objectType = ObjectType::Hud;
}

Hud* HudTool::GetHud() const { return dynamic_cast<Hud*>(EditedOverlay()); }

void HudTool::BuildBars() {
    ScreenTool::BuildBars();
    bars::AddSeparator(m_bars[2]->GetBar(), "TestHudBeg", "");
    bars::AddButton(
        m_bars[2]->GetBar(), "TestHud", [](void* data) { static_cast<HudTool*>(data)->TestHud(); }, this, "");
}

void HudTool::TestHud() {
    Hud* hud = GetHud();
    if (hud == nullptr) return;
    hud->Start();
    hud->ShowBallCounter();
    m_testing = true;
}

bool HudTool::PlacingUpdate() {
    const bool fired = ScreenTool::PlacingUpdate();
    Hud* hud = GetHud();
    if (!m_testing) return fired;
    if (hud == nullptr) {
        m_testing = false;
        return fired;
    }
    // The step is a fixed 0.016 per call, whatever time the frame really took.
    hud->Update(0.016f);
    if (!hud->m_ballCounterShown) {
        m_testing = false;
        hud->Reset();
    }
    return fired;
}
