#include "platform/Fatal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

FatalHandler& Handler() {
    static FatalHandler handler;
    return handler;
}

}  // namespace

void SetFatalHandler(FatalHandler handler) { Handler() = std::move(handler); }

void ShowMessageBox(const char* message, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, message);
    std::fflush(stderr);
    // Only try the box when a video driver is up; without one SDL would fail
    // anyway, and a headless run must never wait on a box.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetCurrentVideoDriver() != nullptr &&
        SDL_strcmp(SDL_GetCurrentVideoDriver(), "dummy") != 0 && SDL_getenv("ZEPALUNE_NO_MESSAGE_BOX") == nullptr) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, message, nullptr);
    }
}

void FatalError(const char* message, const char* caption) {
    if (Handler()) {
        Handler()(message, caption);
    } else {
        ShowMessageBox(message, caption);
    }
    std::fflush(stdout);
    std::exit(1);
}
