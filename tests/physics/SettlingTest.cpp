// Circles in boxes of static lines, stepped as a level steps them: a pile
// dropped in comes to rest without sinking into itself, circles kicked hard
// about a closed box never leave it, and a wall only holds what moves into
// it.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "PhysicsTestSupport.h"

namespace {

constexpr float kRadius = 5.0f;

class Settling : public PhysicsFixture {
protected:
    struct Wall {
        Vector3 begin;
        Vector3 end;
    };

    // Walls from begin to end, the box on the side their normals face.
    void AddWalls(const std::vector<Wall>& walls) {
        for (const Wall& wall : walls) {
            SetUpStaticLine(AddBody(ObjectFlags::Solid), wall.begin, wall.end);
            m_walls.push_back(wall);
        }
    }

    // A grid of circles, rows a diameter and a bit apart, every other row
    // set off a little so they do not stand in columns.
    void AddGrid(int count, int columns, float left, float bottom) {
        for (int i = 0; i < count; ++i) {
            const float x = left + static_cast<float>(i % columns) * 12.0f + (i / columns % 2 == 1 ? 1.0f : 0.0f);
            m_circles.push_back(&AddCircleBody(x, bottom + static_cast<float>(i / columns) * 12.0f, kRadius, 1.0f));
        }
    }

    // How far behind the wall lines the deepest centre lies (0 when every
    // centre is in the box).
    float DeepestOutside() const {
        float deepest = 0.0f;
        for (const RigidBody* circle : m_circles) {
            for (const Wall& wall : m_walls) {
                Vector3 direction = wall.begin - wall.end;
                direction.Normalize();
                const Vector3 inward(direction.y, -direction.x, 0.0f);
                const float distance = (circle->m_position.Xyz() - wall.end).Dot(inward);
                deepest = std::max(deepest, -distance);
            }
        }
        return deepest;
    }

    float MeanSpeed() const {
        float speed = 0.0f;
        for (const RigidBody* circle : m_circles) speed += circle->m_velocity.Length();
        return speed / static_cast<float>(m_circles.size());
    }

    float WorstOverlap() const {
        float worst = 0.0f;
        for (std::size_t i = 0; i < m_circles.size(); ++i) {
            for (std::size_t j = i + 1; j < m_circles.size(); ++j) {
                const Vector3 d = m_circles[i]->m_position.Xyz() - m_circles[j]->m_position.Xyz();
                worst = std::max(worst, 2.0f * kRadius - d.Length());
            }
        }
        return worst;
    }

    std::vector<Wall> m_walls;
    std::vector<RigidBody*> m_circles;
};

}  // namespace

// Dropped into an open box, the grid lands, slumps and rests: slower than a
// unit a second on average, and no two circles overlapping by a fifth of the
// radius. (A circle resting on a line touched it every other step only, so
// the pile never came to rest.)
TEST_F(Settling, APileOfCirclesComesToRestWithoutSinkingIntoItself) {
    const float half = 10 * 6.0f + kRadius;
    AddWalls({{{-half, 0, 0}, {half, 0, 0}}, {{-half, 400, 0}, {-half, 0, 0}}, {{half, 0, 0}, {half, 400, 0}}});
    AddGrid(120, 10, -half + 11.0f, 40.0f);
    Step(400);
    float speed = 0.0f;
    float overlap = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Step();
        speed += MeanSpeed() / 50.0f;
        overlap = std::max(overlap, WorstOverlap());
    }
    EXPECT_LT(speed, 1.0f);
    EXPECT_LT(overlap, 0.2f * kRadius);
    EXPECT_EQ(DeepestOutside(), 0.0f);
}

// A circle at a wall's face that does not move into it (falling down the
// face, or drifting off it) does not feel the wall: nothing in its contact
// lists or flags for a character to take for ground, and it moves as a
// circle far from any wall does.
TEST_F(Settling, AWallTouchesOnlyWhatMovesIntoIt) {
    struct Case {
        const char* what;
        float vx;
    };
    const Case cases[] = {{"falling down the face", 0.0f}, {"drifting off it", 0.2f}};
    std::vector<std::pair<RigidBody*, RigidBody*>> pairs;
    for (const Case& c : cases) {
        // Each case its own wall, facing +x, far from the others.
        const float wall = 1000.0f * static_cast<float>(pairs.size());
        AddWalls({{{wall, 400, 0}, {wall, 0, 0}}});
        PlainBody& touching = AddCircleBody(wall + kRadius, 300.0f, kRadius, 1.0f);
        PlainBody& free = AddCircleBody(wall + 200.0f, 300.0f, kRadius, 1.0f);
        for (PlainBody* body : {&touching, &free}) {
            body->SetFriction(0.3f);
            body->m_velocity = Vector3(c.vx, 0.0f, 0.0f);
        }
        pairs.emplace_back(&touching, &free);
    }
    for (int step = 0; step < 20; ++step) {
        Step();
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            EXPECT_EQ(static_cast<int>(pairs[i].first->m_touched), 0) << "step " << step;
            EXPECT_TRUE(pairs[i].first->m_solidContacts.empty()) << "step " << step;
        }
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const RigidBody& touching = *pairs[i].first;
        const RigidBody& free = *pairs[i].second;
        EXPECT_FLOAT_EQ(touching.m_position.y, free.m_position.y);
        EXPECT_FLOAT_EQ(touching.m_position.x + 200.0f - kRadius, free.m_position.x);
    }
}

