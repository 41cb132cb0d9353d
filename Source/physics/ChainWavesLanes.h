#pragma once

// The waves of a chain's passes (see ChainWaves.h) over its packed lists, for
// a kind of lanes: four-lane SSE2 or eight-lane AVX2. Each translation unit
// that instantiates it does so with lanes of its own, built for its own
// instruction set; nothing here is a function that is not a template of the
// lanes, so no copy built for one set is taken by code built for another.

#include <cstdint>

namespace chain_waves {

// Where a chain's packed lists are: the fields of the bodies and of the
// rods by parity and slot, stride floats apart, and each parity's pass
// limits.
struct Lists {
    float* fields;
    const float* rodFields;
    const int32_t* passLimit[2];
    int stride;
    int fieldCount;
    int rodFieldCount;
    // Every circle stands where its body does, to the bit: it then moves as
    // its body does, and its slots are left alone.
    bool shapesFollow;
};

enum Field { kX, kY, kZ, kShapeX, kShapeY, kShapeZ, kVelocityX, kVelocityY, kVelocityZ, kInverseMass, kFieldCount };
enum RodField { kRest, kAnchorAX, kAnchorAY, kAnchorAZ, kAnchorBX, kAnchorBY, kAnchorBZ, kRodFieldCount };

// Rod r = 2m + q of a wave (q its parity) joins body r, slot m of the q list,
// and body r + 1, slot m + q of the other list. Each lane does what the
// single rod's solve does, in its order:
// - d = (a + a's anchor) - (b + b's anchor), length = sqrt((dx² + dy²) + dz²),
//   and n = d / length unless the length is 0;
// - k = (length - rest) / (b's inverse mass + a's), and nothing moves when
//   that sum is 0;
// - b and its circle move by n (b's inverse mass k), a and its circle by
//   -n (a's inverse mass k);
// - each velocity gains its body's move, the new position less the old, over
//   dt.
// The single solve skips the dz² term when dz is ±0, where it adds +0 to a
// sum of squares that is never -0: adding it always gives the same bits.
template <class L, bool kMoveShapes, int kStride>
void SolveWavesWith(const Lists& lists, int rodCount, int passes, float dt) {
    using F = typename L::Float;
    using I = typename L::Int;
    const F zero = L::Zero();
    const F signBit = L::Splat(-0.0f);
    const F step = L::Splat(dt);
    const I laneSlots = L::LaneIndices();
    const I zeroPass = L::SplatInt(0);
    const bool timed = dt != 0.0f;
    // A stride known here puts every field at a fixed offset from its
    // list's start, so a wave holds two pointers where it would hold thirty.
    const int stride = kStride > 0 ? kStride : lists.stride;

    for (int wave = 0; wave < rodCount + 2 * (passes - 1); ++wave) {
        const int firstPass = (wave - rodCount + 2) / 2;
        const int first = firstPass > 0 ? firstPass : 0;
        const int lastPass = wave / 2;
        const int last = lastPass < passes - 1 ? lastPass : passes - 1;
        const int parity = wave & 1;
        const int half = wave >> 1;
        // Pass p's rod of this wave is in slot half - p.
        const int low = half - last;
        const int high = half - first;
        float* const aList = lists.fields + parity * kFieldCount * stride;
        float* const bList = lists.fields + (1 - parity) * kFieldCount * stride + parity;
        const float* const rodList = lists.rodFields + parity * kRodFieldCount * stride;
        auto a = [aList, stride](int field) { return aList + field * stride; };
        auto b = [bList, stride](int field) { return bList + field * stride; };
        auto rod = [rodList, stride](int field) { return rodList + field * stride; };
        const int32_t* passLimit = lists.passLimit[parity];
        const I halfLanes = L::SplatInt(half);
        const I endSlot = L::SplatInt(high + 1);

        for (int m = low; m <= high; m += L::kLanes) {
            // A lane runs when its slot is the wave's and its pass is the
            // first or within its rod's limit.
            const I slot = L::AddInt(L::SplatInt(m), laneSlots);
            const I pass = L::SubInt(halfLanes, slot);
            const I limit = L::LoadInt(passLimit + m);
            const F runs = L::AndMask(L::OrMask(L::EqualInt(pass, zeroPass), L::LessInt(pass, limit)),
                                      L::LessInt(slot, endSlot));

            const F ax = L::Load(a(kX) + m);
            const F ay = L::Load(a(kY) + m);
            const F az = L::Load(a(kZ) + m);
            const F bx = L::Load(b(kX) + m);
            const F by = L::Load(b(kY) + m);
            const F bz = L::Load(b(kZ) + m);
            auto anchored = [m](F at, const float* anchor) { return L::Add(at, L::Load(anchor + m)); };
            const F dx = L::Sub(anchored(ax, rod(kAnchorAX)), anchored(bx, rod(kAnchorBX)));
            const F dy = L::Sub(anchored(ay, rod(kAnchorAY)), anchored(by, rod(kAnchorBY)));
            const F dz = L::Sub(anchored(az, rod(kAnchorAZ)), anchored(bz, rod(kAnchorBZ)));
            F lengthSquared = L::Add(L::Mul(dx, dx), L::Mul(dy, dy));
            lengthSquared = L::Add(lengthSquared, L::Mul(dz, dz));
            const F length = L::Sqrt(lengthSquared);
            // Not-equal is true for a NaN length, which the single solve
            // divides by too.
            const F divides = L::NotEqual(length, zero);
            const F nx = L::Choose(divides, L::Div(dx, length), dx);
            const F ny = L::Choose(divides, L::Div(dy, length), dy);
            const F nz = L::Choose(divides, L::Div(dz, length), dz);

            const F inverseA = L::Load(a(kInverseMass) + m);
            const F inverseB = L::Load(b(kInverseMass) + m);
            const F inverseSum = L::Add(inverseB, inverseA);
            const F moves = L::AndNot(L::Equal(inverseSum, zero), runs);
            const F k = L::Div(L::Sub(length, L::Load(rod(kRest) + m)), inverseSum);
            const F shareB = L::Mul(inverseB, k);
            const F shareA = L::Mul(inverseA, k);
            const F moveBx = L::Mul(nx, shareB);
            const F moveBy = L::Mul(ny, shareB);
            const F moveBz = L::Mul(nz, shareB);
            const F moveAx = L::Mul(L::Xor(nx, signBit), shareA);
            const F moveAy = L::Mul(L::Xor(ny, signBit), shareA);
            const F moveAz = L::Mul(L::Xor(nz, signBit), shareA);

            const F newBx = L::Add(bx, moveBx);
            const F newBy = L::Add(by, moveBy);
            const F newBz = L::Add(bz, moveBz);
            const F newAx = L::Add(ax, moveAx);
            const F newAy = L::Add(ay, moveAy);
            const F newAz = L::Add(az, moveAz);
            auto move = [moves, m](float* field, F amount) {
                const F old = L::Load(field + m);
                L::Store(field + m, L::Choose(moves, L::Add(old, amount), old));
            };
            L::Store(b(kX) + m, L::Choose(moves, newBx, bx));
            L::Store(b(kY) + m, L::Choose(moves, newBy, by));
            L::Store(b(kZ) + m, L::Choose(moves, newBz, bz));
            L::Store(a(kX) + m, L::Choose(moves, newAx, ax));
            L::Store(a(kY) + m, L::Choose(moves, newAy, ay));
            L::Store(a(kZ) + m, L::Choose(moves, newAz, az));
            if constexpr (kMoveShapes) {
                move(b(kShapeX), moveBx);
                move(b(kShapeY), moveBy);
                move(b(kShapeZ), moveBz);
                move(a(kShapeX), moveAx);
                move(a(kShapeY), moveAy);
                move(a(kShapeZ), moveAz);
            }
            if (timed) {
                move(a(kVelocityX), L::Div(L::Sub(newAx, ax), step));
                move(a(kVelocityY), L::Div(L::Sub(newAy, ay), step));
                move(a(kVelocityZ), L::Div(L::Sub(newAz, az), step));
                move(b(kVelocityX), L::Div(L::Sub(newBx, bx), step));
                move(b(kVelocityY), L::Div(L::Sub(newBy, by), step));
                move(b(kVelocityZ), L::Div(L::Sub(newBz, bz), step));
            }
        }
    }
}

template <class L>
void SolveWaves(const Lists& lists, int rodCount, int passes, float dt) {
    if (lists.shapesFollow) {
        SolveWavesWith<L, false, 0>(lists, rodCount, passes, dt);
    } else {
        SolveWavesWith<L, true, 0>(lists, rodCount, passes, dt);
    }
}

}  // namespace chain_waves
