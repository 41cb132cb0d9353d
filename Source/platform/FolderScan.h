#pragma once

#include <string>
#include <vector>

// The entries of a folder, sorted by name (byte order), so that "the first
// entry wins" rules give the same answer on every machine. Skips ".", "..",
// ".svn" and "Dirmaker.exe". A missing folder lists nothing. A symbolic
// link is listed (as a file) only when it leads to a regular file inside the
// folder; links to folders and links that lead out are left out, so no walk
// over the tree can loop or leave it.
struct FolderEntry {
    std::string name;
    bool isFolder;
};
std::vector<FolderEntry> ScanFolder(const std::string& folder);

// The key of a file: its name up to the first '.'.
std::string FileKey(const std::string& fileName);
