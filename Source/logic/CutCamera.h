#pragma once

#include "logic/CameraType.h"
#include "logic/StaticCamera.h"

// Jumps to its pose at once. Forward and up are never changed, so a cut
// camera keeps the orientation it was built with and never tilts or rolls.
class CutCamera : public StaticCamera {
public:
    void Update(float dt) override;
    int GetType() const override { return CameraType::Cut; }
    // Keeps the current position, zoom and roll as the previous ones.
    void SetPose(float x, float y, float z, float w, float zoom, float angle) override;
};
