#include "rendering/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

std::string Texture::NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // The extension with its dot is taken as four characters, whatever it is.
    return file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
}

bool Texture::Load(const std::string& path, Texture& texture) {
    texture.m_texture = 0;
    texture.m_width = 0;
    texture.m_height = 0;
    texture.m_path.clear();
    texture.m_name.clear();

    SDL_Surface* loaded = IMG_Load(path.c_str());
    texture.m_path = path;
    texture.m_name = NameOf(path);
    if (loaded == nullptr) return false;

    // One layout for every image: bytes R, G, B, A in memory.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (surface == nullptr) return false;

    const int width = surface->w;
    const int height = surface->h;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height));
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const auto* source = static_cast<const unsigned char*>(surface->pixels);
    for (int row = 0; row < height; ++row) {
        // OpenGL's first row is the bottom one.
        std::memcpy(&pixels[rowBytes * static_cast<std::size_t>(height - 1 - row)],
                    source + static_cast<std::size_t>(row) * surface->pitch, rowBytes);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);

    // A texture loaded on first use in the middle of a pass must not take the
    // place of what the active unit holds.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &texture.m_texture);
    glBindTexture(GL_TEXTURE_2D, texture.m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // No mipmaps: the minification filter is linear, so they would never be
    // sampled, and building them is most of a start on a software renderer.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));

    texture.m_width = width;
    texture.m_height = height;
    return true;
}

void Texture::Release() {
    if (m_texture != 0) glDeleteTextures(1, &m_texture);
    m_texture = 0;
}
