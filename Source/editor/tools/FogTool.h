#pragma once

#include "editor/Tool.h"
#include "engine/Vector3.h"

class Fog;
class LevelState;

// Edits the level's one fog: the tool selects the fog the level has, or
// gives a level without one a new fog, and tunes its colour and its three
// distances. The fog has no place: it never follows the cursor.
class FogTool : public Tool {
public:
    FogTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    // A level that has a fog lends it; only a level without one gets a new one.
    void CreateObject() override;
    void Void() override {}
    void ApplyValues() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;

    Fog* GetFog() const;

    Vector3 m_fogColor;
    float m_far = 0.0f;
    float m_volume = 0.0f;
    float m_cap = 0.0f;

private:
    LevelState* CurrentLevel() const;
};
