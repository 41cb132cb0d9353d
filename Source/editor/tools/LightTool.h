#pragma once

#include <cstdint>

#include "editor/InteractableTool.h"

// Places and edits lights. The three light tools share the type id and tell
// their lights apart by the light's kind: this class is the tool of the
// level's directional light and the base of the point and spot light tools.
class LightTool : public InteractableTool {
public:
    LightTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    // A light of this tool's light type.
    bool IsToolFor(Object* object) override;

    // 0 point, 1 spot, 2 directional (the light's own kind numbers).
    int32_t m_lightType = 2;
};
