#pragma once

#include <SDL.h>

// The tuning and editor panels: bars of variables, buttons and separators
// defined by option texts, fed with the window's input and drawn in the
// frame's "anttweakbar" phase.
struct Bar;

namespace bars {

bool Init();
void Terminate();
Bar* NewBar(const char* name);
void DeleteBar(Bar* bar);
const char* GetBarName(const Bar* bar);
void WindowSize(int width, int height);
// Applies an option text ("Engine position='10 700' "); false when it is malformed.
bool Define(const char* definition);
// Reads an int parameter of a bar ("size", "position"); false when unknown.
bool GetParamInts(const Bar* bar, const char* variable, const char* param, int* values, int count);
// Offers an input event to the visible bars; true when a bar consumed it.
bool HandleEvent(const SDL_Event& event);
// Draws every visible bar.
void Draw();

}  // namespace bars
