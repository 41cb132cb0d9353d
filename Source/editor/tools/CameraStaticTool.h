#pragma once

#include "editor/tools/CameraTool.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"

// Places and edits the camera triggers that cut to a still camera pose; its
// pose is the editor camera's place when it was saved.
class CameraStaticTool : public CameraTool {
public:
    CameraStaticTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;
    void CapturePosition() override;
    void BuildCameraRecord(CameraPose& pose) override;

    // Where the camera stands: the editor camera's place while a pose is
    // taken, the stored (relative) one after a selection. Its fourth
    // component is 0.
    Vector3 m_cameraPosition{};

protected:
    // The camera position less the trigger's, in four components.
    Vector4 RelativeToTrigger(const CameraTrigger& trigger) const;
    // The static pose: the camera's place relative to the trigger, the
    // tool's camera type; then into the cut scene or the trigger's own pose.
    void StorePose(CameraPose& pose);
};