// Kicked at 500 units a second in all directions in a closed box with a V
// floor, the circles strike the walls, one another and the corners, pile up
// in the V and push one another into the walls: none ever gets wholly behind
// a wall (its centre may dip behind one for a step, as deep overlaps do, and
// is pushed back), and at the end every centre is in the box and no two
// circles overlap by a fifth of the radius. (Before, a circle pushed through
// at a corner or by the weight above kept falling, and the circles in the V
// sank into one another by more than a radius.)
TEST_F(Settling, CirclesKickedHardInAClosedBoxNeverLeaveIt) {
    const float half = 10 * 6.0f + kRadius;
    const float v = half * 0.3f;
    const float top = v + 260.0f;
    AddWalls({{{-half, v, 0}, {0, 0, 0}}, {{0, 0, 0}, {half, v, 0}}, {{half, v, 0}, {half, top, 0}},
              {{half, top, 0}, {-half, top, 0}}, {{-half, top, 0}, {-half, v, 0}}});
    AddGrid(200, 10, -half + 11.0f, v + 20.0f);
    std::mt19937 random(7u);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    for (RigidBody* circle : m_circles) {
        const float a = angle(random);
        circle->m_velocity = Vector3(500.0f * std::cos(a), 500.0f * std::sin(a), 0.0f);
    }
    float deepest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Step();
        deepest = std::max(deepest, DeepestOutside());
    }
    EXPECT_LT(deepest, kRadius);
    EXPECT_EQ(DeepestOutside(), 0.0f);
    EXPECT_LT(WorstOverlap(), 0.2f * kRadius);
}

// Dropped onto a bare line from any height, a circle comes to rest on it and
// stays at rest: no step leaves it falling. (A circle that met the line with
// two steps' fall in its velocity was lifted by twice a step's fall, so at
// the next step the line was out of its reach and it fell freely, every
// other step for ever; a pile on such circles never rested.)
TEST_F(Settling, ACircleDroppedOnALineStaysAtRest) {
    const float drops[] = {5.0f, 5.03f, 5.3f, 12.0f, 40.0f, 200.0f};
    std::vector<RigidBody*> circles;
    for (std::size_t i = 0; i < std::size(drops); ++i) {
        const float x = 100.0f * static_cast<float>(i);
        AddWalls({{{x - 20.0f, 0, 0}, {x + 20.0f, 0, 0}}});
        circles.push_back(&AddCircleBody(x, drops[i], kRadius, 1.0f));
    }
    Step(300);
    for (int step = 0; step < 20; ++step) {
        Step();
        for (std::size_t i = 0; i < circles.size(); ++i) {
            SCOPED_TRACE(drops[i]);
            EXPECT_LT(circles[i]->m_velocity.Length(), 0.01f) << "step " << step;
            EXPECT_NEAR(circles[i]->m_position.y, kRadius, 0.1f);
        }
    }
}

// Small stacks dropped into a narrow open box come to rest and stay at
// rest: every circle still after every step once they have landed. (A
// circle on two was pushed off one of them along the other's surface and
// back, and never stood still.)
TEST_F(Settling, SmallStacksComeToRest) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> centres;
    };
    const Case cases[] = {
        {"a column of three", {{0, 5}, {0, 15.5f}, {0, 26}}},
        {"one on two side by side", {{-5, 5}, {5, 5}, {0, 20}}},
        {"one on two a little apart", {{-6, 5}, {6, 5}, {0, 20}}},
        {"three on two", {{-6, 5}, {6, 5}, {0, 20}, {-12, 30}, {12, 30}}},
    };
    std::vector<std::vector<RigidBody*>> stacks;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const float x = 200.0f * static_cast<float>(i);
        AddWalls({{{x - 30.0f, 0, 0}, {x + 30.0f, 0, 0}},
                  {{x - 30.0f, 100, 0}, {x - 30.0f, 0, 0}},
                  {{x + 30.0f, 0, 0}, {x + 30.0f, 100, 0}}});
        stacks.emplace_back();
        for (const auto& [cx, cy] : cases[i].centres) stacks.back().push_back(&AddCircleBody(x + cx, cy, kRadius, 1.0f));
    }
    Step(400);
    for (int step = 0; step < 20; ++step) {
        Step();
        for (std::size_t i = 0; i < stacks.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            for (const RigidBody* circle : stacks[i]) EXPECT_LT(circle->m_velocity.Length(), 0.05f) << "step " << step;
        }
    }
}
