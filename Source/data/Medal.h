#pragma once

#include <cstdint>
#include <string>

// The kinds of medal a finished level can award.
namespace MedalType {
enum : int32_t { LevelComplete = 0, Time = 1, Challenge = 2, Zepaball = 3, Perfection = 4 };
}

// One medal won: the level it was won in and its kind (a MedalType; a save
// file without a "Type" gives -1).
struct Medal {
    std::string m_level;
    int32_t m_type = -1;
};
