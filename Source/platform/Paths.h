#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Stored and built paths may use a backslash as folder separator ("Data\Frog.xml");
// this turns every separator into '/' and folds repeated ones, so both spellings
// name the same file.
std::string NormalizePath(std::string_view path);

// Joins a folder and a name with one '/', normalising both.
std::string JoinPath(std::string_view folder, std::string_view name);

// True when a name from a data file or the editor may become part of a path:
// not empty, no separator of either kind, not "." or "..", no NUL.
bool IsSafeFileName(std::string_view name);

// Like IsSafeFileName, but prints a console line naming the use when it is not.
bool CheckSafeFileName(std::string_view name, const char* what);

// The longest path a data file may name for an asset.
constexpr std::size_t kMaxAssetPathLength = 260;

// True when a path from a data file names a file inside the Assets tree: it
// starts with "Assets/" (either separator), has no empty, "." or ".." part,
// no NUL, and is at most kMaxAssetPathLength characters long. An absolute
// path or one that climbs out is never opened.
bool IsAssetPath(std::string_view path);

// Like IsAssetPath, but prints a console line naming the use when it is not.
bool CheckAssetPath(std::string_view path, const char* what);
