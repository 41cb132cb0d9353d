#pragma once

#include "editor/InteractableTool.h"

// Places model death triggers that move along their paths.
class PhysicalDeathTriggerTool : public InteractableTool {
public:
    PhysicalDeathTriggerTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    // A new trigger is not frozen, so that its mover moves it.
    void InitNewObject() override;
};
