#include "engine/TweakBar.h"
#include <cstdio>

#include <string>

#include "platform/BarLayer.h"

void TweakBar::Record(const char* name, int type, void* address, const char* mode) {
    if (mode == nullptr || mode[0] != 'w') return;
    m_variables.emplace(name, Variable{type, address});
    m_variableNames.push_back(name);
}

void TweakBar::AddInt(const char* name, int* value, const char* mode) { Record(name, kInt32, value, mode); }
void TweakBar::AddFloat(const char* name, float* value, const char* mode) { Record(name, kFloat, value, mode); }
void TweakBar::AddDouble(const char* name, double* value, const char* mode) { Record(name, kDouble, value, mode); }
void TweakBar::AddBool(const char* name, bool* value, const char* mode) { Record(name, kBool, value, mode); }

void TweakBar::SetPosition(int x, int y) {
    std::string text = std::string(bars::GetBarName(m_bar)) + " position='" + std::to_string(x) + " " +
                       std::to_string(y) + "' ";
    bars::Define(text.c_str());
}

void TweakBar::SetVisible(bool on) {
    m_visible = on;
    std::string text = std::string(bars::GetBarName(m_bar)) + (on ? " visible=true" : " visible=false");
    bars::Define(text.c_str());
}

void TweakBar::SetGroup(const std::string& variable, const std::string& group) {
    bars::Define((std::string(bars::GetBarName(m_bar)) + "/" + variable + "  group=" + group).c_str());
}

void TweakBar::NestGroup(const std::string& group, const std::string& parent) {
    bars::Define((std::string(bars::GetBarName(m_bar)) + "/" + group + "  group=" + parent).c_str());
}

void TweakBar::SetStep(const std::string& variable, float step) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", step);
    bars::Define((std::string(bars::GetBarName(m_bar)) + "/" + variable + "  step=" + buffer).c_str());
}
