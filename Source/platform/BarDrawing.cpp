// Drawing of the bars with Dear ImGui, and the input the bars take.
//
// ImGui works in the bars' layout frame (1170 x 760): the display size is the
// frame, the framebuffer scale stretches it over the window, and mouse
// positions are mapped from window pixels into the frame. The mouse and the
// keys are fed from the window's SDL events here, not polled, so that what a
// bar sees is exactly what the window forwarded. Without a window (tests, or
// before the window exists) the same frame is built and nothing is rendered.

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "platform/BarModel.h"

namespace bars {
namespace {

// Ends the recursion through groups even when two of them name each other as parent. The bar
// itself is depth 0, and depths up to 32 are still drawn.
constexpr int kMaxGroupDepth = 32;
// The part of a bar's content width that goes to labels; values start behind it.
constexpr float kLabelShare = 0.45f;
// The height, in layout units, that an iconified bar takes in the mouse test.
constexpr float kTitleHeight = 19.0f;

// Keeps the entry's name rather than its address, because the entry may be gone by the time
// RunPresses looks it up.
struct PendingPress {
    Bar* bar;
    std::string name;
};

// Everything kept between events and frames. FeedEvent writes the mouse fields, and DrawFrame
// reads them and sets keyboardWanted. A context without backends is the windowless mode: frames
// are built but not rendered.
struct DrawState {
    bool context = false;
    SDL_Window* window = nullptr;
    bool backends = false;
    bool mouseKnown = false;
    // In layout units, already converted from window pixels.
    float mouse[2] = {0, 0};
    bool held[3] = {false, false, false};
    bool pressed[3] = {false, false, false};  // a press seen since the last frame
    unsigned captured = 0;                    // SDL buttons whose press a bar took
    bool keyboardWanted = false;              // a bar's field holds the keyboard
    std::vector<PendingPress> presses;
};

DrawState& State() {
    static DrawState state;
    return state;
}

// Empties the whole error queue, so that errors raised by the bars are not later taken for the
// renderer's. Without a window there is no OpenGL to ask, hence the early return.
void DrainGlErrors() {
    if (State().window == nullptr) return;
    while (glGetError() != GL_NO_ERROR) {
    }
}

// The registry's size is the fallback when no window is attached. Both sides are kept at 1 or more
// because ToLayout divides by them.
void WindowPixels(int& width, int& height) {
    width = Registry().windowSize[0];
    height = Registry().windowSize[1];
    if (State().window != nullptr) SDL_GetWindowSize(State().window, &width, &height);
    width = std::max(width, 1);
    height = std::max(height, 1);
}

// In a window 2340 pixels wide, x 1170 becomes 585 in the frame of 1170.
void ToLayout(int x, int y, float& lx, float& ly) {
    int width = 0;
    int height = 0;
    WindowPixels(width, height);
    lx = static_cast<float>(x) * kLayoutWidth / static_cast<float>(width);
    ly = static_cast<float>(y) * kLayoutHeight / static_cast<float>(height);
}

// Tests the bars' own rectangles instead of asking ImGui, so it works between frames and without a
// context. Right and bottom edges are outside: a bar at 16 with width 200 covers 16 up to, but not
// including, 216.
bool OverVisibleBar(float x, float y) {
    for (const auto& bar : Registry().bars) {
        if (!bar->visible) continue;
        const float left = static_cast<float>(bar->position[0]);
        const float top = static_cast<float>(bar->position[1]);
        const float width = static_cast<float>(bar->size[0]);
        const float height = bar->iconified ? kTitleHeight : static_cast<float>(bar->size[1]);
        if (x >= left && x < left + width && y >= top && y < top + height) return true;
    }
    return false;
}

// ImGui numbers the mouse buttons left, right, middle.
int ImGuiButton(int sdlButton) {
    // Other buttons give -1, which FeedEvent leaves to the scene.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// The values are SDL scancodes because FeedEvent indexes KeysDown by scancode; the two must use
// the same numbering or editing keys stop working in text fields.
void SetKeyMap(ImGuiIO& io) {
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
    io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Insert] = SDL_SCANCODE_INSERT;
    io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
    io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
    io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
    io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
    io.KeyMap[ImGuiKey_Y] = SDL_SCANCODE_Y;
    io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;
}

// ---- Widgets ----

std::string ShownLabel(const std::string& name, const std::string& label) { return label.empty() ? name : label; }

// Reads the rectangle of the item submitted last, so it must run right after that item. Corners
// are turned into left, top, width and height.
void RecordRect(float rect[4]) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    rect[0] = min.x;
    rect[1] = min.y;
    rect[2] = max.x - min.x;
    rect[3] = max.y - min.y;
}

// A missing bound becomes the end of the type's range. Bounds are clamped as doubles before the
// cast, so a maximum of 1e12 on an int32 becomes INT_MAX instead of overflowing.
template <typename T>
void Limits(const BarEntry& entry, T lowest, T highest, T& min, T& max) {
    min = entry.hasMin ? static_cast<T>(std::clamp<double>(entry.min, lowest, highest)) : lowest;
    max = entry.hasMax ? static_cast<T>(std::clamp<double>(entry.max, lowest, highest)) : highest;
}

// A precision of 2 gives "%.2f"; a negative one means none was set and gives "%g".
std::string FloatFormat(const BarEntry& entry) {
    if (entry.precision < 0) return "%g";
    return "%." + std::to_string(entry.precision) + "f";
}

bool DrawNumber(BarEntry& entry) {
    const ImGuiSliderFlags flags = ImGuiSliderFlags_AlwaysClamp;
    // One bound is enough to pass both pointers; Limits has filled the other side with the type's
    // own limit.
    const bool bounded = entry.hasMin || entry.hasMax;
    switch (entry.type) {
        case kTypeInt32: {
            int32_t min = 0;
            int32_t max = 0;
            Limits<int32_t>(entry, INT_MIN, INT_MAX, min, max);
            // The speed is the change per pixel dragged. A step of zero or less would freeze the
            // value or turn the drag around, so it falls back to the default.
            const float speed = entry.hasStep && entry.step > 0 ? static_cast<float>(entry.step) : 1.0f;
            return ImGui::DragScalar("##value", ImGuiDataType_S32, entry.address, speed, bounded ? &min : nullptr,
                                     bounded ? &max : nullptr, "%d", flags);
        }
        case kTypeFloat: {
            float min = 0;
            float max = 0;
            Limits<float>(entry, -FLT_MAX, FLT_MAX, min, max);
            const float speed = entry.hasStep && entry.step > 0 ? static_cast<float>(entry.step) : 0.01f;
            return ImGui::DragScalar("##value", ImGuiDataType_Float, entry.address, speed, bounded ? &min : nullptr,
                                     bounded ? &max : nullptr, FloatFormat(entry).c_str(), flags);
        }
        case kTypeDouble: {
            double min = 0;
            double max = 0;
            Limits<double>(entry, -DBL_MAX, DBL_MAX, min, max);
            const float speed = entry.hasStep && entry.step > 0 ? static_cast<float>(entry.step) : 0.01f;
            return ImGui::DragScalar("##value", ImGuiDataType_Double, entry.address, speed, bounded ? &min : nullptr,
                                     bounded ? &max : nullptr, FloatFormat(entry).c_str(), flags);
        }
        // A type that is not a number draws nothing here, and its row shows the label alone.
        default:
            return false;
    }
}

void DrawEnum(BarEntry& entry) {
    // Labels given to the entry itself win over those of its shared enum type.
    const std::vector<BarEnumLabel>* labels = &entry.enumLabels;
    if (labels->empty()) {
        if (const BarEnumType* type = FindEnumType(entry.type)) labels = &type->labels;
    }
    int* value = static_cast<int*>(entry.address);
    // A value no label covers is shown as its number, so 7 reads "7" until another is picked.
    std::string preview = std::to_string(*value);
    for (const auto& label : *labels) {
        if (label.value == *value) preview = label.label;
    }
    if (ImGui::BeginCombo("##value", preview.c_str())) {
        for (const auto& label : *labels) {
            const bool selected = label.value == *value;
            if (ImGui::Selectable(label.label.c_str(), selected)) *value = label.value;
            if (selected) ImGui::SetItemDefaultFocus();
        }
        ImGui::EndCombo();
    }
}

// A text field edits a copy of the bound text; the copy is written back only
// when the user confirms it with Enter, and follows the bound text otherwise.
void DrawText(BarEntry& entry) {
    const bool standard = entry.type == kTypeStdString;
    // The type number carries the buffer's size: kTypeCharBufferBase + 32 is a buffer of 32 bytes,
    // terminator included.
    const size_t bufferSize = standard ? 0 : static_cast<size_t>(entry.type - kTypeCharBufferBase);
    std::string current;
    if (standard) {
        current = *static_cast<std::string*>(entry.address);
    } else {
        const char* text = static_cast<const char*>(entry.address);
        // Bounded by the buffer's size, so a bound array without a terminator is not read past its
        // end.
        current.assign(text, strnlen(text, bufferSize));
    }
    // Refreshed only while nobody types; copying during an edit would wipe out what was typed so
    // far.
    if (!entry.editing) {
        // A string has no fixed size, so the field leaves room to grow: 300 characters get 556
        // bytes, the last kept for the terminator. The size then holds for the whole edit.
        const size_t capacity = standard ? std::max<size_t>(256, current.size() + 256) : bufferSize;
        entry.editBuffer.assign(capacity, '\0');
        std::memcpy(entry.editBuffer.data(), current.data(), std::min(current.size(), capacity - 1));
    }
    if (entry.readOnly) {
        ImGui::InputText("##value", entry.editBuffer.data(), entry.editBuffer.size(), ImGuiInputTextFlags_ReadOnly);
        entry.editing = false;
        return;
    }
    const bool confirmed = ImGui::InputText("##value", entry.editBuffer.data(), entry.editBuffer.size(),
                                            ImGuiInputTextFlags_EnterReturnsTrue);
    // Asks about the item just submitted, so it has to follow InputText directly. When the field
    // loses focus without Enter this turns false, and the next frame loads the bound text again,
    // dropping the edit.
    entry.editing = ImGui::IsItemActive();
    if (!confirmed) return;
    entry.editing = false;
    const char* typed = entry.editBuffer.data();
    if (standard) {
        *static_cast<std::string*>(entry.address) = typed;
    } else {
        char* target = static_cast<char*>(entry.address);
        // One byte is held back for the terminator: a 32-byte buffer takes 31 characters.
        const size_t length = std::min(std::strlen(typed), bufferSize - 1);
        std::memcpy(target, typed, length);
        target[length] = '\0';
    }
}

// Picks the widget from the type number. Numbers above kTypeCharBufferBase are taken as character
// buffers before anything else is tried, so other types must stay below it. Enum types are found
// by lookup, and what remains goes to DrawNumber.
void DrawValue(BarEntry& entry) {
    const bool text = entry.type == kTypeStdString || entry.type > kTypeCharBufferBase;
    // Text fields show their read-only state themselves, so that the value can
    // still be selected and read in full.
    const bool disable = entry.readOnly && !text;
    if (disable) ImGui::BeginDisabled(true);
    if (text) {
        DrawText(entry);
    } else if (entry.type == kTypeBool) {
        bool value = *static_cast<bool*>(entry.address);
        if (ImGui::Checkbox("##value", &value)) *static_cast<bool*>(entry.address) = value;
    } else if (entry.type == kTypeBool8) {
        auto* byte = static_cast<unsigned char*>(entry.address);
        // A byte of 5 shows as ticked and stays 5 until the box is clicked; from then on it holds
        // 0 or 1.
        bool value = *byte != 0;
        if (ImGui::Checkbox("##value", &value)) *byte = value ? 1 : 0;
    } else if (entry.type == kTypeColor3F) {
        ImGuiColorEditFlags flags = ImGuiColorEditFlags_Float;
        // Changes only how the fields are shown; the three bound floats stay red, green and blue.
        flags |= entry.colorHls ? ImGuiColorEditFlags_DisplayHSV : ImGuiColorEditFlags_DisplayRGB;
        ImGui::ColorEdit3("##value", static_cast<float*>(entry.address), flags);
    } else if (entry.type == kTypeDir3F) {
        // Equal minimum and maximum mean no limits to ImGui, so components may leave the range -1
        // to 1.
        ImGui::DragFloat3("##value", static_cast<float*>(entry.address), 0.01f, 0.0f, 0.0f, "%g");
    } else if (FindEnumType(entry.type) != nullptr) {
        DrawEnum(entry);
    } else {
        DrawNumber(entry);
    }
    if (disable) ImGui::EndDisabled();
}

void DrawEntry(Bar& bar, BarEntry& entry) {
    // Every value widget is labelled "##value"; the entry's address on the ID stack is what keeps
    // them apart.
    ImGui::PushID(&entry);
    const std::string label = ShownLabel(entry.name, entry.label);
    switch (entry.kind) {
        case EntryKind::kSeparator:
            ImGui::Separator();
            break;
        case EntryKind::kButton:
            // A button without a callback is just a line of text.
            if (entry.callback == nullptr) {
                ImGui::TextUnformatted(label.c_str());
            } else if (ImGui::Button(label.c_str(), ImVec2(-FLT_MIN, 0.0f))) {
                // Run after the frame: a callback may remove entries or bars.
                State().presses.push_back(PendingPress{&bar, entry.name});
            }
            break;
        case EntryKind::kVariable: {
            // Label on the left, value on the right in one column for the whole
            // bar, as the panels always had; a label too long for its place is cut.
            const float column = ImGui::GetWindowContentRegionMin().x +
                                 (ImGui::GetWindowContentRegionMax().x - ImGui::GetWindowContentRegionMin().x) * kLabelShare;
            // With content from 6 to 206 the column is at 96; a cursor at 6 and a spacing of 4
            // leave 86 for the label.
            const float room = column - ImGui::GetCursorPosX() - ImGui::GetStyle().ItemSpacing.x;
            std::string shown = label;
            while (!shown.empty() && ImGui::CalcTextSize(shown.c_str()).x > room) shown.pop_back();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(shown.c_str());
            if (shown.size() < label.size() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", label.c_str());
            // In deeply nested groups the indent may already lie beyond the column; the value then
            // starts at the indent instead of being pulled back.
            ImGui::SameLine(std::max(column, ImGui::GetCursorPosX()));
            ImGui::SetNextItemWidth(-FLT_MIN);
            DrawValue(entry);
            break;
        }
    }
    // For a variable the last item is normally the value's widget, so the rectangle leaves the
    // label out.
    RecordRect(entry.rect);
    entry.drawn = true;
    ImGui::PopID();
}

// Looks down through subgroups, so a group holding only hidden entries or empty groups counts as
// empty and gets no header. The depth limit stops groups that form a ring.
bool HasVisibleContent(const Bar& bar, const std::string& group, int depth) {
    if (depth > kMaxGroupDepth) return false;
    for (const auto& entry : bar.entries) {
        if (entry->visible && entry->group == group) return true;
    }
    for (const auto& child : bar.groups) {
        if (child.visible && child.parent == group && HasVisibleContent(bar, child.name, depth + 1)) return true;
    }
    return false;
}

// Draws one level and calls itself for each open group. Groups are listed by name and looked up
// again when their turn comes, while entries are held by pointer; nothing may remove entries
// during the frame, which is why button callbacks wait for RunPresses.
void DrawChildren(Bar& bar, const std::string& group, int depth) {
    if (depth > kMaxGroupDepth) return;
    // Entries and groups in the order they first appeared in the bar.
    struct Item {
        uint64_t order;
        BarEntry* entry;
        std::string group;
    };
    std::vector<Item> list;
    for (const auto& entry : bar.entries) {
        if (entry->visible && entry->group == group) list.push_back(Item{entry->order, entry.get(), {}});
    }
    for (const auto& child : bar.groups) {
        if (child.visible && child.parent == group && HasVisibleContent(bar, child.name, depth + 1)) {
            list.push_back(Item{child.order, nullptr, child.name});
        }
    }
    // Entries and groups are compared by the same numbers, so a group with order 5 is drawn
    // between entries 3 and 7.
    std::sort(list.begin(), list.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (const Item& item : list) {
        if (item.entry != nullptr) {
            DrawEntry(bar, *item.entry);
            continue;
        }
        BarGroup* child = FindGroup(&bar, item.group);
        if (child == nullptr) continue;
        // ImGui takes the identity from the part after "###" alone, so changing the shown label
        // does not make it a different group.
        const std::string label = ShownLabel(child->name, child->label) + "###group:" + child->name;
        // The model's state is imposed each frame and the result, after any click on the header,
        // is stored back below. Program and user can thus both open or close the group.
        ImGui::SetNextItemOpen(child->opened, ImGuiCond_Always);
        const bool open = ImGui::TreeNodeEx(label.c_str(), ImGuiTreeNodeFlags_Framed | ImGuiTreeNodeFlags_SpanAvailWidth);
        child->opened = open;
        RecordRect(child->rect);
        child->drawn = true;
        if (open) {
            DrawChildren(bar, item.group, depth + 1);
            // Needed only for an open node, since a closed one pushed nothing.
            ImGui::TreePop();
        }
    }
}

// Turns 0 to 255 into 0 to 1 and darkens by the scale: 255 at scale 0.6 gives 0.6.
ImVec4 BarColor(const Bar& bar, float scale, float alpha) {
    return ImVec4(bar.color[0] / 255.0f * scale, bar.color[1] / 255.0f * scale, bar.color[2] / 255.0f * scale, alpha);
}

void DrawBar(Bar& bar) {
    // Position, size and collapsed state are set on every frame, so the model decides them and
    // ImGui's remembered values never win.
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(bar.position[0]), static_cast<float>(bar.position[1])),
                            ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(bar.size[0]), static_cast<float>(bar.size[1])), ImGuiCond_Always);
    ImGui::SetNextWindowCollapsed(bar.iconified, ImGuiCond_Always);
    const float alpha = static_cast<float>(bar.alpha) / 255.0f;
    ImGui::PushStyleColor(ImGuiCol_WindowBg, BarColor(bar, 1.0f, alpha));
    // Title bars keep an opacity of at least 0.8, so a fully transparent bar still shows where it
    // is.
    ImGui::PushStyleColor(ImGuiCol_TitleBg, BarColor(bar, 0.6f, std::max(alpha, 0.8f)));
    ImGui::PushStyleColor(ImGuiCol_TitleBgActive, BarColor(bar, 0.8f, std::max(alpha, 0.9f)));
    ImGui::PushStyleColor(ImGuiCol_TitleBgCollapsed, BarColor(bar, 0.6f, std::max(alpha, 0.8f)));
    const std::string title = ShownLabel(bar.name, bar.label) + "###bar:" + bar.name;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings;
    // Begin answers false for a collapsed bar and its contents are skipped, but End must be called
    // either way.
    if (ImGui::Begin(title.c_str(), nullptr, flags)) DrawChildren(bar, std::string(), 0);
    ImGui::End();
    // The count must match the four colours pushed above.
    ImGui::PopStyleColor(4);
    bar.drawn = true;
}

