#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/PlayTestSupport.h"
#include "screens/LevelSplash.h"
#include "screens/Shop.h"
#include "world/ZepaPod.h"

namespace {

// The Overworld on the shipped files, walked by the pad the test holds.
class OverworldWalk : public PlayFixture {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Assets/Directives", "Data"});
        CopyShippedShapeFiles(scratch);
        StartOnScratch(engine, scratch, &pad);
    }
    bool InPlay() { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }
    LevelSplash* Splash() {
        auto get = MakeMessage<MsgGetOverlay>();
        get.type = ObjectType::LevelSplash;
        engine.Bus().Broadcast(get);
        return dynamic_cast<LevelSplash*>(get.overlay);
    }

    struct Stop {
        std::string level;
        float x;
        bool card;
    };
};

// From the start pod the frog, held right, walks into every pod in turn: each
// level pod shows its own level's card on the way in (and no pod further on
// shows one), the pod takes it to its level or the shop, and back from there
// the pod lets the character out and it goes on right into the next one
// (out of Sky's pod the pelican flies on).
TEST_F(OverworldWalk, HeldRightThePlayerEntersEveryPodInTurn) {
    Go("Overworld");
    engine.RunFrame();
    ASSERT_TRUE(RunUntil([&] { return InPlay(); }, 900));
    ASSERT_NE(Splash(), nullptr);
    std::vector<Stop> stops;
    for (ZepaPod* pod : LiveObjectsOf<ZepaPod>(engine)) {
        if (pod->m_levelPod || pod->m_shopPod) stops.push_back({pod->m_nextLevel, pod->m_position.x, pod->m_levelPod});
    }
    std::sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.x < b.x; });
    std::set<std::string> destinations;
    for (const Stop& stop : stops) destinations.insert(stop.level);
    ASSERT_EQ(destinations, (std::set<std::string>{"Shop", "Meadow", "Hollow", "Sky", "Coil"}));

    std::string cameFrom;
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.level);
        const float from = Player()->m_position.x;
        float reached = from;
        std::set<std::string> cards;
        pad.leftStickX = 32767;
        const bool entered = RunUntil(
            [&] {
                if (LevelName() != "Overworld") return true;
                if (Player() != nullptr) reached = Player()->m_position.x;
                if (Splash()->m_shown) cards.insert(Splash()->m_levelName);
                return false;
            },
            2500);
        pad = RawPadState{};
        ASSERT_TRUE(entered) << "walked from " << from << " to " << reached;
        EXPECT_EQ(LevelName(), stop.level) << "entered at " << reached;
        // The card of the pod just left may show again as the character comes out of it.
        std::set<std::string> expected;
        if (stop.card) expected.insert(stop.level);
        if (!cameFrom.empty() && cards.count(cameFrom) != 0) expected.insert(cameFrom);
        EXPECT_EQ(cards, expected);
        if (&stop == &stops.back()) break;

        ASSERT_TRUE(RunUntil([&] { return InPlay(); }, 900));
        if (stop.card) {
            // What the pause menu's EXIT LEVEL does.
            ASSERT_NO_FATAL_FAILURE(Load("Overworld"));
        } else {
            // B leaves the shop once it is open.
            auto find = MakeMessage<MsgGetOverlay>();
            find.type = ObjectType::Shop;
            engine.Bus().Broadcast(find);
            auto* shop = dynamic_cast<Shop*>(find.overlay);
            ASSERT_NE(shop, nullptr);
            ASSERT_TRUE(RunUntil([&] { return shop->m_open && !shop->m_modeChange && !shop->m_characterChange; }, 900));
            // B a moment after the shop settles, as a player presses it.
            Frames(120);
            pad.buttons = PadButtons::kB;
            Frames(2);
            pad = RawPadState{};
        }
        ASSERT_TRUE(RunUntil([&] { return LevelName() == "Overworld" && InPlay(); }, 900))
            << LevelName() << (InPlay() ? " in play" : " not in play");
        EXPECT_NEAR(Player()->m_position.x, stop.x, 250.0f) << "out of the pod that led there";
        cameFrom = stop.card ? stop.level : std::string();
    }
}

}  // namespace
