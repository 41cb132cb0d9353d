/*
 * Places a ball and edits its kind, attraction force and size. InitNewObject and Select load the
 * bar's fields from the ball, and ApplyValues writes them back. The kind goes to the edited ball
 * alone, while force, size and pop effect spread over the live balls of the level, with diamonds
 * left out of the size. Loading has to come before applying, or the old fields would overwrite the
 * whole level.
 */
#include "editor/tools/ZepaBallTool.h"

#include "logic/LogicItem.h"
#include "objects/ObjectType.h"
#include "world/ZepaBall.h"

namespace {

constexpr int kDiamond = 2;
const char* const kKindLabels[] = {"Normal", "Gold", "Diamond"};

}  // namespace

ZepaBallTool::ZepaBallTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "Zepaball/Single";
    m_objectType = ObjectType::ZepaBall;
    m_renderKind = 1;
    m_meshName = "ZepaNormal";
    // Assigned, not added, so flags set by the base constructor are dropped.
    m_flags = ToolFlags::Path | ToolFlags::Collision;
    m_extraItemKinds = {LogicItemType::PopEffect};
}

ZepaBall* ZepaBallTool::GetBall() const { return dynamic_cast<ZepaBall*>(CurrentObject()); }

void ZepaBallTool::BuildBars() {
    InteractableTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddSeparator("ZepaballBeg", "");
    parameters->AddEnum("ZepaType", &m_ballKind, kKindLabels, 3, "ZepaEnmu", "w");
    parameters->AddFloat("AttractionForce", &m_attractionForce, "w");
    parameters->SetMin("AttractionForce", 10);
    parameters->SetMax("AttractionForce", 100);
    parameters->AddFloat("ZepaballScale", &m_ballScale, "w");
    parameters->SetMin("ZepaballScale", 0);
    parameters->SetStep("ZepaballScale", 0.1f);
}

void ZepaBallTool::InitNewObject() {
    InteractableTool::InitNewObject();
    ZepaBall* ball = GetBall();
    if (ball == nullptr) return;
    m_ballKind = 0;
    ball->SetBallType(0);
    // The globals are applied before force and scale are read back, so the bar starts from the
    // values the ball really has. The bounds come last, once kind and scale are settled.
    ApplyObjectGlobals(ball);
    m_attractionForce = ball->m_attractionForce;
    m_ballScale = ball->m_scale.x;
    ball->ComputeBounds();
}

void ZepaBallTool::Select(Object* object) {
    InteractableTool::Select(object);
    ZepaBall* ball = GetBall();
    if (ball == nullptr) return;
    m_ballKind = ball->m_ballKind;
    m_attractionForce = ball->m_attractionForce;
    m_ballScale = ball->m_scale.x;
}

void ZepaBallTool::ApplyValues() {
    InteractableTool::ApplyValues();
    ZepaBall* edited = GetBall();
    if (edited == nullptr) return;
    // Tested first so that the type is set and the bounds recomputed only when the kind has
    // changed. This precedes the loop because the loop reads the edited ball's new kind to decide
    // whether the size is shared.
    if (edited->m_ballKind != m_ballKind) {
        edited->SetBallType(m_ballKind);
        edited->ComputeBounds();
    }
    for (Object* object : FetchObjects(ObjectType::ZepaBall)) {
        auto* ball = dynamic_cast<ZepaBall*>(object);
        if (ball == nullptr || ball->IsDead()) continue;
        // Written before the diamond test, so diamonds get the force as well.
        ball->m_attractionForce = m_attractionForce;
        // A diamond keeps its own size, and while one is edited no size is
        // shared.
        if (edited->m_ballKind != kDiamond && ball->m_ballKind != kDiamond) GiveEvenScale(*ball, m_ballScale);
        if (ball == edited) continue;
        // Makes sure the ball has a pop effect for the copy to write into.
        ball->GetOrAddItem(LogicItemType::PopEffect);
        Interactable::CopyEffectItem(LogicItemType::PopEffect, ball, edited);
    }
}
