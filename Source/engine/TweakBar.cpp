/*
 * Adds variables to an on-screen bar and keeps its own record of the writable ones: name, type and
 * address, plus the names in the order they were added. Typed adders go through Add or call the
 * bar layer themselves and then Record, so the two stay in step; removal has to undo both.
 * Appearance, limits and grouping are set by composing option strings that DefineBar and DefineVar
 * prefix with the bar's name.
 */
#include "engine/TweakBar.h"

#include <algorithm>

#include "platform/BarLayer.h"
#include "platform/BarOptions.h"

namespace {

bool IsReadOnly(const char* mode) { return mode != nullptr && mode[0] == 'r'; }
bool IsReadWrite(const char* mode) { return mode != nullptr && mode[0] == 'w'; }

}  // namespace

std::string TweakBar::BarName() const { return bars::GetBarName(m_bar); }

// Nothing is put between name and options, so options must bring their own leading space, as in "
// visible=true".
void TweakBar::DefineBar(const std::string& options) const { bars::Define((BarName() + options).c_str()); }

void TweakBar::DefineVar(const std::string& variable, const std::string& options) const {
    // A variable is addressed as bar/variable; for a bar named Main, SetMin("Speed", 3) sends
    // "Main/Speed min=3".
    bars::Define((BarName() + "/" + variable + options).c_str());
}

// A second entry under a name already recorded keeps the first address and
// lists the name again, as the tuning files expect.
void TweakBar::Record(const std::string& name, int type, void* address) {
    m_variables.emplace(name, Variable{type, address});
    m_variableNames.push_back(name);
}

void TweakBar::Unrecord(const std::string& name) {
    m_variables.erase(name);
    const auto found = std::find(m_variableNames.begin(), m_variableNames.end(), name);
    if (found != m_variableNames.end()) m_variableNames.erase(found);
}

// Only the first character of mode counts: 'r' shows the variable without recording it, 'w' shows
// and records it, and anything else, null included, adds nothing. True means the variable was
// recorded.
bool TweakBar::Add(const char* name, int type, void* address, const char* mode, const char* definition) {
    if (IsReadOnly(mode)) {
        bars::AddVarRO(m_bar, name, type, address, definition);
        return false;
    }
    if (!IsReadWrite(mode)) return false;
    bars::AddVarRW(m_bar, name, type, address, definition);
    Record(name, type, address);
    return true;
}

void TweakBar::AddInt(const char* name, int* value, const char* mode) { Add(name, kInt32, value, mode, ""); }
void TweakBar::AddFloat(const char* name, float* value, const char* mode) { Add(name, kFloat, value, mode, ""); }
void TweakBar::AddDouble(const char* name, double* value, const char* mode) { Add(name, kDouble, value, mode, ""); }
void TweakBar::AddBool(const char* name, bool* value, const char* mode) { Add(name, kBool, value, mode, ""); }

void TweakBar::AddEnum(const char* name, int* value, const char* const* labels, int count, const char* enumType,
                       const char* mode) {
    // The type is defined without labels here; they follow in the definition string instead.
    const int type = bars::DefineEnum(enumType, nullptr, 0);
    std::string definition = " enum='";
    for (int i = 0; i < count; ++i) {
        // Labels "Off" and "On" build " enum='0 {Off}, 1 {On} ' ", so a label's index is the value
        // stored. A null label leaves its braces empty.
        definition += std::to_string(i) + " {" + (labels[i] != nullptr ? labels[i] : "") + (i + 1 == count ? "} " : "}, ");
    }
    definition += "' ";
    if (IsReadOnly(mode)) {
        bars::AddVarRO(m_bar, name, type, value, definition.c_str());
        return;
    }
    // Unlike in Add, every mode that does not start with 'r' is taken as writable here.
    bars::AddVarRW(m_bar, name, type, value, definition.c_str());
    // Recorded as a plain integer, since value points to an int whatever enum type the bar shows.
    Record(name, kInt32, value);
}

// The bar shows one entry for the whole vector while the record holds three floats, such as TintX,
// TintY and TintZ for Tint. The base name goes into m_compounds so that RemoveVar can find the
// three again.
void TweakBar::RecordComponents(const std::string& name, Vector3* value) {
    Record(name + "X", kFloat, &value->x);
    Record(name + "Y", kFloat, &value->y);
    Record(name + "Z", kFloat, &value->z);
    m_compounds.push_back(name);
}

// asColour wins when both flags are set. With neither, the bar gets three separate float entries
// and no compound name, so each must be removed under its own name, such as OffsetX.
void TweakBar::AddVector3(const char* name, Vector3* value, bool asColour, bool asDirection) {
    const std::string base = name;
    if (asColour) {
        bars::AddVarRW(m_bar, name, kColor3F, value, "colormode=rgb");
        RecordComponents(base, value);
    } else if (asDirection) {
        bars::AddVarRW(m_bar, name, kDirection3F, value, "");
        RecordComponents(base, value);
    } else {
        AddFloat((base + "X").c_str(), &value->x, "w");
        AddFloat((base + "Y").c_str(), &value->y, "w");
        AddFloat((base + "Z").c_str(), &value->z, "w");
    }
}

