#pragma once

#include <cstdint>

#include "editor/tools/ZepapodTool.h"
#include "engine/Vector3.h"

// Places and edits the pods that lead into another level: the level they
// enter, the character and force the player comes back out with after a
// level left unfinished, the medal count, and the radius and camera of the
// level splash.
class LevelPodTool : public ZepapodTool {
public:
    LevelPodTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    void Draw(Graphics& graphics) override;
    void TweakCtrlKeyMouseWheelUp() override;
    void TweakCtrlKeyMouseWheelDown() override;
    void TweakAltKeyMouseMotion() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;

    static void SetLevelSplashCamera(void* clientData);

    int m_medalCount = 1;
    float m_levelSplashRadius = 0.0f;
    int m_failCharacter = 0;
    float m_failForce = 0.0f;
    Vector3 m_failDirection{};

private:
    void ApplyFailForce();
    // The fail force as Select showed it, on the scale of its character.
    float m_loadedFailForce = 0.0f;
    int32_t m_loadedFailCharacter = -1;
};
