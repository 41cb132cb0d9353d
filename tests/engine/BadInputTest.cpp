/*
 * Runs the built game as a child process against damaged copies of its data and judges it by exit
 * code and console output. Cases() is a table of faults: the parameterised test makes a fresh
 * ScratchGame for a row, lets the row damage it, runs the game, looks for the expected line and
 * for sanitizer reports, and finally lets the row inspect the tree. The damage must come before
 * Run, and the inspection before the ScratchGame goes out of scope, since its destructor deletes
 * the folder. The game needs a display, so the tests are skipped without one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Bad data in the tree the game starts from, run through the real game
// program (the sanitizer-built one in the sanitizer build): each case copies
// the shipped trees into a scratch folder, damages one file, and starts the
// game there for a few frames with a switch to the second level on the way.
// Every case must end as a player's quit does, exit code 0, with its one
// console line, and with no sanitizer report.
namespace {

namespace fs = std::filesystem;

// The switch falls in the middle, so both the start level and Hollow get frames. A fault in
// Hollow.xml can only show if the run goes on past the switch.
constexpr int kFrames = 6;
constexpr int kSwitchFrame = 3;
const std::string kGameSanitizerOptions =
    "LSAN_OPTIONS=suppressions=" ZEPALUNE_SOURCE_DIR "/tests/lsan-game.supp:print_suppressions=0";

// -1 remains if the command could not be started; a finished process gives 0 to 255, so the two
// cannot be confused.
struct GameRun {
    int exitCode = -1;
    std::string output;
};

class ScratchGame {
public:
    // mkdtemp replaces the six X characters in place, which is why it gets the string's own
    // writable buffer. ADD_FAILURE is used because the ASSERT macros return from the function and
    // cannot be used in a constructor.
    ScratchGame() {
        std::string pattern = std::string(ZEPALUNE_BINARY_DIR) + "/badinput-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch folder";
        m_root = pattern;
        for (const char* tree : {"Assets", "Data"}) {
            fs::copy(fs::path(ZEPALUNE_SOURCE_DIR) / tree, m_root / tree, fs::copy_options::recursive);
        }
    }
    ~ScratchGame() {
        // The overload with an error code does not throw for a failed removal, which matters in a
        // destructor. remove_all deletes symbolic links themselves without following them, so the
        // link loops of one case do not lead it astray.
        std::error_code error;
        fs::remove_all(m_root, error);
    }
    // A copy would delete the same folder a second time, or while the first object still uses it.
    ScratchGame(const ScratchGame&) = delete;
    ScratchGame& operator=(const ScratchGame&) = delete;

    fs::path Path(const std::string& relative) const { return m_root / relative; }

    void Write(const std::string& relative, const std::string& bytes) const {
        // Removing first gives a new file whatever stood there, even a read-only one. For a file
        // that does not exist yet this does nothing.
        fs::remove(Path(relative));
        std::ofstream out(Path(relative), std::ios::binary);
        out << bytes;
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void MakePipe(const std::string& relative) const {
        // mkfifo fails if the name is taken, so the shipped file has to go first. Opening a pipe
        // that has no writer blocks a plain read, so a game that does not check the file type
        // would hang here until the timeout.
        fs::remove(Path(relative));
        ASSERT_EQ(::mkfifo(Path(relative).c_str(), 0644), 0) << relative;
    }
    void MakeFolder(const std::string& relative) const {
        fs::remove(Path(relative));
        fs::create_directories(Path(relative));
    }
    // Changes the first occurrence only. The assertion reports a search text that has vanished
    // from the shipped file, which would otherwise leave the case running on undamaged data.
    void Replace(const std::string& relative, const std::string& from, const std::string& to) const {
        std::string text = Read(relative);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << relative;
        text.replace(at, from.size(), to);
        Write(relative, text);
    }

    // The game, started in the scratch tree; a hang ends at the timeout with
    // a code of its own.
    // The leak check of the sanitizer build reads the game's own suppressions.
    GameRun Run(const std::string& environment = {}) const {
        // The game starts inside the scratch folder so that its relative Assets and Data paths
        // find the damaged copies. timeout sends a termination signal after 240 seconds and a kill
        // 10 seconds later; a run ended that way does not exit with 0. popen captures standard
        // output only, hence the redirection of the error stream.
        const std::string command = "cd '" + m_root.string() + "' && " + kGameSanitizerOptions + " " + environment +
                                    " ZEPALUNE_QUIT_AFTER_FRAMES=" +
                                    std::to_string(kFrames) + " ZEPALUNE_SWITCH_LEVEL=Hollow" +
                                    " ZEPALUNE_SWITCH_LEVEL_FRAME=" + std::to_string(kSwitchFrame) +
                                    " ZEPALUNE_NO_MESSAGE_BOX=1 timeout -k 10 240 '" ZEPALUNE_PROGRAM "' 2>&1";
        GameRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return run;
        char buffer[4096];
        // The output is read to its end before pclose, because a child facing a full pipe would
        // wait for a reader.
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
        const int status = ::pclose(pipe);
        // Death by a signal is mapped to 128 plus its number, as shells do: signal 11 becomes 139.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return run;
    }

private:
    fs::path m_root;
};

// Well-formed XML, so that only the depth is at fault. A depth of 2 under Menu gives two nested
// Object elements inside the root; the cases use 5000 against a limit of 256.
std::string DeepElements(const std::string& root, int depth) {
    std::string text = "<" + root + ">";
    for (int i = 0; i < depth; ++i) text += "<Object>";
    for (int i = 0; i < depth; ++i) text += "</Object>";
    return text + "</" + root + ">\n";
}

// A chain of coins, each mounted on the one before.
std::string MountedChain(int depth) {
    // The opening part ends inside MountedObjects, so the next coin lands within the one before,
    // and the closing parts then finish them from the inside out.
    const std::string open =
        "<ZepaBall TriggerCount=\"0\" ZepaType=\"0\" Sound=\"Coin\"><Object Locked=\"1\">"
        "<Position x=\"0\" y=\"10\" z=\"0\" w=\"0\" /><MountedObjects>";
    const std::string close = "</MountedObjects></Object><Model RenderableType=\"1\" Mesh=\"ZepaNormal\" /></ZepaBall>";
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// The first 24 bytes of a PNG whose header claims the given size.
std::string PngHeader(uint32_t width, uint32_t height) {
    // The length is given because the text contains zero bytes; without it the string would end at
    // the first one.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t value : {width, height}) {
        // PNG stores numbers with the highest byte first: 200000 is written as 00 03 0d 40.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((value >> shift) & 0xff));
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    // Only zeros follow, with no image data, so the size has to be refused on the header's word
    // alone.
    return bytes + std::string(64, '\0');
}

// Sets the modification time back by an hour, so that the file looks left over and not like a
// write still in progress.
void Age(const fs::path& file) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// A null line means that the game need not mention the fault, only survive it. An empty after
// means that the tree is not inspected.
struct BadInput {
    const char* name;
    std::function<void(const ScratchGame&)> damage;
    // The console line (a part of it) that names the fault.
    const char* line;
    // What must hold of the tree afterwards, if anything.
    std::function<void(const ScratchGame&)> after;
};

const char* kCoinTexture = "Assets/GameObjects/ZepaNormal/Diffuse/zepanormal.png";

std::vector<BadInput> Cases() {
    return {
        {"DeepStartLevel",
         [](const ScratchGame& g) { g.Write("Assets/Levels/Menu.xml", DeepElements("Menu", 5000)); },
         "Menu.xml: elements nest deeper than 256 levels", nullptr},
        {"DeepGlobals",
         [](const ScratchGame& g) { g.Write("Data/GameObjectGlobals.xml", DeepElements("GameObjectGlobals", 5000)); },
         "GameObjectGlobals.xml: elements nest deeper than 256 levels", nullptr},
        {"LevelIsAPipe", [](const ScratchGame& g) { g.MakePipe("Assets/Levels/Hollow.xml"); },
         "Hollow.xml: the file is not a regular file", nullptr},
        {"GlobalsIsAFolder", [](const ScratchGame& g) { g.MakeFolder("Data/GameObjectGlobals.xml"); },
         "GameObjectGlobals.xml: the file is a folder", nullptr},
        {"MeshIsAPipe", [](const ScratchGame& g) { g.MakePipe("Assets/GameObjects/ZepaNormal/ZepaNormal.mesh"); },
         "ZepaNormal.mesh refused: the file is not a regular file", nullptr},
        {"TextureIsAPipe", [](const ScratchGame& g) { g.MakePipe(kCoinTexture); },
         "zepanormal.png refused: the file is not a regular file; the default texture stands in", nullptr},
        {"TextureIsDamaged", [](const ScratchGame& g) { g.Write(kCoinTexture, "\x89PNG\r\n\x1a\n but nothing else"); },
         "zepanormal.png refused: the image cannot be decoded", nullptr},
        {"TextureIsEmpty", [](const ScratchGame& g) { g.Write(kCoinTexture, ""); },
         "zepanormal.png refused: the image cannot be decoded", nullptr},
        {"TextureClaimsHugeSize", [](const ScratchGame& g) { g.Write(kCoinTexture, PngHeader(200000, 150000)); },
         "zepanormal.png refused: the image claims 200000 x 150000 pixels", nullptr},
        {"SoundIsAPipe", [](const ScratchGame& g) { g.MakePipe("Assets/Sounds/SFX/Jump.wav"); },
         "Skipped sound file Assets/Sounds/SFX/Jump.wav: the file is not a regular file", nullptr},
        {"SoundOfUnknownLength",
         [](const ScratchGame& g) {
             // The cut removes the end of the stream, and the filler behind it is not valid audio,
             // so the length cannot be read from there.
             const std::string music = g.Read("Assets/Sounds/Musics/Default.ogg");
             g.Write("Assets/Sounds/Musics/Default.ogg", music.substr(0, music.size() / 2) + std::string(3000, '\x7f'));
         },
         "Skipped sound file Assets/Sounds/Musics/Default.ogg: unknown or absurd frame count", nullptr},
        {"LinkLoopInAssets",
         [](const ScratchGame& g) {
             // Each link target is relative to the folder that holds the link. Loop leads back to
             // Forest, which contains Props and Loop again, so a walk that follows links would
             // never end. The third link points to a file outside the tree.
             fs::create_directory_symlink("..", g.Path("Assets/Environment/Forest/Props/Loop"));
             fs::create_directory_symlink("../..", g.Path("Assets/GameObjects/Box/Diffuse/Up"));
             fs::create_symlink("/etc/passwd", g.Path("Assets/UI/passwd.png"));
         },
         nullptr, nullptr},
        {"MountedChainTooDeep",
         [](const ScratchGame& g) {
             // 60 coins exceed the limit of 32. The closing tag is put back after them, so the
             // level stays well formed.
             g.Replace("Assets/Levels/Hollow.xml", "</Objects>", MountedChain(60) + "</Objects>");
         },
         "Mounted objects nest deeper than 32 levels", nullptr},
        {"WordTextureAbsolute",
         [](const ScratchGame& g) { g.Replace("Assets/Words/Paused.xml", "Assets/UI/WordPa.png", "/etc/passwd"); },
         "Refused texture path \"/etc/passwd\"", nullptr},
        {"WordTextureClimbsOut",
         [](const ScratchGame& g) {
             // This path begins with Assets/ but resolves outside it, so looking at the beginning
             // alone is not enough to refuse it.
             g.Replace("Assets/Words/Paused.xml", "Assets/UI/WordPa.png", "Assets/../../../../etc/hosts");
         },
         "Refused texture path \"Assets/../../../../etc/hosts\"", nullptr},
        {"WordTextureVeryLong",
         [](const ScratchGame& g) {
             // 10 characters of folder, 5000 letters and 4 of extension make the 5014 that the
             // console line reports.
             const std::string name = "Assets/UI/" + std::string(5000, 'a') + ".png";
             g.Replace("Assets/Words/Paused.xml", "Assets/UI/WordPa.png", name);
         },
         "(5014 characters)", nullptr},
        {"OverlayTextureDamaged",
         [](const ScratchGame& g) { g.Write("Assets/UI/Digit0.png", std::string(300, '\x42')); },
         "Digit0.png refused: the image cannot be decoded", nullptr},
        {"StaleTemporaries",
         [](const ScratchGame& g) {
             g.Write("Data/Frog.xml.tmpAb12Cd", "<Fro");
             Age(g.Path("Data/Frog.xml.tmpAb12Cd"));
             // Aged just like the temporary file, so its survival shows that the game goes by the
             // form of the name and not by age alone.
             g.Write("Data/notes.tmp", "the player's own file");
             Age(g.Path("Data/notes.tmp"));
         },
         "Frog.xml.tmpAb12Cd: a stale temporary file, left by a write that was cut short; removed",
         [](const ScratchGame& g) {
             EXPECT_FALSE(fs::exists(g.Path("Data/Frog.xml.tmpAb12Cd")));
             EXPECT_TRUE(fs::exists(g.Path("Data/notes.tmp")));
             EXPECT_TRUE(fs::exists(g.Path("Data/Frog.xml")));
         }},
    };
}

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of BadInput.
// It makes failures show the case's name.
void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

class BadInputRun : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputRun, GameReportsTheFaultAndQuitsClean) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    const BadInput& input = GetParam();
    ScratchGame game;
    input.damage(game);
    const GameRun run = game.Run();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    if (input.line != nullptr) {
        EXPECT_NE(run.output.find(input.line), std::string::npos) << run.output;
    }
    // The exit code is not enough: the undefined behaviour sanitizer by default prints its runtime
    // error and lets the program carry on to a normal end.
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "Game will now terminate"}) {
        EXPECT_EQ(run.output.find(report), std::string::npos) << report << "\n" << run.output;
    }
    if (input.after) input.after(game);
}

// The case name becomes part of the test name, so it has to be unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Corpus, BadInputRun, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BadInput>& param) { return std::string(param.param.name); });

// The engine's own files stay fatal: without a shader there is no game, and
// the player is told so before the program ends.
TEST(BadInput, MissingShaderEndsTheGameWithItsMessage) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    ScratchGame game;
    fs::remove(game.Path("Assets/Shaders/ui.fs"));
    // The fatal path ends the process from inside a frame, with everything
    // still alive: no leak check there.
    const GameRun run = game.Run("ASAN_OPTIONS=detect_leaks=0");
    // Here the fatal path is the expected one: exit code 1, with the name of the absent file in
    // the output.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("ui.fs"), std::string::npos) << run.output;
}

}  // namespace
