#pragma once

#include <functional>

// The one way the program ends on a fatal error: the message and caption go to
// stderr, a message box shows them when a display is there, and the process
// exits with code 1. Tests install a handler instead (which may throw), so no
// box ever blocks a headless run.
[[noreturn]] void FatalError(const char* message, const char* caption);

using FatalHandler = std::function<void(const char* message, const char* caption)>;

// Replaces the fatal path; an empty handler restores the default. When the
// handler returns, the process still ends with exit code 1.
void SetFatalHandler(FatalHandler handler);

// Shows a message box (or prints it when there is no display) and returns.
void ShowMessageBox(const char* message, const char* caption);
