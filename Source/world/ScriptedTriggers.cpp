#include <algorithm>

#include "physics/CircleShape.h"
#include "rendering/Graphics.h"
#include "world/Battle.h"
#include "world/CheckPointTrigger.h"
#include "world/CreateBattle.h"
#include "world/CreateTrigger.h"
#include "world/DestroyBattle.h"
#include "world/DestroyTrigger.h"
#include "world/MoveBattle.h"
#include "world/MoveTrigger.h"

namespace {

constexpr float kBattleHalfSize = 150.0f;

// One circle at the trigger's position, its radius the half width (at least 1).
void BuildCircle(RigidBody& body) {
    body.RemoveAllShapes();
    if (Shape* shape = body.AddShape(ShapeKind::Circle)) {
        static_cast<CircleShape*>(shape)->m_radius = std::max(1.0f, body.GetWidth() / 2.0f);
        shape->SetPosition(body.m_position);
    }
    body.ComputeBoundingRadius();
}

// The targets a teardown is about to unlink, so they can be set back after.
template <class Action>
void TearDownThen(Trigger& trigger, Action action) {
    std::vector<Interactable*> targets = trigger.LiveTargets();
    trigger.Trigger::OnDestroy();
    for (Interactable* target : targets) {
        if (!target->IsDead()) action(*target);
    }
}

void Show(Interactable& target) {
    target.SetActive(true);
    target.SetVisible(true);
}

void Activate(Interactable& target) { target.SetActive(true); }

}  // namespace

// ---- Battle ---------------------------------------------------------------------------

// The battle's square is drawn at its fixed half size; its own scale stays
// what the level file gave, so a saved level reads back the same.
void Battle::Init() { Interactable::Init(); }

bool Battle::TestCondition() {
    for (const ObjectPtr<Object>& member : m_members) {
        if (member && member->HasFlag(ObjectFlags::Active)) return false;
    }
    return true;
}

void Battle::EditorUpdate() {
    // A member that is gone (killed, or its block reused) leaves the list,
    // one a call.
    auto gone = std::find_if(m_members.begin(), m_members.end(),
                             [](const ObjectPtr<Object>& member) { return !member || member->IsDead(); });
    if (gone != m_members.end()) m_members.erase(gone);
}

void Battle::EditorDraw(Graphics& graphics) {
    graphics.DrawCrossedSquare(kBattleHalfSize, m_position.Xyz(), 2.0f, 0.0f, 0.0f, 1.0f, 1.0f);
}

void Battle::OnDestroy() {
    // The battle takes its enemies with it.
    std::vector<ObjectPtr<Object>> members = m_members;
    m_members.clear();
    for (const ObjectPtr<Object>& member : members) {
        if (member && !member->IsDead()) member->Kill();
    }
    Trigger::OnDestroy();
}

// ---- The battle kinds -------------------------------------------------------------------

void CreateBattle::Start() {
    Battle::Start();
    HideTargets(false, false);
}

void CreateBattle::Reset() {
    Battle::Reset();
    ShowTargets(false);
}

void CreateBattle::OnDestroy() {
    std::vector<Interactable*> targets = LiveTargets();
    Battle::OnDestroy();
    for (Interactable* target : targets) {
        if (!target->IsDead()) Show(*target);
    }
}

void CreateBattle::Fire() {
    Battle::Fire();
    ShowTargets(false);
}

void DestroyBattle::Start() {
    Battle::Start();
    ShowTargets(false);
}

void DestroyBattle::Reset() {
    Battle::Reset();
    ShowTargets(false);
}

void DestroyBattle::OnDestroy() {
    std::vector<Interactable*> targets = LiveTargets();
    Battle::OnDestroy();
    for (Interactable* target : targets) {
        if (!target->IsDead()) Show(*target);
    }
}

void DestroyBattle::Fire() {
    Battle::Fire();
    HideTargets(true, false);
}

void MoveBattle::Start() {
    Battle::Start();
    DeactivateTargets(false, false);
}

void MoveBattle::OnDestroy() {
    std::vector<Interactable*> targets = LiveTargets();
    Battle::OnDestroy();
    for (Interactable* target : targets) {
        if (!target->IsDead()) Activate(*target);
    }
}

// The targets are set going; they are not told they were triggered.
void MoveBattle::Fire() { ActivateTargets(); }

// ---- Area triggers ----------------------------------------------------------------------

void CreateTrigger::Start() {
    Trigger::Start();
    HideTargets(false, false);
}

void CreateTrigger::Reset() {
    Trigger::Reset();
    ShowTargets(false);
}

void CreateTrigger::EditorDraw(Graphics& graphics) { DrawShapes(graphics); }
void CreateTrigger::OnDestroy() { TearDownThen(*this, Show); }
void CreateTrigger::BuildShapes() { BuildCircle(*this); }

void CreateTrigger::Fire() {
    Trigger::Fire();
    ShowTargets(false);
}

void DestroyTrigger::Start() {
    Trigger::Start();
    ShowTargets(false);
}

void DestroyTrigger::Reset() {
    Trigger::Reset();
    ShowTargets(false);
}

void DestroyTrigger::EditorDraw(Graphics& graphics) { DrawShapes(graphics); }
void DestroyTrigger::OnDestroy() { TearDownThen(*this, Show); }
void DestroyTrigger::BuildShapes() { BuildCircle(*this); }

void DestroyTrigger::Fire() {
    Trigger::Fire();
    HideTargets(true, false);
}

void MoveTrigger::Start() {
    Trigger::Start();
    DeactivateTargets(false, false);
}

void MoveTrigger::EditorDraw(Graphics& graphics) { DrawShapes(graphics); }
void MoveTrigger::OnDestroy() { TearDownThen(*this, Activate); }
void MoveTrigger::BuildShapes() { BuildCircle(*this); }
void MoveTrigger::Fire() { ActivateTargets(); }

// ---- Checkpoint trigger -------------------------------------------------------------------

void CheckPointTrigger::EditorDraw(Graphics& graphics) { DrawShapes(graphics); }
void CheckPointTrigger::BuildShapes() { BuildCircle(*this); }
