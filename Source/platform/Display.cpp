/*
 * Asks SDL for display 0's desktop mode and accepts only a successful answer with positive sizes.
 */
#include "platform/Display.h"

#include <SDL.h>

ScreenSize PrimaryScreenSize() {
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        return ScreenSize{mode.w, mode.h};
    }
    return ScreenSize{1170, 760};
}
