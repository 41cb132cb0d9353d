#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

// The tuning and editor panels: bars of variables, buttons and separators
// defined by option texts, fed with the window's input and drawn with Dear
// ImGui in the frame's "anttweakbar" phase.
//
// Positions and sizes are in a fixed layout frame of 1170 x 760, whatever the
// window's size: the bars are laid out for that frame and the frame is
// stretched over the window. Variables are bound by address; the caller keeps
// the memory alive until the variable (or its bar) is removed.
struct Bar;
struct SDL_Window;

namespace bars {

constexpr int kLayoutWidth = 1170;
constexpr int kLayoutHeight = 760;

// Variable types. The numbered ones keep the numbers the tuning-bar files and
// the tweak-variable message carry.
enum Type : int {
    kTypeUndefined = 0,
    kTypeBool = 1,    // bool
    kTypeBool8 = 2,   // one byte, nonzero is true
    kTypeInt32 = 10,  // int32_t
    kTypeFloat = 12,
    kTypeDouble = 13,
    kTypeColor3F = 15,  // three floats r, g, b in 0..1
    kTypeDir3F = 21,    // three floats x, y, z
    kTypeStdString = 30,
    kTypeCharBufferBase = 0x30000000,  // + buffer size: a fixed char buffer
    kTypeEnumBase = 0x20000000,        // + index: the types DefineEnum makes
};

// The type of a fixed char buffer of size bytes (terminator included).
constexpr int CharBufferType(int size) { return kTypeCharBufferBase + size; }

struct EnumValue {
    int value;
    const char* label;
};

using ButtonCallback = void (*)(void* clientData);

enum class EntryKind { kVariable, kButton, kSeparator };

// Lifetime. Init makes the layer ready (no window needed); AttachWindow
// starts drawing once the window and its OpenGL context exist; Terminate
// drops every bar and stops drawing.
bool Init();
void Terminate();
void AttachWindow(SDL_Window* window, void* glContext);
void DetachWindow();
bool IsAttached();

// Bars. NewBar with the name of an existing bar returns that bar. Every
// operation accepts a handle that was deleted (or null) and then does nothing.
Bar* NewBar(const char* name);
void DeleteBar(Bar* bar);
Bar* FindBar(const char* name);
const char* GetBarName(const Bar* bar);  // "" for an unknown handle
std::vector<Bar*> AllBars();             // in creation order

// The window's size in pixels; the layout frame is stretched over it.
void WindowSize(int width, int height);

// Applies an option text ("Engine position='10 700' ", "Engine/Speed  step=0.1",
// "Tools/Trigger opened=false"); a malformed text is ignored with a console
// line and gives false. A name the bar does not hold also gives false.
bool Define(const char* definition);
// The last text given to Define (tests check the texts that callers build).
const std::string& LastDefinition();

// Enum types. Defining a name again returns the same type and, when values
// are given, replaces its labels.
int DefineEnum(const char* name, const EnumValue* values, int count);

// Entries. Names are unique within a bar: adding a name the bar already holds
// keeps the first entry and gives false. Separators may be unnamed (null or
// ""), any number of them. The definition is a key=value list as in Define
// ("group='Frog' min=0").
bool AddVarRW(Bar* bar, const char* name, int type, void* address, const char* definition);
bool AddVarRO(Bar* bar, const char* name, int type, void* address, const char* definition);
bool AddButton(Bar* bar, const char* name, ButtonCallback callback, void* clientData, const char* definition);
bool AddSeparator(Bar* bar, const char* name, const char* definition);
// Draws the named entry right after another within their group, whatever the
// order they were added in; the bar's other entries keep their order. False
// when either name is missing.
bool PlaceAfter(Bar* bar, const char* name, const char* after);
// Removes a variable, button or separator; the name of a group removes the
// group with everything in it. False when the bar holds no such name.
bool RemoveVar(Bar* bar, const char* name);
bool RemoveAllVars(Bar* bar);

// Parameters. entry null or "" asks about the bar: "size", "position",
// "color", "alpha", "visible", "iconified" (ints), "refresh" (float), "label"
// (text). About a variable, button, separator or group: "group" (the holding
// group, "" for none; for a group its parent), "label", "visible", "opened"
// (groups), "readonly", "min", "max", "step". A text answer is cut to fit the
// buffer and always terminated. False when the bar, entry or parameter is
// unknown or the answer has another form.
bool GetParamInts(const Bar* bar, const char* entry, const char* param, int* values, int count);
bool GetParamFloats(const Bar* bar, const char* entry, const char* param, float* values, int count);
bool GetParamText(const Bar* bar, const char* entry, const char* param, char* buffer, int size);
// Sets one parameter from its value text, as Define would.
bool SetParam(Bar* bar, const char* entry, const char* param, const char* value);

// Input and drawing. HandleEvent offers an SDL event to the bars: it is
// consumed when it falls on a visible bar (or is a drag or release of a
// click that began on one, or a key typed into a bar's text field). Hidden
// bars consume nothing. Draw draws every visible bar and runs the callbacks
// of the buttons pressed, after the drawing; it leaves no OpenGL error.
bool HandleEvent(const SDL_Event& event);
void Draw();

// The model, for tests and tools.
struct EntryInfo {
    EntryKind kind;
    std::string name;
    std::string label;
    std::string definition;
    int type;
    void* address;
    bool readOnly;
    std::string group;
    bool visible;
    bool hasMin, hasMax, hasStep;
    double min, max, step;
    std::vector<std::string> enumLabels;  // index = position in the list
    std::vector<int> enumValues;
    ButtonCallback callback;
    void* clientData;
    // Where it is drawn among the bar's entries: lower first.
    uint64_t order;
};
struct GroupInfo {
    std::string name;
    std::string parent;
    bool opened;
    bool visible;
};
std::vector<std::string> EntryNames(const Bar* bar);  // in order of adding
bool GetEntry(const Bar* bar, const char* name, EntryInfo& info);
std::vector<GroupInfo> Groups(const Bar* bar);
// Calls a button's callback, as a click on it does.
bool PressButton(Bar* bar, const char* name);
// Where the last drawn frame put an entry's widget (or a group's header), in
// layout-frame units: x, y, width, height. False when it was not drawn.
bool GetDrawnRect(const Bar* bar, const char* name, float rect[4]);
// Whether the last drawn frame drew the bar.
bool WasDrawn(const Bar* bar);

}  // namespace bars
