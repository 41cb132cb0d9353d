#pragma once

#include <cstdint>

#include "editor/InteractableTool.h"

class DeathBall;
class DeathBallBehavior;

// Places and edits death balls. The four death ball tools share the type id
// and tell their balls apart by the behaviour: this class is the tool of the
// still balls, which have none, and the base of the attack, follow and stalk
// ball tools, which differ only by their kind and the values a table gives
// the kind. Values are kind-wide: applying them copies the edited ball's
// behaviour into every ball whose behaviour has its kind, and gives every
// death ball the edited scale.
class DeathBallTool : public InteractableTool {
public:
    DeathBallTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    // A still tool takes balls without a behaviour; the others take balls
    // whose behaviour is of their kind.
    bool IsToolFor(Object* object) override;
    void ApplyValues() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;
    // The tool's behaviour values into the behaviour, by the kind's table.
    void ApplyBehavior(DeathBallBehavior& behavior) const;

    DeathBall* GetBall() const;

    bool m_withBehavior = false;
    // 1 attack, 2 follow, 3 stalk (the behaviour's own kind numbers).
    int32_t m_behaviorKind = 0;
    float m_attackRadius = 0.0f;
    float m_scale = 1.0f;
    // The kind's values in its table's order ("SPEED", "PREPARATION", ...).
    float m_values[4] = {0.0f, 0.0f, 0.0f, 0.0f};

private:
    // The edited ball's values into the bar.
    void ReadValues();
};
