#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Every file the program reads goes through here first: only a regular file
// (after following at most kMaxLinks symbolic links) of at most the cap its
// kind allows is opened. A folder asks a reader for an absurd length, a named
// pipe blocks the first read for ever and a device never ends; all of them
// are refused with a reason instead.
namespace regular_file {

constexpr int kMaxLinks = 8;

// Caps by kind, far above what the shipped files need and far below what
// would exhaust memory.
constexpr std::uintmax_t kXmlCap = std::uintmax_t{64} << 20;
constexpr std::uintmax_t kMeshCap = std::uintmax_t{256} << 20;
constexpr std::uintmax_t kAnimationCap = std::uintmax_t{64} << 20;
constexpr std::uintmax_t kImageCap = std::uintmax_t{64} << 20;
constexpr std::uintmax_t kSoundCap = std::uintmax_t{256} << 20;
constexpr std::uintmax_t kShaderCap = std::uintmax_t{1} << 20;

enum class Check { kRegular, kMissing, kRefused };

// Whether the path names a regular file of at most maxBytes. For kRefused the
// reason says why ("is a folder", "is not a regular file", "is larger than
// ... bytes", "has too many links"); kMissing is a path that names nothing.
Check CheckPath(const std::string& path, std::uintmax_t maxBytes, std::string& reason);

// Opens the file for reading without ever blocking on a pipe, and checks the
// opened file itself, so a swap between check and open changes nothing.
// Answers null with the reason on failure (missing files say "is missing").
std::FILE* Open(const std::string& path, std::uintmax_t maxBytes, std::string& reason);
// Opens as Open does and answers the descriptor (the caller closes it), -1
// with the reason on failure.
int OpenDescriptor(const std::string& path, std::uintmax_t maxBytes, std::string& reason);

// Reads the whole file; false with the reason on failure.
bool Read(const std::string& path, std::uintmax_t maxBytes, std::vector<uint8_t>& bytes, std::string& reason);

}  // namespace regular_file