// Runs before the check for visible bars, so that something hidden since the last frame does not
// still count as drawn.
void ClearDrawnFlags() {
    for (const auto& bar : Registry().bars) {
        bar->drawn = false;
        for (const auto& entry : bar->entries) entry->drawn = false;
        for (auto& group : bar->groups) group.drawn = false;
    }
}

// Moves the list out before the first callback runs, so a callback that draws another frame
// neither runs these presses twice nor changes the list being walked.
void RunPresses() {
    std::vector<PendingPress> presses;
    presses.swap(State().presses);
    for (const auto& press : presses) {
        // An earlier callback may have removed the button or its bar.
        const BarEntry* entry = FindEntry(press.bar, press.name);
        if (entry != nullptr && entry->kind == EntryKind::kButton && entry->callback != nullptr) {
            entry->callback(entry->clientData);
        }
    }
}

}  // namespace

// Creates the ImGui context once and needs no window; further calls change nothing.
bool StartDrawing() {
    DrawState& state = State();
    if (state.context) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No settings file, no log file: the bars are laid out by the program.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The game draws its own cursor; the panels must not show the system one.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    SetKeyMap(io);
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0.0f;
    style.FrameRounding = 2.0f;
    style.WindowPadding = ImVec2(6.0f, 4.0f);
    style.ItemSpacing = ImVec2(4.0f, 3.0f);
    style.FramePadding = ImVec2(4.0f, 2.0f);
    state.context = true;
    return true;
}

