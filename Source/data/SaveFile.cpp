#include "data/SaveFile.h"

SaveFile::SaveFile(GameEngine& engine) : System(engine) {}
