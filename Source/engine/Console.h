#pragma once

#include <functional>
#include <string>

// Every line the program prints about a fault it survives goes through
// ConsoleLine: "<where>: <what>", flushed at once, so a line is never lost
// when the program ends right after. Tests install a sink instead of
// capturing stdout.
void ConsoleLine(const char* where, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A whole line as it stands, for texts whose wording is fixed.
void ConsoleText(const char* text);

// Receives each line without its newline; an empty sink restores stdout.
using ConsoleSink = std::function<void(const std::string& line)>;
void SetConsoleSink(ConsoleSink sink);
