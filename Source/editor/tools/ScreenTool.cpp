/*
 * Shows and edits the settings of several screens from one table. Each row ties a screen type and
 * a bar name to a function that finds the field in the screen. ForEachSetting numbers the rows of
 * the tool's type, and that number picks the copy that the bar edits. ReadSettings fills the
 * copies from the screen when it is started or selected, and WriteSettings puts them back when
 * values are applied, so a read has to come before the first write.
 */
#include "editor/tools/ScreenTool.h"

#include <string>

#include "platform/BarLayer.h"
#include "screens/Hud.h"
#include "screens/LevelSplash.h"
#include "screens/LoadingScreen.h"
#include "screens/PauseMenu.h"
#include "screens/Shop.h"
#include "screens/SplashScreen.h"
#include "screens/WinScreen.h"

namespace {

// Picks the bar control, the copy array and the number of floats moved. It must agree with the
// type of the field in the row, because the field arrives as a bare pointer and is cast by this
// value.
enum class Kind { Float, Int, Vector3, Vector2, Direction };

// One setting of a screen: its bar variable and the screen field it copies.
struct ScreenSetting {
    int32_t type;
    const char* name;
    Kind kind;
    bool separatorBefore;
    // Separate flags for the limits, since 0 is itself a valid limit.
    bool hasMinimum;
    int minimum;
    bool hasMaximum;
    int maximum;
    float step;
    // The field in a screen of the row's type; null for an overlay of
    // another class.
    void* (*field)(Overlay&);
    // A direction kept in four floats is written back with a w of 0.
    bool zeroFourth;
};

// The member is a template argument, so each use yields an ordinary function whose address fits in
// the constant table. The cast gives null when the overlay is not of the row's class.
template <class Screen, auto Member>
void* Field(Overlay& overlay) {
    auto* screen = dynamic_cast<Screen*>(&overlay);
    return screen != nullptr ? static_cast<void*>(&(screen->*Member)) : nullptr;
}

// Setting rows: a float with a minimum and a step, and the other kinds.
constexpr ScreenSetting F(int32_t type, const char* name, void* (*field)(Overlay&), float step = 0.0f,
                          bool separator = false) {
    // The minimum is on and set to 0, with no maximum; a step of 0 means that BuildBars leaves the
    // step alone.
    return {type, name, Kind::Float, separator, true, 0, false, 0, step, field, false};
}
// A value of any kind with no limits and no step.
constexpr ScreenSetting P(int32_t type, const char* name, Kind kind, void* (*field)(Overlay&),
                          bool separator = false, bool zeroFourth = false) {
    return {type, name, kind, separator, false, 0, false, 0, 0.0f, field, zeroFourth};
}

// The order of rows within a type sets their slots: for the shop, CharacterPosition is 0,
// CharacterAngle 3 and ChangeTime 5. Names must differ within a type, as the limits and
// SettingCopy go by name.
constexpr ScreenSetting kSettings[] = {
    F(ObjectType::PauseMenu, "FrameDistance", &Field<PauseMenu, &PauseMenu::m_topFrameDistance>),
    F(ObjectType::PauseMenu, "FrameSpeed", &Field<PauseMenu, &PauseMenu::m_topFrameSpeed>),
    F(ObjectType::SplashScreen, "ShowTime", &Field<SplashScreen, &SplashScreen::m_showTime>),
    F(ObjectType::LoadingScreen, "ScaleSpeed", &Field<LoadingScreen, &LoadingScreen::m_scaleSpeed>),
    F(ObjectType::Hud, "Time", &Field<Hud, &Hud::m_time>, 0.0f, true),
    P(ObjectType::LevelSplash, "FadeTime", Kind::Float, &Field<LevelSplash, &LevelSplash::m_fadeTime>, true),
    P(ObjectType::LevelSplash, "WordPos", Kind::Vector3, &Field<LevelSplash, &LevelSplash::m_wordPos>),
    P(ObjectType::LevelSplash, "WordScale", Kind::Vector2, &Field<LevelSplash, &LevelSplash::m_wordScale>),
    P(ObjectType::Shop, "CharacterPosition", Kind::Vector3, &Field<Shop, &Shop::m_characterPosition>, true),
    P(ObjectType::Shop, "SnakeOffset", Kind::Vector3, &Field<Shop, &Shop::m_snakeOffset>),
    P(ObjectType::Shop, "CharacterUp", Kind::Direction, &Field<Shop, &Shop::m_characterUp>, false, true),
    {ObjectType::Shop, "CharacterAngle", Kind::Float, false, true, 0, true, 360, 0.1f,
     &Field<Shop, &Shop::m_characterAngle>, false},
    F(ObjectType::Shop, "CharacterRotationSpeed", &Field<Shop, &Shop::m_characterRotationSpeed>, 0.1f),
    P(ObjectType::Shop, "ChangeTime", Kind::Int, &Field<Shop, &Shop::m_changeTime>),
    P(ObjectType::Shop, "ChangeXSafeZone", Kind::Float, &Field<Shop, &Shop::m_changeXSafeZone>),
    P(ObjectType::Shop, "ChangeYSafeZone", Kind::Float, &Field<Shop, &Shop::m_changeYSafeZone>),
    F(ObjectType::WinScreen, "CountSpeed", &Field<WinScreen, &WinScreen::m_countSpeed>, 0.05f),
    F(ObjectType::WinScreen, "InBetweenTime", &Field<WinScreen, &WinScreen::m_inBetweenTime>),
    F(ObjectType::WinScreen, "StartTime", &Field<WinScreen, &WinScreen::m_startTime>, 0.1f),
    F(ObjectType::WinScreen, "CameraSpeed", &Field<WinScreen, &WinScreen::m_cameraSpeed>, 0.001f),
    F(ObjectType::WinScreen, "CameraRotation", &Field<WinScreen, &WinScreen::m_cameraRotation>),
    F(ObjectType::WinScreen, "ScaleAmplitude", &Field<WinScreen, &WinScreen::m_endCountAmplitude>, 0.1f),
    F(ObjectType::WinScreen, "ScaleFrequency", &Field<WinScreen, &WinScreen::m_endCountFrequency>, 0.1f),
};

// Floats moved for a setting. A Direction counts three even if its field has a fourth; an Int
// would get 1, but the callers handle it before asking.
int FloatCount(Kind kind) {
    switch (kind) {
        case Kind::Vector3:
        case Kind::Direction: return 3;
        case Kind::Vector2: return 2;
        default: return 1;
    }
}

// Calls visit with each setting of the type and its slot among the copies.
template <class Visit>
void ForEachSetting(int32_t type, Visit visit) {
    // Counts just the rows of this type, so the bar, the reads, the writes and SettingCopy agree
    // on the slot. Rows past kMaxSettings are skipped, which keeps the index inside the copy
    // arrays.
    int slot = 0;
    for (const ScreenSetting& setting : kSettings) {
        if (setting.type == type && slot < ScreenTool::kMaxSettings) visit(setting, slot++);
    }
}

}  // namespace

