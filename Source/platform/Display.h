#pragma once

// The size of the primary screen (display 0). Falls back to 1170 x 760 when no
// display answers, so a headless start still gets a usable size.
struct ScreenSize {
    int width;
    int height;
};
ScreenSize PrimaryScreenSize();
