/*
 * Checks that the three entry points of the file guard give matching answers for one path. The
 * test fills a scratch folder with plain files, a folder, a pipe and symbolic links, then runs a
 * table of paths through CheckPath, Read and Open under the same cap of 1000 bytes. A row passes
 * when Read and Open succeed exactly where CheckPath answers kRegular, and when a refusal names
 * the expected cause.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/RegularFile.h"
#include "platform/SoundTestFiles.h"

namespace {

namespace fs = std::filesystem;

// Every kind of path a reader can meet in place of a file, and what the check
// and a read answer for it. A pipe with no writer must answer at once.
TEST(RegularFile, OnlyRegularFilesWithinTheCapAreRead) {
    ScratchFolder folder;
    WriteBytes(folder.File("level.xml"), "<Level />");
    WriteBytes(folder.File("big.mesh"), std::string(2000, 'x'));
    fs::create_directories(folder.File("folder.png"));
    ASSERT_EQ(::mkfifo(folder.File("pipe.wav").c_str(), 0644), 0);
    // The target is relative, so it resolves from the folder that holds the link and not from the
    // working folder.
    fs::create_symlink("level.xml", folder.File("link.xml"));
    // A link may be made before its target exists, which lets these two point at each other and
    // never end.
    fs::create_symlink("loop-b", folder.File("loop-a"));
    fs::create_symlink("loop-a", folder.File("loop-b"));
    std::string previous = "level.xml";
    // The bound is inclusive, so the last name lies one link past the limit. With a limit of 2 the
    // loop would make chain2, chain1 and chain0, three links before level.xml. Afterwards previous
    // holds that last name for the table.
    for (int i = 0; i <= regular_file::kMaxLinks; ++i) {
        const std::string name = "chain" + std::to_string(i);
        fs::create_symlink(previous, folder.File(name));
        previous = name;
    }
    fs::create_symlink("folder.png", folder.File("folder-link.png"));

    using regular_file::Check;
    struct Row {
        std::string path;
        Check check;
        const char* reason;
    };
    const Row rows[] = {
        {folder.File("level.xml"), Check::kRegular, ""},
        {folder.File("link.xml"), Check::kRegular, ""},
        {folder.File("missing.xml"), Check::kMissing, "is missing"},
        {folder.File("folder.png"), Check::kRefused, "is a folder"},
        {folder.File("folder-link.png"), Check::kRefused, "is a folder"},
        {folder.File("pipe.wav"), Check::kRefused, "is not a regular file"},
        {"/dev/zero", Check::kRefused, "is not a regular file"},
        {folder.File("big.mesh"), Check::kRefused, "is larger than 1000 bytes"},
        {folder.File("loop-a"), Check::kRefused, "links in a row"},
        {folder.File(previous), Check::kRefused, "links in a row"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        std::string reason;
        EXPECT_EQ(regular_file::CheckPath(row.path, 1000, reason), row.check);
        // An empty expected reason is found in any string, so this line tests nothing for the
        // regular rows.
        EXPECT_NE(reason.find(row.reason), std::string::npos) << reason;
        std::vector<uint8_t> bytes;
        std::string readReason;
        EXPECT_EQ(regular_file::Read(row.path, 1000, bytes, readReason), row.check == Check::kRegular);
        if (row.check == Check::kRegular) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "<Level />");
        } else {
            EXPECT_TRUE(bytes.empty());
            EXPECT_NE(readReason.find(row.reason), std::string::npos) << readReason;
        }
        std::string openReason;
        std::FILE* file = regular_file::Open(row.path, 1000, openReason);
        EXPECT_EQ(file != nullptr, row.check == Check::kRegular) << openReason;
        if (file != nullptr) std::fclose(file);
    }
}

}  // namespace
