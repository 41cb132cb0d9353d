#include "platform/Paths.h"

#include <cstdio>

std::string NormalizePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\') c = '/';
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out = NormalizePath(folder);
    std::string tail = NormalizePath(name);
    if (!out.empty() && out.back() != '/' && !tail.empty() && tail.front() != '/') out.push_back('/');
    if (!out.empty() && out.back() == '/' && !tail.empty() && tail.front() == '/') tail.erase(0, 1);
    return out + tail;
}

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

bool CheckSafeFileName(std::string_view name, const char* what) {
    if (IsSafeFileName(name)) return true;
    std::printf("Refused %s name \"%.*s\": a name may not be empty, be \".\" or \"..\", or hold a path separator\n",
                what, static_cast<int>(name.size()), name.data());
    return false;
}