void TweakBar::AddVector3Components(const char* name, Vector3* value, const char* mode) {
    const std::string base = name;
    AddFloat((base + "X").c_str(), &value->x, mode);
    AddFloat((base + "Y").c_str(), &value->y, mode);
    AddFloat((base + "Z").c_str(), &value->z, mode);
}

void TweakBar::AddVector2(const char* name, float* twoFloats) {
    const std::string base = name;
    AddFloat((base + "X").c_str(), &twoFloats[0], "w");
    AddFloat((base + "Y").c_str(), &twoFloats[1], "w");
}

void TweakBar::AddVector2(const char* name, Vector2* value) {
    const std::string base = name;
    AddFloat((base + "X").c_str(), &value->x, "w");
    AddFloat((base + "Y").c_str(), &value->y, "w");
}

void TweakBar::AddSeparator(const char* name, const char* group) {
    if (group == nullptr) {
        bars::AddSeparator(m_bar, name, nullptr);
        return;
    }
    bars::AddSeparator(m_bar, name, (std::string("group='") + group + "' ").c_str());
}

// Takes the record away first, then the bar entry. A compound's own name was never recorded, so
// for it the first Unrecord finds nothing and the loop drops the three components.
void TweakBar::RemoveVar(const std::string& name) {
    Unrecord(name);
    const auto compound = std::find(m_compounds.begin(), m_compounds.end(), name);
    if (compound != m_compounds.end()) {
        m_compounds.erase(compound);
        for (const char* axis : {"X", "Y", "Z"}) Unrecord(name + axis);
    }
    bars::RemoveVar(m_bar, name.c_str());
}

// Red and green are fixed at 0, so SetColor(200) sends " color='0 0 200' ".
void TweakBar::SetColor(int blue) { DefineBar(std::string(" color='") + "0" + " " + "0" + " " + std::to_string(blue) + "' "); }

void TweakBar::MakeTransparent() { DefineBar(std::string(" alpha=") + "0"); }

// axis indexes a two-element array, so it must be 0 for x or 1 for y; Size follows the same rule
// for width and height.
int TweakBar::Position(int axis) const {
    int position[2] = {0, 0};
    bars::GetParamInts(m_bar, nullptr, "position", position, 2);
    return position[axis];
}

int TweakBar::Size(int axis) const {
    int size[2] = {0, 0};
    bars::GetParamInts(m_bar, nullptr, "size", size, 2);
    return size[axis];
}

void TweakBar::SetPosition(int x, int y) {
    DefineBar(" position='" + std::to_string(x) + " " + std::to_string(y) + "' ");
}

void TweakBar::SetSize(int width, int height) {
    DefineBar(" size='" + std::to_string(width) + " " + std::to_string(height) + "' ");
}

void TweakBar::SetRefresh(float seconds) { DefineBar(" refresh=" + bars::FormatFloat(seconds)); }

void TweakBar::SetVisible(bool on) {
    m_visible = on;
    DefineBar(on ? " visible=true" : " visible=false");
}

void TweakBar::SetGroup(const std::string& variable, const std::string& group) { DefineVar(variable, "  group=" + group); }

// A group is addressed just like a variable, so nesting one gives it a group option of its own.
void TweakBar::NestGroup(const std::string& group, const std::string& parent) { DefineVar(group, "  group=" + parent); }

void TweakBar::SetVarVisible(const std::string& variable, bool on) {
    DefineVar(variable, std::string("  visible=") + (on ? "true" : "false"));
}

void TweakBar::SetMin(const std::string& variable, int value) { DefineVar(variable, " min=" + std::to_string(value)); }

void TweakBar::SetMax(const std::string& variable, int value) { DefineVar(variable, " max=" + std::to_string(value)); }

void TweakBar::SetStep(const std::string& variable, float step) { DefineVar(variable, "  step=" + bars::FormatFloat(step)); }

void TweakBar::CloseGroup(const std::string& group) { DefineVar(group, " opened=false"); }

void TweakBar::SetLabel(const std::string& variable, const std::string& label) {
    // The label travels as a separate argument, not spliced into an option string, so it needs no
    // quoting here.
    bars::SetParam(m_bar, variable.c_str(), "label", label.c_str());
}

// Tries the plain name, then numbers from 2 up: with Speed and Speed2 on the bar the answer is
// Speed3. Nothing is reserved, so add the variable before asking for the same name again.
std::string TweakBar::FreeName(const std::string& name) const {
    bars::EntryInfo info;
    if (!bars::GetEntry(m_bar, name.c_str(), info)) return name;
    for (int number = 2;; ++number) {
        const std::string numbered = name + std::to_string(number);
        if (!bars::GetEntry(m_bar, numbered.c_str(), info)) return numbered;
    }
}
