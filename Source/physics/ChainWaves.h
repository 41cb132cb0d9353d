#pragma once

// The rods of one step's passes over a single chain of plain masses (a
// rope), solved in waves: wave t solves rod t - 2p of every pass p that has
// one. A rod moves only its own two bodies, so each body is moved by the
// same rods in the same order as pass by pass: rod i of pass p comes after
// rod i - 1 of its pass and rods i and i + 1 of the pass before (waves t - 1
// and t - 2), and before rod i - 1 of the next pass (wave t + 1).
//
// The rods of one wave share no body, and they all have the same parity, so
// with the bodies kept in two packed lists, even ones and odd ones, a wave
// reads and writes two runs of neighbouring slots. Four rods (eight where
// the processor has AVX2) are then solved at once, lane by lane with the
// same operations as one rod alone: each lane's sums, products, quotients
// and roots round as the single rod's do.

#include <cstdint>
#include <span>
#include <vector>

#include "physics/ChainWavesLanes.h"

class RigidBody;
class RodConstraint;
class Shape;

// A rod of one step's passes with its two bodies looked up once: nothing is
// killed while the passes run, so the bodies stay what they were at the
// first pass.
struct RodOfTheStep {
    RodConstraint* rod = nullptr;
    RigidBody* a = nullptr;
    RigidBody* b = nullptr;
    // Both bodies are plain masses: moving one is adding to its position and
    // its circles', which the solve does in place of the virtual call.
    bool plain = false;
};

class ChainWaves {
public:
    // Solves the passes over the chain, rod i joining rods[i].a and
    // rods[i].b = rods[i + 1].a, every body a plain mass and no body twice.
    // False, with nothing moved, when a body is one the packed lists cannot
    // carry (one of more than one circle) or the processor has no four-lane
    // arithmetic: the caller solves the waves one rod at a time.
    bool Solve(std::span<const RodOfTheStep> rods, int passes, float dt);

    // Whether the eight-lane solve may run where the processor has AVX2;
    // cleared, every processor takes the four-lane one (the tests run both).
    static inline bool s_wideLanes = true;

private:
    using Field = chain_waves::Field;
    using RodField = chain_waves::RodField;
    static constexpr int kFieldCount = chain_waves::kFieldCount;
    static constexpr int kRodFieldCount = chain_waves::kRodFieldCount;

    bool Load(std::span<const RodOfTheStep> rods);
    void SolvePacked(int rodCount, int passes, float dt);
    void Store() const;

    float* Slots(int parity, Field field) { return &m_fields[(parity * kFieldCount + field) * m_stride]; }
    const float* Slots(int parity, Field field) const { return &m_fields[(parity * kFieldCount + field) * m_stride]; }
    float* RodSlots(int parity, RodField field) { return &m_rodFields[(parity * kRodFieldCount + field) * m_stride]; }

    int m_stride = 0;
    bool m_shapesFollow = false;
    std::vector<float> m_fields;
    // By parity and slot, as the bodies: rod 2m + q is in slot m of the q
    // lists.
    std::vector<float> m_rodFields;
    std::vector<int32_t> m_passLimit[2];
    std::vector<RigidBody*> m_bodies;
    std::vector<Shape*> m_circles;
};
