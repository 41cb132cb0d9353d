#pragma once

#include <functional>
#include <string>

class System;
struct Texture;

// How the asset registers split a listed file name: the extension is the
// text after the first '.' ("a.b.png" has the extension "b.png"; its key, the
// text before the dot, is FileKey's). A name without a '.' has an empty
// extension.
inline std::string AssetExtension(const std::string& fileName) {
    const std::size_t dot = fileName.find('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

// Every ".png" file of a folder, in listing order, loaded as a texture through
// the renderer; the visitor gets the file name, its path and the texture.
// Files the renderer gives no texture for are passed over.
void ForEachPngTexture(const System& system, const std::string& folder,
                       const std::function<void(const std::string& name, const std::string& path, Texture*)>& visit);
