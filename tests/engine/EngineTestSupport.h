#pragma once

#include <stdexcept>
#include <string>

#include "platform/Fatal.h"

// A fatal error inside a test unwinds as an exception instead of ending the
// process, so the test reports it.
struct FatalErrorThrown : std::runtime_error {
    FatalErrorThrown(const std::string& what, const std::string& boxCaption)
        : std::runtime_error(boxCaption + ": " + what), caption(boxCaption) {}
    std::string caption;
};

class ScopedFatalHandler {
public:
    ScopedFatalHandler() {
        SetFatalHandler([](const char* message, const char* caption) { throw FatalErrorThrown(message, caption); });
    }
    ~ScopedFatalHandler() { SetFatalHandler({}); }
};