// The backends go first because they need the context that is destroyed next. The fresh state also
// forgets held buttons, captures and waiting presses.
void StopDrawing() {
    DetachWindow();
    DrawState& state = State();
    if (!state.context) return;
    ImGui::DestroyContext();
    state = DrawState{};
}

// Brings up the SDL backend, then GLEW, then the OpenGL backend, and undoes what was done when a
// later step fails. The same window again is a no-op; another window replaces the old one.
void AttachWindow(SDL_Window* window, void* glContext) {
    if (window == nullptr || glContext == nullptr) return;
    StartDrawing();
    DrawState& state = State();
    if (state.window == window) return;
    DetachWindow();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        Report("the bars cannot use the window; they will not be drawn");
        return;
    }
    // Set before the first DrainGlErrors, which does nothing while the window is null.
    state.window = window;
    // The OpenGL backend calls through GLEW; the renderer initialises it
    // again later, which is harmless.
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    DrainGlErrors();
    if (glew != GLEW_OK || !ImGui_ImplOpenGL3_Init(nullptr)) {
        // Undone by hand, because DetachWindow acts only once backends is true.
        ImGui_ImplSDL2_Shutdown();
        state.window = nullptr;
        Report("the bars cannot draw with this OpenGL; they will not be drawn");
        return;
    }
    // The SDL backend set the same key map; keep ours, which the events use.
    SetKeyMap(ImGui::GetIO());
    // Shaders and the font texture are made now, at start-up, rather than in
    // the first frame that shows a bar.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    state.backends = true;
    DrainGlErrors();
}

