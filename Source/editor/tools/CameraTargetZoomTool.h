#pragma once

#include "editor/tools/CameraTargetTool.h"

// Places and edits the camera triggers that switch to a character's camera
// at a distance and offset of their own, taken from the editor camera.
class CameraTargetZoomTool : public CameraTargetTool {
public:
    CameraTargetZoomTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;
    void CapturePosition() override;
    void BuildCameraRecord(CameraPose& pose) override;

    float m_zoom = 0.0f;
    float m_up = 0.0f;
    float m_front = 0.0f;

    static constexpr float kNewZoom = 100.0f;
};
