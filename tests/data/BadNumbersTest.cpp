#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

#include "characters/Frog.h"
#include "characters/Snake.h"
#include "data/LevelTestSupport.h"
#include "data/SaveFile.h"
#include "engine/ConsoleCapture.h"
#include "screens/WinScreen.h"
#include "world/Enemy.h"
#include "world/Gate.h"
#include "world/Switch.h"
#include "world/Wall.h"
#include "world/ZepaPod.h"

// Numbers a broken or hostile file can hold, each at the end of the range its
// use allows and past it: a value in range is taken, one past it is refused
// with a console line naming the file, and what is taken instead is what a
// missing attribute gives. Sums that can reach the int's end stop there.

namespace {

struct BadNumbers : LevelFixture {
    // A level of one object element, read; the object of that type.
    template <class Kind>
    Kind* LoadOne(int32_t type, const std::string& element, const std::string& globals = "") {
        if (!globals.empty()) {
            scratch.Write("Data/GameObjectGlobals.xml", "<GameObjectGlobals>" + globals + "</GameObjectGlobals>");
        }
        WriteLevel("Bad", MinimalLevel("Bad", element));
        EXPECT_NE(Load("Bad"), nullptr);
        return First<Kind>(type);
    }
};

// The diamonds of a save file holding that value.
int64_t SavedDiamonds(BadNumbers& f, const std::string& value) {
    f.scratch.Write("Data/SaveFile.xml",
                    "<SaveFile Diamonds=\"" + value + "\"><OwnedSkins/><CurrentSkins/><Medals/></SaveFile>");
    SaveFile save(*f.engine);
    f.serializer().LoadSaveFile(save);
    return save.Diamonds();
}

struct Row {
    const char* what;
    // Reads the value from a file; answers what the game took.
    std::function<int64_t(BadNumbers&, const std::string& value)> read;
    const char* atLimit;
    int64_t takenAtLimit;
    const char* pastLimit;
    int64_t takenPastLimit;
    // The console line a refusal prints (a part of it).
    const char* line;
};

TEST_F(BadNumbers, EachIntegerIsHeldToTheRangeOfItsUse) {
    const Row rows[] = {
        {"save file diamonds", SavedDiamonds, "1000000", 1000000, "2147483647", -1,
         "Data/SaveFile.xml: Diamonds 2147483647 lies outside -1 to 1000000"},
        {"save file diamonds past the int", SavedDiamonds, "-1", -1, "4294967308", -1,
         "Diamonds 4294967308 lies outside"},
        {"an enemy's balls",
         [](BadNumbers& f, const std::string& v) {
             auto* snail = f.LoadOne<Enemy>(ObjectType::Snail, "<Snail>" + Blocks() + "</Snail>",
                                            "<Snail ZepaballCount=\"" + v + "\"/>");
             return snail != nullptr ? int64_t{snail->m_ballCount} : INT64_MIN;
         },
         "100", 100, "2147483647", -1, "Data/GameObjectGlobals.xml: ZepaballCount 2147483647 lies outside -1 to 100"},
        {"a level's ball total from its enemies",
         [](BadNumbers& f, const std::string& v) {
             std::string snails;
             for (int i = 0; i < 3; ++i) snails += "<Snail>" + Blocks(100.0f * i) + "</Snail>";
             f.LoadOne<Enemy>(ObjectType::Snail, snails, "<Snail ZepaballCount=\"" + v + "\"/>");
             return int64_t{f.levels.back()->m_totalBallCount};
         },
         "100", 300, "2147483647", 0, "ZepaballCount 2147483647"},
        {"a wall's tiles",
         [](BadNumbers& f, const std::string& v) {
             auto* wall = f.LoadOne<Wall>(ObjectType::Wall, "<Wall TileCount=\"" + v + "\">" + Blocks() + "</Wall>");
             return wall != nullptr ? int64_t{wall->m_tileCount} : INT64_MIN;
         },
         "64", 64, "2147483647", 4, "TileCount 2147483647 lies outside 1 to 64"},
        {"a gate's tiles written as a float",
         [](BadNumbers& f, const std::string& v) {
             auto* gate = f.LoadOne<Gate>(ObjectType::Gate, "<Gate TileCount=\"" + v + "\">" + Blocks() + "</Gate>");
             return gate != nullptr ? int64_t{gate->m_tileCount} : INT64_MIN;
         },
         "1", 1, "1000000000", 4, "TileCount 1000000000 lies outside 1 to 64"},
        {"a pod's medal count",
         [](BadNumbers& f, const std::string& v) {
             // A level pod beside the level's two start and end pods.
             f.LoadOne<ZepaPod>(ObjectType::ZepaPod, "<Zepapod Type=\"2\" LevelPod=\"1\" MedalCount=\"" + v +
                                                         "\">" + Blocks() + "</Zepapod>");
             int64_t most = INT64_MIN;
             for (Object* pod : f.OfType(ObjectType::ZepaPod)) {
                 most = std::max<int64_t>(most, static_cast<ZepaPod*>(pod)->m_medalCount);
             }
             return most;
         },
         "1000", 1000, "2147483647", 0, "MedalCount 2147483647 lies outside 0 to 1000"},
        {"a switch's reset time",
         [](BadNumbers& f, const std::string& v) {
             auto* item = f.LoadOne<Switch>(ObjectType::Switch,
                                            "<Switch ResetTime=\"" + v + "\">" + Blocks() + "</Switch>");
             return item != nullptr ? int64_t{item->m_resetTime} : INT64_MIN;
         },
         "600000", 600000, "-2147483648", -1, "ResetTime -2147483648 lies outside -1 to 600000"},
        {"the frog's falling time",
         [](BadNumbers& f, const std::string& v) {
             f.scratch.Write("Data/Frog.xml", "<Frog><Properties FallingTime=\"" + v + "\"/></Frog>");
             Frog frog(*f.engine);
             f.serializer().LoadCharacterTuning(frog);
             return int64_t{frog.m_fallingTime};
         },
         "600000", 600000, "2147483647", 0, "Data/Frog.xml: FallingTime 2147483647 lies outside 0 to 600000"},
        {"the snake's width, its field outside the range before the read",
         [](BadNumbers& f, const std::string& v) {
             f.scratch.Write("Data/Snake.xml", "<Snake><Shape Width=\"" + v + "\"/></Snake>");
             Snake snake(*f.engine);
             f.serializer().LoadCharacterTuning(snake);
             return int64_t{snake.m_width};
         },
         "10000", 10000, "10001", 24, "Width 10001 lies outside 1 to 10000; 24 is kept"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        {
            ScopedConsoleCapture capture;
            EXPECT_EQ(row.read(*this, row.atLimit), row.takenAtLimit);
            EXPECT_FALSE(capture.Contains("lies outside")) << capture.Text();
        }
        Restart();
        {
            ScopedConsoleCapture capture;
            EXPECT_EQ(row.read(*this, row.pastLimit), row.takenPastLimit);
            EXPECT_TRUE(capture.Contains(row.line)) << capture.Text();
        }
        Restart();
    }
}

// The diamonds a level adds to a save file standing at the int's end.
TEST_F(BadNumbers, TheWinScreenAddsDiamondsUpToTheIntsEnd) {
    SaveFile save(*engine);
    save.SetDiamonds(INT_MAX);
    WinScreen win(*engine);
    win.m_saveFile = &save;
    win.m_diamonds = 1.0f;
    win.ShowResults();
    EXPECT_EQ(save.Diamonds(), INT_MAX);
    save.SetDiamonds(2);
    win.m_diamonds = 3.0f;
    win.ShowResults();
    EXPECT_EQ(save.Diamonds(), 5);
}

}  // namespace
