#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/FolderScan.h"
#include "platform/Paths.h"

TEST(Paths, BackslashAndSlashNameTheSameFile) {
    struct Row {
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {"Data\\Frog.xml", "Data/Frog.xml"},
        {"Data/Frog.xml", "Data/Frog.xml"},
        {"Assets\\\\Levels//One.xml", "Assets/Levels/One.xml"},
        {"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(NormalizePath(row.in), row.out) << row.in;
    EXPECT_EQ(JoinPath("Data\\", "Frog.xml"), "Data/Frog.xml");
    EXPECT_EQ(JoinPath("Data", "/Frog.xml"), "Data/Frog.xml");
}

TEST(Paths, NamesFromFilesNeverLeaveTheirFolder) {
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "..\\..\\etc"}) {
        EXPECT_FALSE(IsSafeFileName(bad)) << bad;
    }
    for (const char* good : {"Level1", "my level", "a.b", "..x"}) EXPECT_TRUE(IsSafeFileName(good)) << good;
}

TEST(FolderScan, ListsSortedAndSkipsTheUsualEntries) {
    const auto dir = std::filesystem::temp_directory_path() / "zepalune_scan_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / ".svn");
    std::filesystem::create_directories(dir / "Sub");
    for (const char* name : {"b.one.png", "a.png", "Dirmaker.exe", "C.xml"}) std::ofstream(dir / name) << "x";
    std::vector<std::string> names;
    for (const FolderEntry& e : ScanFolder(dir.string())) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"C.xml", "Sub", "a.png", "b.one.png"}));
    EXPECT_EQ(FileKey("b.one.png"), "b");
    EXPECT_TRUE(ScanFolder((dir / "missing").string()).empty());
    std::filesystem::remove_all(dir);
}

TEST(AtomicFile, WritesWholeOrLeavesTheOldFile) {
    const auto dir = std::filesystem::temp_directory_path() / "zepalune_atomic_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "Save.xml").string();
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    std::stringstream read;
    read << std::ifstream(path).rdbuf();
    EXPECT_EQ(read.str(), "second");
    EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "x.xml").string(), "lost"));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
    std::filesystem::remove_all(dir);
}
