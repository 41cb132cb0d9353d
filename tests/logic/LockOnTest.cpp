#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "characters/Character.h"
#include "engine/FrameTimer.h"
#include "logic/GameLogic.h"
#include "logic/TargetItem.h"
#include "objects/Interactable.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"

namespace {

// Stands in for the current character and keeps what the lock-on hands it.
class AimingCharacter : public Character {
public:
    // The type is set directly so that one class can pose as a frog, snake or pelican.
    AimingCharacter(GameEngine& engine, int32_t type) : Character(engine) { m_type = type; }
    void SetTarget(Object* target, float x, float y, float z) override {
        m_chosen = target;
        m_aim = Vector3(x, y, z);
        // Counting answers tells "answered with no target" apart from "never answered", since both
        // leave m_chosen null.
        ++m_answers;
    }
    Object* m_chosen = nullptr;
    Vector3 m_aim{};
    int m_answers = 0;
};

struct Target {
    Vector3 position;
    int32_t priority;
};

// The defaults describe a wide box with the aim along +x; a case changes only the field it is
// about.
struct Request {
    float halfWidth = 500.0f;
    float halfHeight = 500.0f;
    Vector3 aim{1, 0, 0};
    float angle = 0.0f;
    bool priorityOnly = false;
};

class LockOnTest : public ObjectFixture {
protected:
    // The slot holds a plain pointer, so it is cleared before the character it points to is
    // destroyed, and the engine goes last.
    void TearDown() override {
        *Engine().GetGameLogic().GetPlayerSlot() = nullptr;
        m_character.reset();
        ObjectFixture::TearDown();
    }

    // Each call replaces the previous character, so references from earlier calls become invalid
    // and m_answers starts again at 0.
    AimingCharacter& Player(int32_t type) {
        m_character = std::make_unique<AimingCharacter>(Engine(), type);
        m_character->m_position = Vector4(0.0f, 0.0f, -200.0f, 0.0f);
        *Engine().GetGameLogic().GetPlayerSlot() = m_character.get();
        return *m_character;
    }

    // The result keeps the order of the input, which lets a case name its expected target by
    // index.
    std::vector<Interactable*> Place(const std::vector<Target>& targets) {
        std::vector<Interactable*> placed;
        for (const Target& t : targets) {
            auto* object = CreateAs<Interactable>(ObjectType::ArtProp);
            object->SetPosition(t.position.x, t.position.y, t.position.z, 0.0f);
            static_cast<TargetItem*>(object->GetOrAddItem(LogicItemType::Target))->m_priority = t.priority;
            placed.push_back(object);
        }
        return placed;
    }

    void Ask(const Request& r) {
        auto message = MakeMessage<MsgLockOnTarget>();
        message.halfWidth = r.halfWidth;
        message.halfHeight = r.halfHeight;
        message.offsetX = 0.0f;
        message.offsetY = 0.0f;
        // Offset and centre both repeat the position given in Player(); move one and the others
        // must follow.
        message.offsetZ = -200.0f;
        message.directionX = r.aim.x;
        message.directionY = r.aim.y;
        message.centreX = 0.0f;
        message.centreY = 0.0f;
        message.centreZ = -200.0f;
        message.angle = r.angle;
        message.keep = r.priorityOnly ? 1 : 0;
        Engine().Bus().Broadcast(message);
    }

