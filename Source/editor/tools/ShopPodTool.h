#pragma once

#include <cstdint>

#include "editor/tools/ZepapodTool.h"

// Places and edits the pods that lead into the shop; the player comes back
// out of one as the character they went in with.
class ShopPodTool : public ZepapodTool {
public:
    ShopPodTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    void Select(Object* object) override;
    void InitNewObject() override;

private:
    // The pod's character and its camera, and its force on that scale.
    void ApplyCharacter();
};
