/*
 * Formats a printf-style message into a buffer measured for it and hands the line to the installed
 * sink, or to stdout when there is none.
 */
#include "engine/Console.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

ConsoleSink& Sink() {
    static ConsoleSink sink;
    return sink;
}

void Emit(const std::string& line) {
    if (Sink()) {
        Sink()(line);
        return;
    }
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

void ConsoleLine(const char* where, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    // This pass only measures. It uses up its va_list, so it runs on the copy and leaves the
    // original for the second pass.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> what(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
    if (length > 0) std::vsnprintf(what.data(), what.size(), format, arguments);
    va_end(arguments);
    Emit(std::string(where) + ": " + what.data());
}

void ConsoleText(const char* text) { Emit(text); }

void SetConsoleSink(ConsoleSink sink) { Sink() = std::move(sink); }
