/*
 * Keeps the edited level splash on show with a sample title while the tool places it, and points
 * the word records at the title again after each change.
 */
#include "editor/tools/LevelSplashTool.h"

#include "screens/LevelSplash.h"

namespace {

constexpr const char* kSampleTitle = "Roller Coaster";
constexpr float kStartFadeTime = 1.0f;

}  // namespace

LevelSplashTool::LevelSplashTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : ScreenTool(engine, cursor, input) {
    m_toolPath = "Overlay/LevelSplash";
    m_objectType = ObjectType::LevelSplash;
}

void LevelSplashTool::InitNewObject() {
    ScreenTool::InitNewObject();
    if (float* fade = SettingCopy("FadeTime")) *fade = kStartFadeTime;
}

bool LevelSplashTool::PlacingUpdate() {
    const bool fired = ScreenTool::PlacingUpdate();
    auto* splash = dynamic_cast<LevelSplash*>(EditedOverlay());
    // m_placing is read after the base update, so placing that ended during that update does not
    // show the splash once more.
    if (splash == nullptr || !m_placing) return fired;
    splash->SetLevelName(kSampleTitle);
    splash->Show();
    // The title Word is made anew: the records point at the new one.
    RefreshWordRecords();
    return fired;
}
