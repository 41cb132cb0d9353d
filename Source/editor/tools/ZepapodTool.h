#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "editor/InteractableTool.h"
#include "engine/Vector3.h"
#include "objects/ObjectType.h"

class ZepaPod;

// The base of the pod tools: it places a pod and aims it, and edits its
// character, launch force, camera and checkpoint role, hands the pod's own
// camera trigger to the camera tools, chooses the level the pod leads to,
// makes a pod the level's start, and starts a play-through (recorded or not)
// at a pod. Only its subclasses are built.
class ZepapodTool : public InteractableTool {
public:
    ZepapodTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Stop() override;
    void Void() override;
    void FixObject() override;
    void ApplyValues() override;
    void Draw(Graphics& graphics) override;
    void TweakCtrlKeyZKeyPressed() override;
    void TweakCtrlKeyXKeyPressed() override;
    void TweakAltKeyZKeyPressed() override;
    void TweakAltKeyXKeyPressed() override;
    void Select(Object* object) override;
    bool SelectedUpdate() override;
    void InitNewObject() override;
    void BuildBars() override;
    // Starts the recorded play-through under the typed name.
    void ApplyName() override;
    // A pod, and with a kind flag, a pod with that flag set.
    bool IsToolFor(Object* object) override;

    ZepaPod* Pod() const;
    // A pod that leads nowhere of its own: neither the exit pod nor a level,
    // challenge, shop or credits pod.
    static bool IsCharacterPod(const ZepaPod& pod);

    void ShowPodButtons(bool show);
    void LoadPodGlobals();
    // The pod's Force from the force value on the snake's or the frog's
    // scale. A value that still shows what the pod held when it was selected
    // is not written: a shipped pod's force may lie outside every bar's scale.
    void ApplySnakeForce();
    void ApplyFrogForce();
    // The force value shown for a pod force on a character's scale (the
    // frog's and the snake's have their own; the pelican's is the force).
    static float ShownForce(int32_t character, float podForce);
    // Shows a pod's force on the scale of a character and remembers it, so
    // that the pod's force is written back only once the value changed.
    void LoadForce(int32_t character, float podForce);
    bool ForceChanged(int32_t character) const;
    // The pod value of a shown force on the frog's or the snake's scale, the
    // shown value first held to the scale's limit; false for the others.
    static bool PodForce(int32_t character, float& shown, float& podForce);
    // Writes the force on the scale of a character (frog and snake only),
    // whose bar reaches 15.
    void ApplyForceOfCharacter(int32_t character);
    // Shows the pod's force on the scale of the tool's character (frog and
    // snake only).
    void LoadForceOfCharacter();
    static constexpr float kScaledForceMax = 15.0f;
    // The pod's camera trigger gets a camera kind, and, for the character
    // cameras, the camera of the tool's character.
    void SetPodCamera(int32_t cameraKind);

    static void MakeLevelStarter(void* clientData);
    static void StartSequence(void* clientData);
    static void PositionCheckpoint(void* clientData);
    static void TargetCamera(void* clientData);
    static void TargetZoomCamera(void* clientData);
    static void StaticCamera(void* clientData);
    static void TransitionCamera(void* clientData);
    static void NextLevel(void* clientData);

    // One button of the level bar; the entry's address is its client data.
    struct LevelEntry {
        ZepapodTool* tool;
        std::string name;
        int index;
    };
    static void NextLevelButton(void* clientData);

    std::list<LevelEntry> m_levelEntries;
    int m_character = 0;
    Vector3 m_defaultUp{0.0f, 1.0f, 0.0f};
    float m_forceValue = 1.0f;
    float m_cameraSpeed = 0.0f;
    float m_cameraOffset = 0.0f;
    float m_rotationSpeed = 0.0f;
    Vector3 m_entranceOffset{};
    Vector3 m_coreOffset{};
    float m_entranceRadius = 0.0f;
    float m_coreRadius = 0.0f;
    bool m_aiming = false;
    // Set by the record tool on the three character pod tools.
    bool m_recordCreation = false;
    bool m_checkpointValue = false;
    bool m_positioningCheckpoint = false;
    Vector3 m_savedPosition{};
    std::string m_nextLevelText;
    // The flag that makes a pod of the tool's kind (a level, challenge, shop
    // or credits pod); none for the character pods.
    bool ZepaPod::*m_kindFlag = nullptr;

protected:
    TweakBar* LevelBar() const;
    // The pod is let out of play at its place, and the editor left.
    void StartAtPod();
    // The pod's role as a checkpoint is switched on or off.
    void MakeCheckpoint(ZepaPod& pod);
    void ClearCheckpoint(ZepaPod& pod);
    void WriteKindWideValues();
    // Turns the pod toward the cursor while it is aimed.
    void AimAtCursor();
    // The checkpoint positioning's part of the selected frame.
    void PositionCheckpointStep();
    // Hands the pod's camera trigger to the camera tool of its kind.
    void HandOverCamera(int32_t cameraKind);

    int m_levelBarIndex = -1;
    // The force value and its character as Select showed them; a new pod has
    // none, so its force is always written.
    float m_loadedForce = 0.0f;
    int32_t m_loadedForceCharacter = -1;
};
