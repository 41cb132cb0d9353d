#pragma once

#include "editor/Tool.h"
#include "objects/ObjectType.h"

// The base of the screen tools: it edits the registered overlay of its type
// (its images, number patches and Words, its sounds and animation settings)
// and writes the overlay file.
class OverlayTool : public Tool {
public:
    OverlayTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : Tool(engine, cursor, input) {
        m_toolPath = "Overlay";
        m_objectType = ObjectType::Overlay;
    }
};
