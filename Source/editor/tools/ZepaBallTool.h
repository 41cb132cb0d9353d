#pragma once

#include "editor/InteractableTool.h"

class ZepaBall;

// Places single collectible balls and sets the kind of the edited one; the
// attraction force, size and pop effect are shared by every ball of the
// level (diamonds keep their own size).
class ZepaBallTool : public InteractableTool {
public:
    ZepaBallTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;

    ZepaBall* GetBall() const;

    // 0 normal, 1 gold, 2 diamond.
    int m_ballKind = 0;
    float m_attractionForce = 0.0f;
    float m_ballScale = 1.0f;
};
