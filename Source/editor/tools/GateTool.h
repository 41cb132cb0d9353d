#pragma once

#include "editor/tools/BarrageTool.h"
#include "engine/Vector4.h"
#include "objects/ObjectType.h"

class Gate;

// Places and edits gates, the barriers that open for the player; the base of
// the battle and switch gate tools. A gate's opening values are the same for
// every gate of the level; after its slide a new gate turns to face the side
// of the cursor until a click fixes it.
class GateTool : public BarrageTool {
public:
    GateTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    void Draw(Graphics& graphics) override;
    void DrawHelpers(Graphics& graphics) override;
    void OnPolygonSlideDone(GizmoStatus& status) override;
    void Select(Object* object) override;
    bool PlacingUpdate() override;
    bool SelectedUpdate() override;
    void InitNewObject() override;
    void BuildBars() override;

    Gate* EditedGate() const;
    // Side choosing: the gate faces the cursor's side until a click.
    void BeginChoosingSide();
    void ChooseSideUpdate();
    static void ChooseSide(void* clientData);

    Vector4 m_savedDirection;
    bool m_choosingSide = false;
    float m_openSpeed = 0.0f;
    float m_closeSpeed = 0.0f;
    float m_areaOfEffect = 0.0f;

private:
    void ReadValues();
};
