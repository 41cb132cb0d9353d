#include "rendering/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/RegularFile.h"

std::string Texture::NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // The extension with its dot is taken as four characters, whatever it is.
    return file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
}

bool Texture::Load(const std::string& path, Texture& texture, std::string* reason) {
    texture.m_texture = 0;
    texture.m_width = 0;
    texture.m_height = 0;
    texture.m_path.clear();
    texture.m_name.clear();

    texture.m_path = path;
    texture.m_name = NameOf(path);
    std::string ignored;
    std::string& why = reason != nullptr ? *reason : ignored;
    std::vector<uint8_t> bytes;
    if (!regular_file::Read(path, regular_file::kImageCap, bytes, why)) {
        why = "the file " + why;
        return false;
    }
    GLint driverSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &driverSide);
    const uint32_t maxSide = driverSide > 0 ? std::min(kMaxSide, static_cast<uint32_t>(driverSide)) : kMaxSide;
    // A PNG says its size in the header: one that claims more than can be
    // drawn is refused before the decoder allocates for it.
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), kSignature, 8) == 0 &&
        std::memcmp(&bytes[12], "IHDR", 4) == 0) {
        const auto bigEndian = [&](std::size_t at) {
            return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
                   uint32_t{bytes[at + 3]};
        };
        const uint32_t width = bigEndian(16);
        const uint32_t height = bigEndian(20);
        if (width == 0 || height == 0 || width > maxSide || height > maxSide) {
            why = "the image claims " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels, past the limit of " + std::to_string(maxSide);
            return false;
        }
    }
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = memory != nullptr ? IMG_Load_RW(memory, 1) : nullptr;
    if (loaded == nullptr) {
        why = std::string("the image cannot be decoded (") + IMG_GetError() + ")";
        return false;
    }
    if (loaded->w <= 0 || loaded->h <= 0 || static_cast<uint32_t>(loaded->w) > maxSide ||
        static_cast<uint32_t>(loaded->h) > maxSide) {
        why = "the image is " + std::to_string(loaded->w) + " x " + std::to_string(loaded->h) +
              " pixels, past the limit of " + std::to_string(maxSide);
        SDL_FreeSurface(loaded);
        return false;
    }

    // One layout for every image: bytes R, G, B, A in memory.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (surface == nullptr) {
        why = "the image cannot be converted";
        return false;
    }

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
