#include "platform/BarLayer.h"

#include <map>
#include <memory>
#include <string>

struct Bar {
    std::string name;
    int size[2] = {200, 320};
    int position[2] = {16, 16};
};

namespace bars {
namespace {
std::map<std::string, std::unique_ptr<Bar>>& Bars() {
    static std::map<std::string, std::unique_ptr<Bar>> bars;
    return bars;
}
}  // namespace

bool Init() { return true; }
void Terminate() { Bars().clear(); }
Bar* NewBar(const char* name) {
    auto& slot = Bars()[name];
    if (!slot) {
        slot = std::make_unique<Bar>();
        slot->name = name;
    }
    return slot.get();
}
void DeleteBar(Bar* bar) {
    if (bar != nullptr) Bars().erase(bar->name);
}
const char* GetBarName(const Bar* bar) { return bar != nullptr ? bar->name.c_str() : ""; }
void WindowSize(int, int) {}
bool Define(const char*) { return true; }
bool GetParamInts(const Bar* bar, const char*, const char* param, int* values, int count) {
    if (bar == nullptr || count < 2) return false;
    const int* source = std::string(param) == "size" ? bar->size : bar->position;
    values[0] = source[0];
    values[1] = source[1];
    return true;
}
bool HandleEvent(const SDL_Event&) { return false; }
void Draw() {}

}  // namespace bars
