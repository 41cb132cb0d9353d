#pragma once

#include "editor/tools/CameraTool.h"

// Edits cut scenes: camera triggers that play a list of poses one after
// another. Each pose is added by handing the trigger to the static or the
// transition tool, which registers it and hands the trigger back. As the
// last camera tool it also takes every trigger no other one claims.
class CameraCutSceneTool : public CameraTool {
public:
    CameraCutSceneTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    // The trigger comes back from a pose: nothing more to start.
    void TakeObject(Object*, Tool*) override {}
    void BuildBars() override;
    void CapturePosition() override {}
    void BuildCameraRecord(CameraPose& pose) override;

    static void AddCutCamera(void* clientData);
    static void AddTransCamera(void* clientData);
};
