#pragma once

#include <array>
#include <cstdint>

#include "editor/tools/OverlayTool.h"
#include "engine/Vector3.h"

// The tool of one screen: the overlay tool's element editing, plus the
// screen's own settings, which a table gives by the screen's type: read
// from the screen when the tool starts or selects it, and written back every
// frame. The menus without settings of their own are rows with none.
class ScreenTool : public OverlayTool {
public:
    ScreenTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : OverlayTool(engine, cursor, input) {}

    void ApplyValues() override;
    // A selected screen shows its own settings, not the last start's.
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;

    static constexpr int kMaxSettings = 10;
    // The bar copies of the settings, three floats or one int each, in the
    // table's order for the tool's type.
    std::array<Vector3, kMaxSettings> m_floatCopies{};
    std::array<int, kMaxSettings> m_intCopies{};

    // The bar copy of a setting of the tool's screen, or null.
    float* SettingCopy(const char* name);

protected:
    void ReadSettings();
    void WriteSettings();
};
