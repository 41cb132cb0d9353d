#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <string>
#include <string_view>

// One image file uploaded as an OpenGL 2D texture. The texture cache of
// Graphics keeps one per path and never reloads it.
//
// Every image is converted to 8-bit RGBA before the upload, whatever its
// layout on disk (paletted, grey, with or without alpha, 24 or 32 bits), and
// its rows are uploaded bottom row first, so that texture coordinate (0, 0) is
// the image's lower left corner and a picture's top row shows at the top.
struct Texture {
    GLuint m_texture = 0;
    int m_width = 0;
    int m_height = 0;
    std::string m_path;
    // The file name without its folder and without its last four characters.
    std::string m_name;

    // Fills the record from the file. False when the image cannot be read;
    // nothing is uploaded then.
    // A file that is not a regular file, is past the image cap, is a PNG whose
    // header claims more than kMaxSide pixels a side, or is wider or taller
    // than the driver allows, is refused before it is decoded; the reason
    // says why when one is asked for.
    static bool Load(const std::string& path, Texture& texture, std::string* reason = nullptr);
    static constexpr uint32_t kMaxSide = 16384;
    // The name a path gives: "Assets/Menu/play.png" gives "play".
    static std::string NameOf(const std::string& path);
    // Whether this is the image at path, not the white stand-in that the
    // cache answers with, under its own path, for an image that did not load.
    bool IsImageAt(std::string_view path) const { return m_path == path; }
    void Release();
};
