#pragma once

#include "editor/InteractableTool.h"

class Trampoline;

// Places trampolines. The size, the throw force and the wobble are shared
// by every trampoline of the level; the restitution is the edited one's.
class TrampolineTool : public InteractableTool {
public:
    TrampolineTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;

    Trampoline* GetTrampoline() const;

    float m_trampolineScale = 1.0f;
    float m_restitution = 1.0f;
    float m_boingDamping = 0.0f;
    float m_boingFrequency = 0.0f;
    float m_boingAmplitude = 0.0f;
    float m_force = 0.0f;

private:
    void ReadShared();
};
