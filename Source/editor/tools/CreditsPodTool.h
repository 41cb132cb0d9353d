#pragma once

#include <cstdint>

#include "editor/tools/ZepapodTool.h"

// Places and edits the pod that leads into the credits.
class CreditsPodTool : public ZepapodTool {
public:
    CreditsPodTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Select(Object* object) override;
    void InitNewObject() override;

private:
    void ShowCreditsBars();
};
