/*
 * Checks how particles age and move, and how the particle system turns them into vertex arrays.
 * The first tests drive a bare Particle through Integrate; the later ones add particles to a
 * system, call Step and look at the count or the arrays, where a particle owns four consecutive
 * entries. The player position handed to Step decides which quads are rebuilt, so a test steers
 * drawing by moving the player rather than the particle.
 */
#include <gtest/gtest.h>

#include "engine/GameEngine.h"
#include "rendering/ParticleSystem.h"

TEST(Particle, LifetimeFadeAndRemoval) {
    Particle p;
    int step = 0;
    // Fully opaque until the age passes the lifetime of 1 s.
    while (p.dying == 0) {
        EXPECT_EQ(p.color[3], 1.0f);
        p.Integrate(0.016f);
        ++step;
    }
    // 62 steps reach 0.992 s and the 63rd reaches 1.008 s, the first age past the lifetime. Age
    // restarts at zero there because the fade measures its own second with the same field.
    EXPECT_EQ(step, 63);
    EXPECT_EQ(p.age, 0.0f);
    // Then a one-second linear fade, dead in the step where 1 - age < 0.
    int fadeSteps = 0;
    float lastAlpha = 1.0f;
    while (p.dead == 0) {
        p.Integrate(0.016f);
        if (p.dead == 0) {
            EXPECT_LT(p.color[3], lastAlpha);
            lastAlpha = p.color[3];
        }
        ++fadeSteps;
    }
    EXPECT_EQ(fadeSteps, 63);
}

TEST(Particle, MotionSteps) {
    struct Case {
        const char* what;
        Vector3 velocity, acceleration;
        float damping;
        Vector3 position, expectedVelocity;
    };
    // Velocity is updated before position, so the new velocity moves the particle: 100 * 0.5 = 50,
    // then 50 * 0.016 = 0.8. Likewise -1000 * 0.016 = -16, then -16 * 0.016 = -0.256.
    const Case cases[] = {
        {"damped", {100, 0, 0}, {0, 0, 0}, 0.5f, {0.8f, 0, 0}, {50, 0, 0}},
        {"accelerated", {0, 0, 0}, {0, -1000, 0}, 1.0f, {0, -0.256f, 0}, {0, -16, 0}},
    };
    for (const Case& c : cases) {
        Particle p;
        p.velocity = c.velocity;
        p.acceleration = c.acceleration;
        p.damping = c.damping;
        p.Integrate(0.016f);
        EXPECT_NEAR(p.position.x, c.position.x, 1e-4f) << c.what;
        EXPECT_NEAR(p.position.y, c.position.y, 1e-4f) << c.what;
        EXPECT_NEAR(p.velocity.x, c.expectedVelocity.x, 1e-4f) << c.what;
        EXPECT_NEAR(p.velocity.y, c.expectedVelocity.y, 1e-4f) << c.what;
        EXPECT_EQ(p.force, Vector3()) << c.what;
    }
    // A lifetime of zero means no expiry: 1000 steps are 16 s, yet the fade has not begun.
    Particle forever;
    forever.lifetime = 0.0f;
    for (int i = 0; i < 1000; ++i) forever.Integrate(0.016f);
    EXPECT_EQ(forever.dying, 0);
}

class ParticleSystemFixture : public testing::Test {
protected:
    GameEngine engine;
    // Built from the engine, so it must stay declared after it; members are constructed in
    // declaration order and destroyed in reverse.
    ParticleSystem system{engine};

    Particle At(float x, float lifetime = 0.0f) {
        Particle p;
        p.position = Vector3(x, 0, 0);
        p.lifetime = lifetime;
        return p;
    }
};

TEST_F(ParticleSystemFixture, NearParticleGetsAWorldQuad) {
    Particle p = At(100.0f);
    p.angle = 90.0f;
    p.size[0] = 20.0f;
    p.size[1] = 10.0f;
    p.color[0] = 0.5f;
    system.AddParticle(p);
    Vector3 player(0, 0, 0);
    system.Step(&player);
    // Corner 0 (-0.5, -0.5) scaled to (-10, -5), turned by 90 degrees to (5, -10).
    EXPECT_NEAR(system.m_positions[0].x, 105.0f, 1e-4f);
    EXPECT_NEAR(system.m_positions[0].y, -10.0f, 1e-4f);
    EXPECT_EQ(system.m_texCoords[2][0], 1.0f);
    EXPECT_EQ(system.m_texCoords[2][1], 1.0f);
    EXPECT_EQ(system.m_colors[3][0], 0.5f);
}

TEST_F(ParticleSystemFixture, FarParticleKeepsItsLastQuadOrZeros) {
    system.AddParticle(At(3000.0f));
    Vector3 player(0, 0, 0);
    system.Step(&player);
    EXPECT_EQ(system.m_positions[0], Vector3());
    Vector3 near(3000, 0, 0);
    system.Step(&near);
    Vector3 kept = system.m_positions[0];
    EXPECT_NE(kept, Vector3());
    // The velocity would shift a rebuilt quad, so finding the old corner after the next step
    // proves that the quad was skipped, not rebuilt in place.
    system.m_particles[0].velocity = Vector3(1000, 0, 0);
    system.Step(&player);
    EXPECT_EQ(system.m_positions[0], kept);
    // Without a player every particle is drawn.
    system.Step(nullptr);
    EXPECT_NE(system.m_positions[0], kept);
}

TEST_F(ParticleSystemFixture, RemovalMovesQuadsWithTheirParticles) {
    // Particle 0 dies; particle 1 is far from the player and takes its place.
    // It must keep its own quad, never the dead particle's.
    system.AddParticle(At(0.0f));
    system.AddParticle(At(5000.0f));
    Vector3 nearSecond(5000, 0, 0);
    system.Step(&nearSecond);
    // Entry 4 is the first corner of particle 1, since particle 0 fills entries 0 to 3.
    const Vector3 secondQuad = system.m_positions[4];
    system.m_particles[0].dying = 1;
    // At age 1.0 the next step takes 1 - age below zero, so the particle dies in that step.
    system.m_particles[0].age = 1.0f;
    Vector3 origin(0, 0, 0);
    system.Step(&origin);
    ASSERT_EQ(system.ParticleCount(), 1);
    EXPECT_EQ(system.m_positions[0], secondQuad);
    EXPECT_GT(system.m_positions[0].x, 4000.0f);
}

TEST_F(ParticleSystemFixture, HoldsAtMostThreeHundredAndClears) {
    for (int i = 0; i < 310; ++i) system.AddParticle(At(static_cast<float>(i)));
    EXPECT_EQ(system.ParticleCount(), ParticleSystem::kMaxParticles);
    // A caller that pushes past the limit directly gets no write past the arrays.
    system.m_particles.push_back(At(1.0f));
    system.Step(nullptr);
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0);
}
