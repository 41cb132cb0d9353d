#include "platform/FolderScan.h"

#include <algorithm>
#include <filesystem>

#include "platform/Paths.h"

std::vector<FolderEntry> ScanFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(NormalizePath(folder), error);
    if (error) return entries;
    fs::path root;
    for (const auto& entry : it) {
        std::string name = entry.path().filename().string();
        if (name == "." || name == ".." || name == ".svn" || name == "Dirmaker.exe") continue;
        std::error_code typeError;
        if (entry.is_symlink(typeError)) {
            // A link is listed only as a file inside the scanned folder: a link
            // to a folder could lead back up and make a walk endless, and one
            // that leads out would open files outside the game's trees.
            if (root.empty()) root = fs::canonical(NormalizePath(folder), typeError);
            const fs::path target = fs::canonical(entry.path(), typeError);
            if (typeError || !fs::is_regular_file(target, typeError)) continue;
            if (std::mismatch(root.begin(), root.end(), target.begin(), target.end()).first != root.end()) continue;
            entries.push_back(FolderEntry{name, false});
            continue;
        }
        entries.push_back(FolderEntry{name, entry.is_directory(typeError)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

std::string FileKey(const std::string& fileName) { return fileName.substr(0, fileName.find('.')); }
