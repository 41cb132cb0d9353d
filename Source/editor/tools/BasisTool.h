#pragma once

#include "editor/tools/CollectionTool.h"

// The base of the tools that group existing objects into a basis by
// Ctrl-clicking them, save the group as a collection file under a name and
// stamp stored ones again.
class BasisTool : public CollectionTool {
public:
    BasisTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : CollectionTool(engine, cursor, input) {}

    // Draw the grids through the basis box ('v' toggles them).
    bool m_gridDisplay = true;
};
