#pragma once

#include <cstdint>

#include "editor/tools/ZepapodTool.h"

// The pod tools of the three characters: each places and edits the pods of
// its character (those that lead nowhere but out of the pod again) and shows
// the launch force on its character's scale. They differ only by the row of
// the table below, which their tool path picks.
class ZepapodCharacterTool : public ZepapodTool {
public:
    struct Row {
        const char* path;
        const char* mesh;
        int32_t character;
        // "Force" on the bar: its minimum, and the maximum of the bar and the
        // keys (the keys never go below 1).
        float barMin;
        float max;
        // The pelican's pods offer "Charge".
        bool charge;
    };
    static const Row kRows[3];

    ZepapodCharacterTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : ZepapodTool(engine, cursor, input) {}

    bool IsToolFor(Object* object) override;
    void ApplyValues() override;
    void TweakCtrlKeyZKeyPressed() override;
    void TweakCtrlKeyXKeyPressed() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;

    static void Charge(void* clientData);

    // The row of the tool's path; the frog's for a path the table lacks.
    const Row& CharacterRow() const;

    bool m_charge = false;

private:
    // The pod's Force from the force value, on the character's scale.
    void WriteForce();
};
