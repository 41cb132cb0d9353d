/*
 * Replaces a file in one step by writing a temporary beside it and renaming that over the target,
 * and clears away temporaries an interrupted write left behind. The name pattern ties the two
 * halves together: IsAtomicTemporaryName has to recognise what WriteFileAtomically creates. The
 * sweep for one target and the sweep of a whole tree both delete through RemoveIfStale, which
 * checks type and age.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/Console.h"
#include "platform/Paths.h"

namespace {

constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::size_t kTemporaryLetters = 6;

// Removes the file when it is a regular file (never a link) last changed
// long enough ago that no write can still be busy with it.
bool RemoveIfStale(const std::string& path) {
    // With lstat a link reports itself rather than its target, and so fails the regular-file test.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // A file changed 29 seconds ago stays, one changed 30 seconds ago goes; a time in the future
    // gives a negative age and stays.
    if (std::time(nullptr) - info.st_mtime < kStaleTemporarySeconds) return false;
    if (::unlink(path.c_str()) != 0) return false;
    ConsoleLine(path.c_str(), "a stale temporary file, left by a write that was cut short; removed");
    return true;
}

// Removes the stale temporaries of one target, found in its folder.
void RemoveStaleTemporariesOf(const std::string& target) {
    namespace fs = std::filesystem;
    const fs::path file(target);
    const std::string prefix = file.filename().string() + std::string(kTemporaryMark);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // For "save.dat" the prefix is "save.dat.tmp", 12 characters, so only names of exactly 18
        // are considered.
        if (name.size() == prefix.size() + kTemporaryLetters && name.compare(0, prefix.size(), prefix) == 0 &&
            IsAtomicTemporaryName(name)) {
            RemoveIfStale(it->path().string());
        }
    }
}

}  // namespace

bool IsAtomicTemporaryName(std::string_view name) {
    // At least one character must stand before the mark: ".tmpabc123" is refused, "a.tmpabc123"
    // passes.
    if (name.size() <= kTemporaryMark.size() + kTemporaryLetters) return false;
    const std::size_t mark = name.size() - kTemporaryLetters - kTemporaryMark.size();
    if (name.substr(mark, kTemporaryMark.size()) != kTemporaryMark) return false;
    for (char c : name.substr(name.size() - kTemporaryLetters)) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter) return false;
    }
    return true;
}

int RemoveStaleTemporaries(const std::string& folder) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code error;
    // The iterator does not follow links to folders, so the walk ends.
    fs::recursive_directory_iterator it(NormalizePath(folder), fs::directory_options::skip_permission_denied, error);
    for (fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        if (IsAtomicTemporaryName(it->path().filename().string()) && RemoveIfStale(it->path().string())) ++removed;
    }
    return removed;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
    const std::string target = NormalizePath(path);
    RemoveStaleTemporariesOf(target);
    // Staying in the target's folder keeps the rename within one file system, where it can replace
    // the file in one step.
    std::string temp = target + ".tmpXXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        ConsoleLine("AtomicFile", "Could not write %s: %s", target.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = true;
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (ok && left > 0) {
        // A write may take fewer bytes than asked, so the loop advances by what was taken.
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            ok = false;
        } else {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    // Synced before the rename, so the target's name does not come to point at contents that have
    // not reached the disk.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Kept now because close and the calls after it may overwrite errno before the message is
    // printed.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    // Files the program writes are readable like any file a user would save.
    if (ok) ::chmod(temp.c_str(), 0644);
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ConsoleLine("AtomicFile", "Could not write %s: %s", target.c_str(), std::strerror(savedErrno));
        ::unlink(temp.c_str());
    }
    return ok;
}
