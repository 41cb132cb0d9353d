#pragma once

#include "editor/tools/CameraTool.h"

// Places and edits the camera triggers that switch to a character's own
// camera: the pelican's, the frog's or the snake's.
class CameraTargetTool : public CameraTool {
public:
    CameraTargetTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;
    // A character camera takes no view of the editor's.
    void CapturePosition() override {}
    void BuildCameraRecord(CameraPose& pose) override;

    // "Pelican", "Frog" and "Snake" show, but the one of the target.
    void ShowTargetButtons();
    // The target character and its camera in the trigger's pose.
    void SetTarget(int target);

    static void Pelican(void* clientData);
    static void Frog(void* clientData);
    static void Snake(void* clientData);

    // 0 none, 1 pelican, 2 frog, 3 snake.
    int m_target = 0;
};
