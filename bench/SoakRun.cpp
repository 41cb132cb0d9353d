// A soak run of the real engine: the start level, then a switch between the
// two shipped levels every kSwitchFrames frames, for the number of frames
// given on the command line (default 20,000). The resident memory is printed
// at each switch; after the first few switches it must stay flat, or a level
// load leaks.
//
//   SoakRun [frames]      (run from anywhere; it works in the source tree)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/GameEngine.h"

namespace {

constexpr long kDefaultFrames = 20000;
constexpr long kSwitchFrames = 500;
// A small window: the soak measures memory, not the fill rate.
constexpr int kWidth = 640;
constexpr int kHeight = 400;

// The resident set in kilobytes, from the kernel's page counts.
long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    long frames = kDefaultFrames;
    if (argc > 1) {
        char* end = nullptr;
        frames = std::strtol(argv[1], &end, 10);
        if (end == argv[1] || frames <= 0) {
            std::fprintf(stderr, "usage: %s [frames]\n", argv[0]);
            return 2;
        }
    }
    if (chdir(ZEPALUNE_SOURCE_DIR) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", ZEPALUNE_SOURCE_DIR);
        return 1;
    }
    auto engine = std::make_unique<GameEngine>();
    engine->Init();
    auto resolution = MakeMessage<MsgSetResolution>();
    resolution.width = kWidth;
    resolution.height = kHeight;
    engine->Bus().Broadcast(resolution);
    const char* levels[2] = {"Hollow", "Meadow"};
    int switches = 0;
    std::printf("soak: frame 0, resident %ld kB\n", ResidentKilobytes());
    for (long frame = 1; frame <= frames && !engine->QuitRequested(); ++frame) {
        engine->RunFrame();
        if (frame % kSwitchFrames == 0) {
            std::printf("soak: frame %ld, switch %d, resident %ld kB\n", frame, switches, ResidentKilobytes());
            std::fflush(stdout);
            auto go = MakeMessage<MsgGoToLevelNamed>();
            go.name = levels[switches % 2];
            engine->Bus().Broadcast(go);
            ++switches;
        }
    }
    engine->Shutdown();
    return 0;
}
