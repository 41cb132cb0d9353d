/*
 * Creates and edits death balls, with one table deciding which values each behaviour kind offers.
 * BuildBars, ReadValues and ApplyBehavior all walk that table through ForEachValue, so a slot of
 * m_values stands for the same field in all three. Values go from the ball into the tool's members
 * when a ball is made or selected, the bar edits those members, and ApplyValues writes them to the
 * edited ball and on to the others.
 */
#include "editor/tools/DeathBallTool.h"

#include "objects/ObjectType.h"
#include "world/DeathBall.h"

namespace {

// One bar value of a behaviour kind and the behaviour field it edits.
struct BehaviorValue {
    int32_t kind;
    const char* name;
    int minimum;
    // Zero means BuildBars sets no step for the value and leaves the bar's own.
    float step;
    float DeathBallBehavior::*field;
};
// Row order within a kind fixes the slots: for Attack, SPEED is slot 0 and RUMBLE_ANGLE slot 3,
// while Follow and Stalk use slot 0 alone. The rows of one kind may not exceed the four entries of
// m_values.
constexpr BehaviorValue kBehaviorValues[] = {
    {DeathBallBehavior::Kind::Attack, "SPEED", 1, 0.0f, &DeathBallBehavior::m_speedOrForce},
    {DeathBallBehavior::Kind::Attack, "PREPARATION", 0, 0.1f, &DeathBallBehavior::m_prepareTime},
    {DeathBallBehavior::Kind::Attack, "RUMBLE_FREQUENCY", 0, 0.1f, &DeathBallBehavior::m_rumbleFrequency},
    {DeathBallBehavior::Kind::Attack, "RUMBLE_ANGLE", 0, 0.1f, &DeathBallBehavior::m_rumbleAngle},
    {DeathBallBehavior::Kind::Follow, "SPEED", 1, 0.0f, &DeathBallBehavior::m_speedOrForce},
    {DeathBallBehavior::Kind::Stalk, "FORCE", 1, 0.0f, &DeathBallBehavior::m_speedOrForce},
};

// Calls visit with each value of the kind and its slot among the tool's.
template <class Visit>
void ForEachValue(int32_t kind, Visit visit) {
    int slot = 0;
    for (const BehaviorValue& value : kBehaviorValues) {
        // The slot advances only on a matching row, so the Stalk row, last in the table, still
        // gets slot 0. The bound keeps a fifth row of a kind from running past m_values.
        if (value.kind == kind && slot < 4) visit(value, slot++);
    }
}

}  // namespace

DeathBallTool::DeathBallTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : InteractableTool(engine, cursor, input) {
    m_toolPath = "DeathBall/StaticDeathBall";
    m_objectType = ObjectType::DeathBall;
    m_meshName = "DeathBall";
    m_renderKind = 1;
    m_flags = ToolFlags::Collision;
}

DeathBall* DeathBallTool::GetBall() const { return dynamic_cast<DeathBall*>(CurrentObject()); }

bool DeathBallTool::IsToolFor(Object* object) {
    if (!InteractableTool::IsToolFor(object)) return false;
    const auto* ball = dynamic_cast<const DeathBall*>(object);
    if (ball == nullptr) return false;
    if (!m_withBehavior) return ball->m_behavior == nullptr;
    return ball->m_behavior != nullptr && ball->m_behavior->GetType() == m_behaviorKind;
}

void DeathBallTool::BuildBars() {
    InteractableTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddSeparator("DeathBallBeg", "");
    parameters->AddFloat("SCALE", &m_scale, "w");
    parameters->SetMin("SCALE", 1);
    if (!m_withBehavior) return;
    parameters->AddFloat("ATTACK_RADIUS", &m_attackRadius, "w");
    parameters->SetMin("ATTACK_RADIUS", 30);
    ForEachValue(m_behaviorKind, [this, parameters](const BehaviorValue& value, int slot) {
        // The bar holds the address of the slot, so an edit lands in m_values and reaches a ball
        // only through ApplyValues.
        parameters->AddFloat(value.name, &m_values[slot], "w");
        parameters->SetMin(value.name, value.minimum);
        if (value.step != 0.0f) parameters->SetStep(value.name, value.step);
    });
}

void DeathBallTool::ReadValues() {
    DeathBall* ball = GetBall();
    if (ball == nullptr) return;
    m_scale = ball->m_scale.x;
    const DeathBallBehavior* behavior = ball->m_behavior;
    if (!m_withBehavior || behavior == nullptr) return;
    m_attackRadius = behavior->m_attackRadius;
    ForEachValue(m_behaviorKind,
                 [this, behavior](const BehaviorValue& value, int slot) { m_values[slot] = behavior->*value.field; });
}

void DeathBallTool::ApplyBehavior(DeathBallBehavior& behavior) const {
    behavior.m_attackRadius = m_attackRadius;
    ForEachValue(m_behaviorKind,
                 [this, &behavior](const BehaviorValue& value, int slot) { behavior.*value.field = m_values[slot]; });
}

void DeathBallTool::InitNewObject() {
    InteractableTool::InitNewObject();
    DeathBall* ball = GetBall();
    if (ball == nullptr) return;
    if (m_withBehavior) ball->SetBehavior(m_behaviorKind);
    // The behaviour must exist before the values are read, or ReadValues would stop after the
    // scale. Reading comes after the globals so that the bar shows what the ball ended up with.
    ApplyObjectGlobals(ball);
    ReadValues();
    ball->ComputeBounds();
}

void DeathBallTool::Select(Object* object) {
    InteractableTool::Select(object);
    ReadValues();
}

void DeathBallTool::ApplyValues() {
    InteractableTool::ApplyValues();
    DeathBall* edited = GetBall();
    if (edited == nullptr) return;
    DeathBallBehavior* behavior = m_withBehavior ? edited->m_behavior : nullptr;
    // The edited ball's behaviour is brought up to date first, because the loop below uses it as
    // the source of its copies.
    if (behavior != nullptr) ApplyBehavior(*behavior);
    // The still-ball tool shows the scale too, so it shares it as the others
    // do: a value the bar offers always reaches the balls.
    for (Object* object : FetchObjects(ObjectType::DeathBall)) {
        auto* ball = dynamic_cast<DeathBall*>(object);
        if (ball == nullptr || ball->IsDead()) continue;
        // The edited ball is skipped as the source itself. Balls of another kind, or with no
        // behaviour, keep what they have and take only the scale.
        if (behavior != nullptr && ball != edited && ball->m_behavior != nullptr &&
            ball->m_behavior->GetType() == behavior->GetType()) {
            behavior->CopyTo(*ball->m_behavior);
        }
        GiveEvenScale(*ball, m_scale);
    }
}
