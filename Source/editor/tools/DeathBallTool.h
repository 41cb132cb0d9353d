#pragma once

#include <cstdint>

#include "editor/InteractableTool.h"

// Places and edits death balls. The four death ball tools share the type id
// and tell their balls apart by the behaviour: this class is the tool of the
// still balls, which have none, and the base of the attack, follow and stalk
// ball tools.
class DeathBallTool : public InteractableTool {
public:
    DeathBallTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    // A still tool takes balls without a behaviour; the others take balls
    // whose behaviour is of their kind.
    bool IsToolFor(Object* object) override;

    bool m_withBehavior = false;
    // 1 attack, 2 follow, 3 stalk (the behaviour's own kind numbers).
    int32_t m_behaviorKind = 0;
};