    std::unique_ptr<AimingCharacter> m_character;
};

TEST_F(LockOnTest, ChoiceByPriorityAngleAndDistance) {
    struct Case {
        const char* name;
        int32_t character;
        std::vector<Target> targets;
        Request request;
        int expected;  // index into targets, -1 for none
    };
    const Request ahead;
    Request snakeWide;
    snakeWide.angle = 120.0f;
    Request priorityOnly;
    priorityOnly.priorityOnly = true;
    Request narrowBox;
    narrowBox.halfWidth = 99.0f;
    Request tooNarrowBox;
    tooNarrowBox.halfWidth = 98.99f;
    // The box reaches 1 past its half width: 99 + 1 takes in x = 100, while 98.99 + 1 = 99.99 does
    // not. For the 15 degree cases, (50, 5) lies about 5.7 degrees off the aim and wins by being
    // nearer, while (100, 40) lies about 21.8 degrees off and loses despite priority 9.
    const Case cases[] = {
        {"nothing in the box", ObjectType::Frog, {{{900, 0, -200}, 0}}, ahead, -1},
        {"on the box edge plus 1", ObjectType::Frog, {{{100, 0, -200}, 0}}, narrowBox, 0},
        {"1.01 beyond the edge", ObjectType::Frog, {{{100, 0, -200}, 0}}, tooNarrowBox, -1},
        {"frog: 90 degrees or more is never chosen", ObjectType::Frog, {{{-1, 100, -200}, 0}}, ahead, -1},
        {"snake: its own angle", ObjectType::Snake, {{{0, 100, -200}, 0}}, snakeWide, 0},
        {"equal priority, the second nearer", ObjectType::Pelican,
         {{{200, 0, -200}, 1}, {{100, 0, -200}, 1}}, ahead, 1},
        {"a nearer lower priority within 15 degrees", ObjectType::Frog,
         {{{100, 0, -200}, 5}, {{50, 5, -200}, 0}}, ahead, 1},
        {"15 degrees above the best is skipped whatever its priority", ObjectType::Frog,
         {{{100, 0, -200}, 0}, {{100, 40, -200}, 9}}, ahead, 0},
        {"priority only: highest wins, angle ignored", ObjectType::Frog,
         {{{100, 0, -200}, 1}, {{-100, 0, -200}, 7}, {{0, -100, -200}, 7}}, priorityOnly, 1},
        {"priority only: -1 is never chosen", ObjectType::Frog, {{{100, 0, -200}, -1}}, priorityOnly, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AimingCharacter& player = Player(c.character);
        const std::vector<Interactable*> placed = Place(c.targets);
        Ask(c.request);
        ASSERT_EQ(player.m_answers, 1);
        Object* expected = c.expected < 0 ? nullptr : placed[static_cast<std::size_t>(c.expected)];
        EXPECT_EQ(player.m_chosen, expected);
        if (expected == nullptr) {
            EXPECT_FLOAT_EQ(player.m_aim.Length(), 0.0f);
        } else {
            EXPECT_NEAR(player.m_aim.Length(), 1.0f, 1e-5f);
        }
        // Targets left alive would compete in the next case.
        for (Interactable* object : placed) object->Kill();
    }
}

TEST_F(LockOnTest, TheChosenTargetIsBlockedForFifteenFrames) {
    AimingCharacter& player = Player(ObjectType::Frog);
    Interactable* only = Place({{{100, 0, -200}, 0}})[0];
    auto* item = static_cast<TargetItem*>(only->FindItem(LogicItemType::Target));
    Ask(Request{});
    ASSERT_EQ(player.m_chosen, only);
    EXPECT_NEAR(player.m_aim.x, 1.0f, 1e-6f);
    for (int frame = 0; frame < 15; ++frame) {
        // Asking comes before the timer step, so the block is checked after 0 to 14 steps, and the
        // request following the fifteenth succeeds.
        Ask(Request{});
        EXPECT_EQ(player.m_chosen, nullptr) << "frame " << frame;
        item->m_timer->Advance(0);
        only->Update(0.016f);
    }
    Ask(Request{});
    EXPECT_EQ(player.m_chosen, only);
}

// Hidden and inactive objects are no candidates.
TEST_F(LockOnTest, OnlyActiveVisibleObjectsAreOffered) {
    AimingCharacter& player = Player(ObjectType::Frog);
    Interactable* hidden = Place({{{100, 0, -200}, 0}})[0];
    hidden->SetFlag(ObjectFlags::Visible, false);
    Ask(Request{});
    EXPECT_EQ(player.m_chosen, nullptr);
    // Visibility is restored first, so the second request is refused for inactivity alone.
    hidden->SetFlag(ObjectFlags::Visible, true);
    hidden->SetFlag(ObjectFlags::Active, false);
    Ask(Request{});
    EXPECT_EQ(player.m_chosen, nullptr);
}

}  // namespace
