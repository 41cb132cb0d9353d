#pragma once

#include <string>

// How the asset registers split a listed file name: the extension is the
// text after the first '.', the key the text before it ("a.b.png" has the key
// "a" and the extension "b.png"). A name without a '.' has an empty extension.
inline std::string AssetExtension(const std::string& fileName) {
    const std::size_t dot = fileName.find('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

inline std::string AssetKey(const std::string& fileName) { return fileName.substr(0, fileName.find('.')); }
