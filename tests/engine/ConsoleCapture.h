/*
 * Installs a console sink for the lifetime of one object and keeps what it receives, for tests
 * that check printed output.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Console.h"

// Collects the console lines printed while it lives.
class ScopedConsoleCapture {
public:
    ScopedConsoleCapture() {
        SetConsoleSink([this](const std::string& line) { m_lines.push_back(line); });
    }
    ~ScopedConsoleCapture() { SetConsoleSink({}); }
    // The sink holds this object's address, and a copy's destructor would remove the sink while
    // the original still needs it.
    ScopedConsoleCapture(const ScopedConsoleCapture&) = delete;
    ScopedConsoleCapture& operator=(const ScopedConsoleCapture&) = delete;

    const std::vector<std::string>& Lines() const { return m_lines; }
    std::string Text() const {
        std::string text;
        for (const std::string& line : m_lines) text += line + "\n";
        return text;
    }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }

private:
    std::vector<std::string> m_lines;
};
