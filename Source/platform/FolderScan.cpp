#include "platform/FolderScan.h"

#include <algorithm>
#include <filesystem>

#include "platform/Paths.h"

std::vector<FolderEntry> ScanFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(NormalizePath(folder), error);
    if (error) return entries;
    for (const auto& entry : it) {
        std::string name = entry.path().filename().string();
        if (name == "." || name == ".." || name == ".svn" || name == "Dirmaker.exe") continue;
        std::error_code typeError;
        entries.push_back(FolderEntry{name, entry.is_directory(typeError)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

std::string FileKey(const std::string& fileName) { return fileName.substr(0, fileName.find('.')); }
