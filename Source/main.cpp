#include "engine/GameEngine.h"
#include <memory>

// The program ignores its command line: everything it needs is in Assets/ and Data/.
int main(int, char**) {
    auto engine = std::make_unique<GameEngine>();
    engine->Run();
    engine.reset();
    return 0;
}
