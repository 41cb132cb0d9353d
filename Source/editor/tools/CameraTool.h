#pragma once

#include <cstdint>

#include "editor/InteractableTool.h"
#include "logic/CameraPose.h"
#include "objects/ObjectType.h"

class CameraTrigger;

// The base of the camera trigger tools: it places camera triggers, sizes
// their radius, and registers their poses from the editor camera: the user
// flies the editor camera to the view ("RegisterParameters") and keeps it
// ("SaveParameters"). A trigger handed over by the cut scene tool gets the
// saved pose appended to its cut scene. Only its subclasses are built.
class CameraTool : public InteractableTool {
public:
    CameraTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    // A trigger of the tool's kind; the cut scene tool, last of them, takes
    // every trigger the others leave.
    bool IsToolFor(Object* object) override;
    void TweakAltKeyMouseMotion() override;
    void Select(Object* object) override;
    void TakeObject(Object* object, Tool* sender) override;
    bool SelectedUpdate() override;
    void ShowBars(bool on) override;
    void InitNewObject() override;
    void BuildBars() override;
    // Each frame while registering: the editor camera's view into the tool.
    virtual void CapturePosition() {}
    // Fills the pose, which starts as the trigger's own, and stores it.
    virtual void BuildCameraRecord(CameraPose& pose) { (void)pose; }

    CameraTrigger* Trigger() const;
    // The trigger, as a camera kind, goes to the camera tool of that kind.
    void ReselectTrigger(int32_t cameraKind);
    // The pose goes to the end of the trigger's cut scene, which goes back
    // to the cut scene tool.
    void AppendCutScenePose(CameraPose& pose);
    // The editor camera's position.
    Vector3 EditorCameraPosition();

    static void RegisterParameters(void* clientData);
    static void SaveParameters(void* clientData);

    // The kind the tool makes (and, but for the cut scene tool, the only one
    // it takes), and the kind of the trigger it shows.
    int32_t m_ownKind = 0;
    bool m_takesEveryKind = false;
    int m_cameraKind = 0;
    int32_t m_poseCameraType = 0;
    bool m_cutScenePose = false;
    int m_cutTime = kCutTime;
    float m_radius = kMinRadius;
    bool m_registering = false;
    // Frames since the notice bar last blinked.
    int m_noticeFrames = 0;

    static constexpr int kCutTime = 60;
    static constexpr float kMinRadius = 100.0f;
    static constexpr float kMaxRadius = 1000.0f;
    static constexpr int kNoticeBlink = 50;

protected:
    TweakBar* NoticeBar() const;
    int m_noticeBarIndex = -1;
};