// The OpenGL context must still be current here, as the backend deletes its objects in it. The
// window is cleared last, so the errors can still be drained.
void DetachWindow() {
    DrawState& state = State();
    if (!state.backends) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    DrainGlErrors();
    state.backends = false;
    state.window = nullptr;
}

bool IsAttached() { return State().backends; }

// Answers true when the bars take the event and the scene should not see it. Input is only
// recorded here and reaches the widgets in the next DrawFrame. Without a context the mouse is
// still tracked, but wheel and keys have nowhere to go.
bool FeedEvent(const SDL_Event& event) {
    DrawState& state = State();
    ImGuiIO* io = state.context ? &ImGui::GetIO() : nullptr;
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            ToLayout(event.motion.x, event.motion.y, state.mouse[0], state.mouse[1]);
            state.mouseKnown = true;
            // While a press taken by a bar is held, motion stays with the bars even outside them,
            // so a drag can leave the bar.
            return state.captured != 0 || OverVisibleBar(state.mouse[0], state.mouse[1]);
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int index = ImGuiButton(event.button.button);
            if (index < 0) return false;
            ToLayout(event.button.x, event.button.y, state.mouse[0], state.mouse[1]);
            state.mouseKnown = true;
            // SDL numbers the left button 1, so its bit is 2; the right button, 3, has bit 8.
            const unsigned bit = 1u << event.button.button;
            const bool over = OverVisibleBar(state.mouse[0], state.mouse[1]);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                state.held[index] = true;
                state.pressed[index] = true;
                if (over) state.captured |= bit;
                return over;
            }
            state.held[index] = false;
            // A release belongs to where its press began: one whose press
            // began in the scene is passed on even over a bar, or the scene
            // would keep the button held.
            const bool captured = (state.captured & bit) != 0;
            state.captured &= ~bit;
            return captured;
        }
        case SDL_MOUSEWHEEL: {
            if (io != nullptr) {
                // Each event counts as one notch, whatever its size: a wheel y of 3 adds 1.
                if (event.wheel.x > 0) io->MouseWheelH += 1;
                if (event.wheel.x < 0) io->MouseWheelH -= 1;
                if (event.wheel.y > 0) io->MouseWheel += 1;
                if (event.wheel.y < 0) io->MouseWheel -= 1;
            }
            return state.mouseKnown && OverVisibleBar(state.mouse[0], state.mouse[1]);
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (io != nullptr) {
                const int scancode = event.key.keysym.scancode;
                // Codes outside ImGui's key array are ignored rather than written past its ends.
                if (scancode >= 0 && scancode < static_cast<int>(IM_ARRAYSIZE(io->KeysDown))) {
                    io->KeysDown[scancode] = event.type == SDL_KEYDOWN;
                }
                const Uint16 mod = event.key.keysym.mod;
                io->KeyShift = (mod & KMOD_SHIFT) != 0;
                io->KeyCtrl = (mod & KMOD_CTRL) != 0;
                io->KeyAlt = (mod & KMOD_ALT) != 0;
                io->KeySuper = (mod & KMOD_GUI) != 0;
            }
            // Releases are always passed on, so a key pressed in the scene before a field took the
            // keyboard does not stay held there.
            return event.type == SDL_KEYDOWN && state.keyboardWanted;
        }
        case SDL_TEXTINPUT:
            // Characters are queued only while a field wants them, or text typed for the scene
            // would turn up in a field later.
            if (io != nullptr && state.keyboardWanted) io->AddInputCharactersUTF8(event.text.text);
            return state.keyboardWanted;
        case SDL_WINDOWEVENT:
            if (io != nullptr && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) io->AddFocusEvent(true);
            if (io != nullptr && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) io->AddFocusEvent(false);
            return false;
        default:
            return false;
    }
}

