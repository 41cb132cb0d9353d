/*
 * Brings path spellings into one form and decides which names and paths are acceptable. JoinPath
 * and IsAssetPath work on NormalizePath's result, so they only need to look for '/'. The Check
 * functions give the same answer as their Is partners and add a console line on refusal.
 */
#include "platform/Paths.h"

#include "engine/Console.h"

#include "engine/Console.h"

std::string NormalizePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\') c = '/';
        // Comparing with the last character written, after a backslash has been turned, folds
        // mixed runs too: "a\/b" gives "a/b".
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out = NormalizePath(folder);
    std::string tail = NormalizePath(name);
    // An empty folder gets no '/', which would turn a relative name into an absolute path.
    if (!out.empty() && out.back() != '/' && !tail.empty() && tail.front() != '/') out.push_back('/');
    if (!out.empty() && out.back() == '/' && !tail.empty() && tail.front() == '/') tail.erase(0, 1);
    return out + tail;
}

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // The backslash is refused on every platform, because NormalizePath would turn it into a
        // separator.
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

bool CheckSafeFileName(std::string_view name, const char* what) {
    if (IsSafeFileName(name)) return true;
    // A string_view need not end in a NUL, so its length goes along with the pointer.
    ConsoleLine("Paths",
                "Refused %s name \"%.*s\": a name may not be empty, be \".\" or \"..\", or hold a path separator", what,
                static_cast<int>(name.size()), name.data());
    return false;
}

bool IsAssetPath(std::string_view path) {
    if (path.size() > kMaxAssetPathLength || path.find('\0') != std::string_view::npos) return false;
    const std::string normal = NormalizePath(path);
    constexpr std::string_view kRoot = "Assets/";
    if (normal.size() <= kRoot.size() || normal.compare(0, kRoot.size(), kRoot) != 0) return false;
    std::size_t start = 0;
    // The <= lets a trailing '/' yield one last empty part, so "Assets/Foo/" is refused.
    while (start <= normal.size()) {
        std::size_t end = normal.find('/', start);
        if (end == std::string::npos) end = normal.size();
        const std::string_view part(normal.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool CheckAssetPath(std::string_view path, const char* what) {
    if (IsAssetPath(path)) return true;
    // A hostile name can be thousands of characters long: the line shows its start.
    constexpr int kShown = 80;
    const bool cut = path.size() > static_cast<std::size_t>(kShown);
    ConsoleLine("Paths",
                "Refused %s path \"%.*s%s\" (%zu characters): an asset path starts with \"Assets/\", "
                "stays inside it and is at most %zu characters long",
                what, cut ? kShown : static_cast<int>(path.size()), path.data(), cut ? "..." : "", path.size(),
                kMaxAssetPathLength);
    return false;
}
