#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/GameEngine.h"

namespace {

// A whole number from the environment, or the fallback when it is unset or
// not a positive number.
long EnvironmentCount(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && value > 0 ? value : fallback;
}

}  // namespace

// The program ignores its command line: everything it needs is in Assets/ and
// Data/. Scripted runs (the sanitizer run of the test script) steer it from
// the environment: ZEPALUNE_SWITCH_LEVEL names a level to go to at frame
// ZEPALUNE_SWITCH_LEVEL_FRAME (default 60), and ZEPALUNE_QUIT_AFTER_FRAMES
// closes the window after that many frames, as a player closing it would.
int main(int, char**) {
    auto engine = std::make_unique<GameEngine>();
    const long quitAfter = EnvironmentCount("ZEPALUNE_QUIT_AFTER_FRAMES", 0);
    const char* switchLevel = std::getenv("ZEPALUNE_SWITCH_LEVEL");
    const long switchFrame = EnvironmentCount("ZEPALUNE_SWITCH_LEVEL_FRAME", 60);
    if (quitAfter == 0 && switchLevel == nullptr) {
        engine->Run();
    } else {
        engine->Init();
        for (long frame = 1; !engine->QuitRequested(); ++frame) {
            engine->RunFrame();
            if (switchLevel != nullptr && frame == switchFrame) {
                auto go = MakeMessage<MsgGoToLevelNamed>();
                go.name = switchLevel;
                engine->Bus().Broadcast(go);
            }
            if (quitAfter != 0 && frame == quitAfter) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        }
        engine->Shutdown();
    }
    engine.reset();
    return 0;
}
