#pragma once

#include "editor/Tool.h"

// The base of the record tools: it holds the switch that puts the character
// pod tools into record creation. Only its subclasses are built.
class RecordTool : public Tool {
public:
    RecordTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void BuildBars() override;

    // Inverts the switch and hands it to the three character pod tools.
    static void SetRecordCreation(void* clientData);

    // Shown read-only: the button is the one way to change it.
    bool m_record = false;
};
