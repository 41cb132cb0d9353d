#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "logic/CameraPose.h"
#include "objects/ObjectType.h"
#include "objects/Trigger.h"

struct FrameTimer;

// What a camera trigger does when the current character enters it; set by
// the editor's camera tools.
namespace CameraTriggerKind {
enum : int32_t {
    Static = 1,
    Transition = 2,
    Target = 3,
    // Applying its pose also sets the character's CameraOffset.
    TargetZoom = 4,
    // Plays its pose list, one pose after another.
    CutScene = 5,
};
}  // namespace CameraTriggerKind

// An invisible area that sets the camera up from a pose (MsgSwitchCamera)
// when the current character enters it: a static view of a stretch of level,
// a transition flight, a character camera with its own offset, or a cut
// scene. Only the current character fires it: its shapes, and the bodies it
// owns (the frog's tongue, the snake's rope masses).
class CameraTrigger : public Trigger {
public:
    // Speed a new trigger's own pose starts with.
    static constexpr float kDefaultSpeed = 30.0f;

    explicit CameraTrigger(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::CameraTrigger;
        m_pose.m_speed = kDefaultSpeed;
    }

    // Bounds, player slot, static and weightless, drawn blue in the editor.
    // A trigger without a shape gets a box of its size, so a trigger read
    // from a level file fires. A cut scene borrows its frame timer.
    void Init() override;
    // The area test (only for the current character), then the cut scene.
    void Update(float dt) override;
    void DebugDraw(Graphics& graphics) override;
    void CopyTo(Object* clone) override;
    // Gives the borrowed timer back.
    void OnDestroy() override;
    // A cut scene starts at its first pose; otherwise the own pose is
    // applied and this trigger becomes the active one, unless it already is.
    void Fire() override;

    // Sends the pose to the camera switch, relative to this trigger, with the
    // current character as the target.
    void ApplyPose(const CameraPose& pose);
    // True when a shape the trigger overlaps belongs to the current character.
    bool TouchedByCurrentCharacter() const;

    bool IsPlaying() const { return m_playing != 0; }

    int32_t m_cameraKind = 0;
    CameraPose m_pose{};
    std::vector<CameraPose> m_poses{};
    int32_t m_cutIndex = 0;
    FrameTimer* m_timer = nullptr;
    uint8_t m_playing = 0;

private:
    void StepCutScene();
    void ReleaseTimer();
};
