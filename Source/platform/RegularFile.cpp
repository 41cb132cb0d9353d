#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/Paths.h"

namespace regular_file {

namespace {

std::string TooLarge(std::uintmax_t maxBytes) { return "is larger than " + std::to_string(maxBytes) + " bytes"; }

// The reason for a file whose type or size is wrong, or empty when it is fine.
std::string Judge(const struct stat& info, std::uintmax_t maxBytes) {
    if (S_ISDIR(info.st_mode)) return "is a folder";
    if (!S_ISREG(info.st_mode)) return "is not a regular file";
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return TooLarge(maxBytes);
    return {};
}

// Follows at most kMaxLinks links by hand, so a loop of links ends with a
// reason instead of the kernel's ELOOP on some later open.
Check Resolve(const std::string& path, std::string& resolved, std::string& reason) {
    namespace fs = std::filesystem;
    fs::path current = NormalizePath(path);
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            reason = "is missing";
            return Check::kMissing;
        }
        if (!S_ISLNK(info.st_mode)) {
            resolved = current.string();
            return Check::kRegular;
        }
        std::error_code error;
        fs::path target = fs::read_symlink(current, error);
        if (error) {
            reason = "is a link that cannot be read";
            return Check::kRefused;
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    reason = "has more than " + std::to_string(kMaxLinks) + " links in a row";
    return Check::kRefused;
}

}  // namespace

Check CheckPath(const std::string& path, std::uintmax_t maxBytes, std::string& reason) {
    std::string resolved;
    const Check found = Resolve(path, resolved, reason);
    if (found != Check::kRegular) return found;
    struct stat info {};
    if (::stat(resolved.c_str(), &info) != 0) {
        reason = "is missing";
        return Check::kMissing;
    }
    reason = Judge(info, maxBytes);
    return reason.empty() ? Check::kRegular : Check::kRefused;
}

int OpenDescriptor(const std::string& path, std::uintmax_t maxBytes, std::string& reason) {
    std::string resolved;
    if (Resolve(path, resolved, reason) != Check::kRegular) return -1;
    // Non-blocking, so that opening a pipe with no writer returns at once;
    // the flag is cleared again for the plain reads of a regular file.
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = errno == ENOENT ? "is missing" : std::string("cannot be opened (") + std::strerror(errno) + ")";
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason = std::string("cannot be measured (") + std::strerror(errno) + ")";
        ::close(fd);
        return -1;
    }
    reason = Judge(info, maxBytes);
    if (!reason.empty()) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::FILE* Open(const std::string& path, std::uintmax_t maxBytes, std::string& reason) {
    const int fd = OpenDescriptor(path, maxBytes, reason);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        reason = std::string("cannot be opened (") + std::strerror(errno) + ")";
        ::close(fd);
    }
    return file;
}

bool Read(const std::string& path, std::uintmax_t maxBytes, std::vector<uint8_t>& bytes, std::string& reason) {
    bytes.clear();
    const int fd = OpenDescriptor(path, maxBytes, reason);
    if (fd < 0) return false;
    struct stat info {};
    ::fstat(fd, &info);
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    // Read to the end rather than to the measured size: a file that grows
    // while it is read still stops at the cap.
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            reason = std::string("cannot be read (") + std::strerror(errno) + ")";
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (got == 0) break;
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            reason = TooLarge(maxBytes);
            ::close(fd);
            bytes.clear();
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return true;
}

}  // namespace regular_file
