#pragma once

#include "editor/tools/CameraStaticTool.h"

// Places and edits the camera triggers whose camera flies to its pose at a
// speed of its own.
class CameraTransitionTool : public CameraStaticTool {
public:
    CameraTransitionTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    void TweakCtrlKeyMouseWheelUp() override;
    void TweakCtrlKeyMouseWheelDown() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;
    void BuildCameraRecord(CameraPose& pose) override;

    float m_cameraSpeed = kMinWheelSpeed;

    static constexpr float kMinWheelSpeed = 0.015f;
    static constexpr float kMaxSpeed = 0.45f;
    static constexpr float kSpeedStep = 0.001f;
};
