#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/BarLayer.h"
#include "platform/BarOptions.h"

// The bar layer's own records, shared by the layer's operations and its
// drawing. Nothing outside Source/platform/Bar* includes this.

namespace bars {

struct BarEntry {
    EntryKind kind = EntryKind::kVariable;
    std::string name;
    std::string label;  // empty: the name is shown
    std::string definition;
    int type = kTypeUndefined;
    void* address = nullptr;
    bool readOnly = false;
    std::string group;
    bool visible = true;
    bool hasStep = false;
    bool hasMin = false;
    bool hasMax = false;
    double step = 0.0;
    double min = 0.0;
    double max = 0.0;
    bool colorHls = false;
    int precision = -1;
    std::vector<BarEnumLabel> enumLabels;  // the variable's own labels; empty: the enum type's
    ButtonCallback callback = nullptr;
    void* clientData = nullptr;
    uint64_t order = 0;

    // Drawing state: a string field's text while the user edits it, and where
    // the entry's widget was drawn last frame.
    std::vector<char> editBuffer;
    bool editing = false;
    bool drawn = false;
    float rect[4] = {0, 0, 0, 0};
};

struct BarGroup {
    std::string name;
    std::string parent;
    std::string label;
    bool opened = true;
    bool visible = true;
    uint64_t order = 0;
    bool drawn = false;
    float rect[4] = {0, 0, 0, 0};
};

}  // namespace bars

struct Bar {
    std::string name;
    std::string label;
    int position[2] = {16, 16};
    int size[2] = {200, 320};
    bool visible = true;
    bool iconified = false;
    int color[3] = {17, 109, 143};
    int alpha = 200;
    double refresh = 0.2;
    std::vector<std::unique_ptr<bars::BarEntry>> entries;
    std::vector<bars::BarGroup> groups;
    uint64_t nextOrder = 1;
    bool drawn = false;
};

namespace bars {

struct BarEnumType {
    std::string name;
    std::vector<BarEnumLabel> labels;
};

// The layer's registry of bars and enum types.
struct BarRegistry {
    std::vector<std::unique_ptr<Bar>> bars;
    std::vector<BarEnumType> enums;
    int windowSize[2] = {kLayoutWidth, kLayoutHeight};
    std::string lastDefinition;
};

BarRegistry& Registry();
bool IsLiveBar(const Bar* bar);
BarEntry* FindEntry(const Bar* bar, const std::string& name);
BarGroup* FindGroup(const Bar* bar, const std::string& name);
const BarEnumType* FindEnumType(int type);
// Prints one console line about rejected bar input.
void Report(const std::string& what);

// Drawing and input (BarDrawing.cpp).
bool StartDrawing();
void StopDrawing();
bool FeedEvent(const SDL_Event& event);
void DrawFrame();

}  // namespace bars
