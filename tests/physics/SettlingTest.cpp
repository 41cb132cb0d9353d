// Circles in a closed box of static lines, stepped as a level steps them:
// kicked hard, they never leave it.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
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
