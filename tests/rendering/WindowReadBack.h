#pragma once

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/GameEngine.h"
#include "rendering/Graphics.h"

// The current window's back buffer, top row first, as RGBA bytes.
inline std::vector<uint8_t> ReadBackBuffer(int width, int height) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * height), topDown(rowBytes * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    for (int row = 0; row < height; ++row) {
        std::memcpy(&topDown[rowBytes * row], &bottomUp[rowBytes * (height - 1 - row)], rowBytes);
    }
    return topDown;
}

// RGBA bytes, top row first, as a PNG: written beside the path and renamed,
// so that no reader sees half a picture.
inline bool WritePng(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height) {
    std::vector<uint8_t> copy = pixels;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return false;
    const std::string temporary = path + ".tmp";
    const bool saved = IMG_SavePNG(surface, temporary.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved && std::rename(temporary.c_str(), path.c_str()) == 0;
}

// A frame of the engine's window, top row first, four bytes a pixel.
struct WindowFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// The frame the engine's window shows, drawn once more into the back buffer
// and read back; no pixels for a window of no size.
inline WindowFrame DrawAndReadFrame(GameEngine& engine) {
    engine.GetGraphics().Update(0.016f);
    WindowFrame frame;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &frame.width, &frame.height);
    if (frame.width <= 0 || frame.height <= 0) return frame;
    frame.pixels = ReadBackBuffer(frame.width, frame.height);
    return frame;
}

// The frame the engine's window shows, kept as a picture for a person to
// look at.
inline bool SaveWindowFrame(GameEngine& engine, const std::string& path) {
    const WindowFrame frame = DrawAndReadFrame(engine);
    if (frame.pixels.empty()) return false;
    return WritePng(path, frame.pixels, frame.width, frame.height);
}
