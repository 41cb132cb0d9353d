#pragma once

#include "editor/Tool.h"

// The base of the record tools: it holds the switch that puts the character
// pod tools into record creation. Only its subclasses are built.
class RecordTool : public Tool {
public:
    RecordTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : Tool(engine, cursor, input) {
        m_hiddenFromToolsBar = true;
    }
};