void ScreenTool::BuildBars() {
    OverlayTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    ForEachSetting(m_objectType, [this, parameters](const ScreenSetting& setting, int slot) {
        if (setting.separatorBefore) parameters->AddSeparator((std::string(setting.name) + "Beg").c_str(), "");
        // The bar is given the address of a copy inside the tool and not of the screen's field, so
        // a bar can be built before there is a screen.
        Vector3& copy = m_floatCopies[static_cast<std::size_t>(slot)];
        float* floats = &copy.x;
        switch (setting.kind) {
            case Kind::Float: parameters->AddFloat(setting.name, floats, "w"); break;
            case Kind::Int: parameters->AddInt(setting.name, &m_intCopies[static_cast<std::size_t>(slot)], "w"); break;
            case Kind::Vector2: parameters->AddVector2(setting.name, floats); break;
            case Kind::Vector3: parameters->AddVector3Components(setting.name, &copy, "w"); break;
            case Kind::Direction: bars::AddVarRW(parameters->GetBar(), setting.name, bars::kTypeDir3F, floats, ""); break;
        }
        // Limits and step are set by name, so the variable has to be added first. CharacterAngle,
        // for one, gets 0 to 360 in steps of 0.1.
        if (setting.hasMinimum) parameters->SetMin(setting.name, setting.minimum);
        if (setting.hasMaximum) parameters->SetMax(setting.name, setting.maximum);
        if (setting.step != 0.0f) parameters->SetStep(setting.name, setting.step);
    });
}

void ScreenTool::ReadSettings() {
    Overlay* screen = EditedOverlay();
    if (screen == nullptr) return;
    ForEachSetting(m_objectType, [this, screen](const ScreenSetting& setting, int slot) {
        void* field = setting.field(*screen);
        // Leaves this one setting out; the walk goes on with the next row.
        if (field == nullptr) return;
        const auto index = static_cast<std::size_t>(slot);
        if (setting.kind == Kind::Int) {
            m_intCopies[index] = *static_cast<int32_t*>(field);
            return;
        }
        const auto* floats = static_cast<const float*>(field);
        float* copy = &m_floatCopies[index].x;
        // Indexing from x relies on the three floats of a Vector3 lying one after another. A
        // Vector2 setting fills the first two and leaves z alone.
        for (int i = 0; i < FloatCount(setting.kind); ++i) copy[i] = floats[i];
    });
}

// The reverse of ReadSettings. The fields are written whether or not the bar changed them, so a
// value set elsewhere in the edited screen is replaced by the copy.
void ScreenTool::WriteSettings() {
    Overlay* screen = EditedOverlay();
    if (screen == nullptr) return;
    ForEachSetting(m_objectType, [this, screen](const ScreenSetting& setting, int slot) {
        void* field = setting.field(*screen);
        if (field == nullptr) return;
        const auto index = static_cast<std::size_t>(slot);
        if (setting.kind == Kind::Int) {
            *static_cast<int32_t*>(field) = m_intCopies[index];
            return;
        }
        auto* floats = static_cast<float*>(field);
        const float* copy = &m_floatCopies[index].x;
        for (int i = 0; i < FloatCount(setting.kind); ++i) floats[i] = copy[i];
        // Writes past the three copied floats, so a row may set this flag only when its field
        // really has four.
        if (setting.zeroFourth) floats[3] = 0.0f;
    });
}

// Compares names by content among the rows of the tool's type. The pointer leads into
// m_floatCopies, so a value written through it reaches the screen with the next WriteSettings. An
// Int setting keeps its value in m_intCopies instead.
float* ScreenTool::SettingCopy(const char* name) {
    float* found = nullptr;
    ForEachSetting(m_objectType, [this, name, &found](const ScreenSetting& setting, int slot) {
        if (std::string(setting.name) == name) found = &m_floatCopies[static_cast<std::size_t>(slot)].x;
    });
    return found;
}

void ScreenTool::InitNewObject() {
    OverlayTool::InitNewObject();
    // Read after the base has set up the screen; without it WriteSettings would put the values of
    // an earlier screen into this one.
    ReadSettings();
}

void ScreenTool::Select(Object* object) {
    OverlayTool::Select(object);
    ReadSettings();
}

void ScreenTool::ApplyValues() {
    OverlayTool::ApplyValues();
    WriteSettings();
}