// Builds one frame in a fixed order: input is handed to ImGui, the visible bars are laid out, the
// result is rendered if a window is attached, and button callbacks run last. The drawn flags and
// rectangles describe this frame until the next call.
void DrawFrame() {
    DrawState& state = State();
    if (!state.context) return;
    ClearDrawnFlags();
    // Most frames show no bar at all: they cost nothing.
    const bool anyVisible = std::any_of(Registry().bars.begin(), Registry().bars.end(),
                                        [](const std::unique_ptr<Bar>& bar) { return bar->visible; });
    if (!anyVisible) {
        // Dropped, or a click made while no bar was shown would land on the first one to appear.
        for (bool& pressed : state.pressed) pressed = false;
        state.keyboardWanted = false;
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    int framebuffer[2] = {0, 0};
    if (state.backends) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        SDL_GL_GetDrawableSize(state.window, &framebuffer[0], &framebuffer[1]);
    } else {
        // Without the backends ImGui still needs a time step above zero and a built font atlas
        // before NewFrame.
        io.DeltaTime = 1.0f / 60.0f;
        if (!io.Fonts->IsBuilt()) {
            unsigned char* pixels = nullptr;
            int width = 0;
            int height = 0;
            // Called only for its effect of building the atlas; the pixels are not used.
            io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        }
        WindowPixels(framebuffer[0], framebuffer[1]);
    }
    // The backends set the window's own size and mouse; the bars live in the
    // layout frame and take the mouse from the forwarded events.
    io.DisplaySize = ImVec2(static_cast<float>(kLayoutWidth), static_cast<float>(kLayoutHeight));
    // A drawable 2340 pixels wide gives a horizontal scale of 2. The two axes are scaled
    // separately, so the bars stretch with the window.
    io.DisplayFramebufferScale = ImVec2(static_cast<float>(std::max(framebuffer[0], 1)) / kLayoutWidth,
                                        static_cast<float>(std::max(framebuffer[1], 1)) / kLayoutHeight);
    // The lowest float is ImGui's mark for no mouse, so nothing is hovered before the first mouse
    // event.
    io.MousePos = state.mouseKnown ? ImVec2(state.mouse[0], state.mouse[1]) : ImVec2(-FLT_MAX, -FLT_MAX);
    for (int i = 0; i < 3; ++i) {
        // A press and release between two frames still reaches the bars as a click.
        io.MouseDown[i] = state.held[i] || state.pressed[i];
        state.pressed[i] = false;
    }

    ImGui::NewFrame();
    for (const auto& bar : Registry().bars) {
        if (bar->visible) DrawBar(*bar);
    }
    ImGui::Render();
    // A field that is being typed into (or a value being dragged) keeps the
    // keys until it lets go.
    // A field whose bar was hidden this frame lets go at once.
    const ImGuiContext& imgui = *ImGui::GetCurrentContext();
    // ActiveIdIsAlive is set by a widget submitted in this frame, so it differs from ActiveId once
    // the active field was not drawn.
    state.keyboardWanted = imgui.ActiveId != 0 && imgui.ActiveIdIsAlive == imgui.ActiveId;
    if (state.backends) {
        // The bars go on the window, whatever target the renderer left bound.
        GLint boundTarget = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &boundTarget);
        if (boundTarget != 0) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        // Bound again so that the renderer's next draw goes where it expects.
        if (boundTarget != 0) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(boundTarget));
        DrainGlErrors();
    }
    RunPresses();
}

}  // namespace bars
