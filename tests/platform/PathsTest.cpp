/*
 * Tests the file helpers: path cleaning and checking, folder listing, and file writes that replace
 * the whole file or nothing. The path tests work on strings alone, while the others build a folder
 * under the system's temporary directory and remove it at the end. Such a test also clears the
 * folder first, so leftovers of an interrupted run cannot change its result. Messages on standard
 * output are captured where a test checks them or expects them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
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
    // Both kinds of slash become "/", and runs of them shrink to one. An empty path stays empty.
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
    // Either slash is refused, and so are the names "." and "..". Dots as part of a longer name
    // are fine, as in "..x".
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "..\\..\\etc"}) {
        EXPECT_FALSE(IsSafeFileName(bad)) << bad;
    }
    for (const char* good : {"Level1", "my level", "a.b", "..x"}) EXPECT_TRUE(IsSafeFileName(good)) << good;
}

TEST(Paths, AssetPathsFromDataFilesStayInsideTheAssetsTree) {
    for (const char* good : {"Assets/UI/Digit0.png", "Assets\\UI\\panel.png", "Assets/a..b/c.png"}) {
        EXPECT_TRUE(IsAssetPath(good)) << good;
    }
    const std::string longName = "Assets/UI/" + std::string(5000, 'a') + ".png";
    // A path must start with the assets folder, name something inside it and have no "." or ".."
    // step. The explicit length keeps the zero byte inside the string, which a plain literal would
    // end at.
    for (const std::string& bad : {std::string("/etc/passwd"), std::string("Assets/../../etc/hosts"),
                                   std::string("Assets/UI/../../x.png"), std::string("Assets/./x.png"),
                                   std::string("UI/Digit0.png"), std::string("Assets/"), std::string(""),
                                   std::string("C:\\Windows\\x.png"), std::string("Assets/x\0.png", 14), longName}) {
        EXPECT_FALSE(IsAssetPath(bad)) << bad.substr(0, 40);
    }
    testing::internal::CaptureStdout();
    EXPECT_FALSE(CheckAssetPath(longName, "texture"));
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_NE(line.find("Refused texture path \"Assets/UI/aaa"), std::string::npos) << line;
    // The prefix "Assets/UI/" has 10 characters, followed by 5000 letters and the 4 of ".png",
    // which makes 5014.
    EXPECT_NE(line.find("(5014 characters)"), std::string::npos) << line;
    EXPECT_LT(line.size(), 400u) << "a hostile name is not printed whole";
}

TEST(FolderScan, ListsSortedAndSkipsTheUsualEntries) {
    const auto dir = std::filesystem::temp_directory_path() / "zepalune_scan_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / ".svn");
    std::filesystem::create_directories(dir / "Sub");
    for (const char* name : {"b.one.png", "a.png", "Dirmaker.exe", "C.xml"}) std::ofstream(dir / name) << "x";
    std::vector<std::string> names;
    for (const FolderEntry& e : ScanFolder(dir.string())) names.push_back(e.name);
    // The order goes by character code, so capitals come before small letters. The ".svn" folder
    // and "Dirmaker.exe" are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"C.xml", "Sub", "a.png", "b.one.png"}));
    // The key ends at the first dot, not the last, so "b.one.png" gives "b".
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
    // The parent folder does not exist, and the write reports failure instead of creating it.
    EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "x.xml").string(), "lost"));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
    std::filesystem::remove_all(dir);
}

// A link back up or out of the tree is not listed, so no walk over a tree
// loops or leaves it; a link to a file inside the folder is a file.
TEST(FolderScan, LinksToFoldersAndOutOfTheFolderAreLeftOut) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs at the same time out of each other's folders.
    const auto dir = fs::temp_directory_path() / ("zepalune_scan_links_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Sub");
    std::ofstream(dir / "a.png") << "x";
    // This file really exists next to the scanned folder, so "out.png" is a working link and is
    // dropped only for where it leads.
    std::ofstream(dir.parent_path() / ("zepalune_outside_" + std::to_string(::getpid()) + ".png")) << "x";
    fs::create_directory_symlink("..", dir / "Up");
    fs::create_directory_symlink("Sub", dir / "SubLink");
    fs::create_symlink("a.png", dir / "b.png");
    fs::create_symlink("../zepalune_outside_" + std::to_string(::getpid()) + ".png", dir / "out.png");
    fs::create_symlink("/etc/passwd", dir / "passwd.png");
    fs::create_symlink("nothing.png", dir / "broken.png");
    std::vector<std::string> names;
    for (const FolderEntry& e : ScanFolder(dir.string())) {
        names.push_back(e.name + (e.isFolder ? "/" : ""));
    }
    // Only the link to a file in the same folder survives. The two folder links, the two that lead
    // outside and the broken one are gone.
    EXPECT_EQ(names, (std::vector<std::string>{"Sub/", "a.png", "b.png"}));
    fs::remove(dir.parent_path() / ("zepalune_outside_" + std::to_string(::getpid()) + ".png"));
    fs::remove_all(dir);
}

// A write cut short leaves its temporary file; the next write of the same
// file, or the next start, removes it once it is stale, and never touches
// files of other names or a temporary that a write may still be filling.
TEST(AtomicFile, StaleTemporariesAreRemovedAndNothingElse) {
    namespace fs = std::filesystem;
    const auto dir = fs::temp_directory_path() / ("zepalune_stale_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Levels");
    // The time is set back after the stream has closed, since writing would make the file fresh
    // again. Five minutes is old enough to count as stale.
    const auto make = [&](const std::string& name, bool old) {
        std::ofstream(dir / name) << "partial";
        if (old) fs::last_write_time(dir / name, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    };
    make("Save.xml.tmpAb12Cd", true);
    make("Save.xml.tmpZZZZZZ", false);
    make("Other.xml.tmpQw3rTy", true);
    make("Levels/One.xml.tmp9x8y7z", true);
    make("notes.tmp", true);
    make("Save.xml.tmpAb12C", true);
    make("Save.xml.tmp-b12Cd", true);

    // A temporary name is a file name followed by ".tmp" and exactly six letters or digits. Five
    // characters, a dash among them or nothing in front of ".tmp" do not match.
    EXPECT_TRUE(IsAtomicTemporaryName("Save.xml.tmpAb12Cd"));
    for (const char* name : {"notes.tmp", "Save.xml.tmpAb12C", "Save.xml.tmp-b12Cd", ".tmpAb12Cd", "Save.xml"}) {
        EXPECT_FALSE(IsAtomicTemporaryName(name)) << name;
    }

    testing::internal::CaptureStdout();
    ASSERT_TRUE(WriteFileAtomically((dir / "Save.xml").string(), "whole"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Save.xml.tmpAb12Cd: a stale temporary file"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "Save.xml.tmpAb12Cd"));
    EXPECT_TRUE(fs::exists(dir / "Save.xml.tmpZZZZZZ")) << "a fresh temporary may belong to a write in progress";
    EXPECT_TRUE(fs::exists(dir / "Other.xml.tmpQw3rTy")) << "a write cleans up after its own file only";

    testing::internal::CaptureStdout();
    // The write above already removed the stale file of "Save.xml". That leaves "Other.xml" and
    // "Levels/One.xml", so the count of 2 also shows that subfolders are searched.
    EXPECT_EQ(RemoveStaleTemporaries(dir.string()), 2);
    testing::internal::GetCapturedStdout();
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) left.push_back(fs::relative(entry.path(), dir).string());
    }
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Save.xml", "Save.xml.tmp-b12Cd", "Save.xml.tmpAb12C",
                                              "Save.xml.tmpZZZZZZ", "notes.tmp"}));
    fs::remove_all(dir);
}
