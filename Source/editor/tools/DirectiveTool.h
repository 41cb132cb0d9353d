#pragma once

#include "editor/ModelTool.h"
#include "engine/Vector3.h"
#include "objects/ObjectType.h"

class Directive;

// The base of the directive tools, which preview and tune the game's own
// on-screen directive of their kind and write its file with the save key.
// Starting the tool borrows the game's directive (a new one is made only
// when the game has none, and goes again when the tool stops); the prompt
// loops on screen until the tool stops. Only its subclasses are built.
class DirectiveTool : public ModelTool {
public:
    DirectiveTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void CreateObject() override;
    void FixObject() override;
    void Stop() override;
    void ApplyValues() override;
    void SaveData() override;
    bool PlacingUpdate() override;
    void InitNewObject() override;
    void BuildBars() override;

    Directive* EditedDirective() const;

    float m_frameTime = 0.0f;
    float m_totalTime = 0.0f;
    Vector3 m_scale;
};
