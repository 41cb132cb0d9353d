/*
 * Gathers a chain's bodies and rods into packed float lists, runs the passes over them in SIMD
 * lanes, and writes the results back. Solve drives it: Load copies positions, velocities, inverse
 * masses and rod data in, SolvePacked hands raw views of the lists to the eight-lane or the
 * four-lane solve, and Store copies the moved state out. The order matters, because Store relies
 * on the body and circle pointers that Load gathered and Solve drops at the end.
 */
#include "physics/ChainWaves.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "physics/RigidBody.h"
#include "physics/RodConstraint.h"
#include "physics/Shape.h"

// The eight-lane solve, in a file of its own built for AVX2.
void SolveWavesAvx2(const chain_waves::Lists& lists, int rodCount, int passes, float dt);

namespace {

using namespace chain_waves;

// Slots past the end of each packed list: the last eight lanes of a wave
// may read slots no rod of the wave names, and write them back unchanged;
// the second list is read from one slot on.
constexpr int kLaneSlack = 9;

}  // namespace

// Needs at least one rod, since Load reads the last one. The lists are members, so their capacity
// carries over from chain to chain.
bool ChainWaves::Solve(std::span<const RodOfTheStep> rods, int passes, float dt) {
#if defined(__SSE2__)
    const bool packed = Load(rods);
    // Load only reads the bodies, so when it refuses the chain nothing has moved and the caller
    // can still solve it another way.
    if (packed) {
        SolvePacked(static_cast<int>(rods.size()), passes, dt);
        Store();
    }
    // Only the step's records: no body is held past it.
    m_bodies.clear();
    // Runs after a refusal too, when Load may have stopped with this list shorter than the
    // bodies'.
    m_circles.clear();
    return packed;
#else
    (void)rods;
    (void)passes;
    (void)dt;
    return false;
#endif
}

bool ChainWaves::Load(std::span<const RodOfTheStep> rods) {
    m_bodies.clear();
    m_circles.clear();
    for (const RodOfTheStep& rod : rods) m_bodies.push_back(rod.a);
    // Each rod gives its first body, and the chain's far end is named only by the last rod's b: 3
    // rods give 4 bodies.
    m_bodies.push_back(rods.back().b);
    m_shapesFollow = true;
    for (RigidBody* body : m_bodies) {
        if (body->m_shapes.size() > 1) return false;
        Shape* circle = body->m_shapes.empty() ? nullptr : body->m_shapes.front();
        // One circle apart from its body is enough to make the whole chain carry circle positions
        // of their own. A body with no circle has no say.
        if (circle != nullptr && !SameXyzBits(circle->m_position, body->m_position)) m_shapesFollow = false;
        m_circles.push_back(circle);
    }

    const int rodCount = static_cast<int>(rods.size());
    // The even list is the longer one, with (rodCount + 2) / 2 bodies. With 4 rods, bodies 0, 2
    // and 4 take 3 slots, and the slack makes the stride 12.
    m_stride = (rodCount + 2) / 2 + kLaneSlack;
    // Every slot of the chain is written below; the slots past it are read
    // only by lanes that keep what they read, so whatever an earlier chain
    // left there stays unused.
    m_fields.resize(static_cast<std::size_t>(2 * kFieldCount * m_stride));
    m_rodFields.resize(static_cast<std::size_t>(2 * kRodFieldCount * m_stride));
    for (auto& limits : m_passLimit) limits.resize(static_cast<std::size_t>(m_stride));
    for (int i = 0; i <= rodCount; ++i) {
        const RigidBody& body = *m_bodies[static_cast<std::size_t>(i)];
        // Neighbours land in opposite lists: body 5 is odd slot 2 and body 6 is even slot 3, so
        // rod 5 takes its second end one slot further on than its first.
        const int parity = i & 1;
        const int slot = i >> 1;
        Slots(parity, kX)[slot] = body.m_position.x;
        Slots(parity, kY)[slot] = body.m_position.y;
        Slots(parity, kZ)[slot] = body.m_position.z;
        const Shape* circle = m_circles[static_cast<std::size_t>(i)];
        // The shape slots of a body without a circle stay unwritten, which is harmless because
        // Store reads them only where there is a circle.
        if (circle != nullptr && !m_shapesFollow) {
            Slots(parity, kShapeX)[slot] = circle->m_position.x;
            Slots(parity, kShapeY)[slot] = circle->m_position.y;
            Slots(parity, kShapeZ)[slot] = circle->m_position.z;
        }
        Slots(parity, kVelocityX)[slot] = body.m_velocity.x;
        Slots(parity, kVelocityY)[slot] = body.m_velocity.y;
        Slots(parity, kVelocityZ)[slot] = body.m_velocity.z;
        Slots(parity, kInverseMass)[slot] = body.m_inverseMass;
    }
    for (int i = 0; i < rodCount; ++i) {
        const RodConstraint& rod = *rods[static_cast<std::size_t>(i)].rod;
        const int parity = i & 1;
        const int slot = i >> 1;
        RodSlots(parity, kRest)[slot] = rod.m_restLength;
        // An end with no anchor adds -0, which leaves every value as it is.
        const Vector3 none(-0.0f, -0.0f, -0.0f);
        // A missing anchor must not become +0: adding +0 turns -0 into +0, and the result would
        // differ in its sign bit.
        const Vector3& anchorA = rod.m_anchorA != nullptr ? *rod.m_anchorA : none;
        const Vector3& anchorB = rod.m_anchorB != nullptr ? *rod.m_anchorB : none;
        RodSlots(parity, kAnchorAX)[slot] = anchorA.x;
        RodSlots(parity, kAnchorAY)[slot] = anchorA.y;
        RodSlots(parity, kAnchorAZ)[slot] = anchorA.z;
        RodSlots(parity, kAnchorBX)[slot] = anchorB.x;
        RodSlots(parity, kAnchorBY)[slot] = anchorB.y;
        RodSlots(parity, kAnchorBZ)[slot] = anchorB.z;
        m_passLimit[parity][static_cast<std::size_t>(slot)] = rod.m_passLimit;
    }
    return true;
}

#if defined(__SSE2__)

namespace {

// Four lanes of SSE2.
struct SseLanes {
    using Float = __m128;
    using Int = __m128i;
    static constexpr int kLanes = 4;
    static Float Zero() { return _mm_setzero_ps(); }
    static Float Splat(float value) { return _mm_set1_ps(value); }
    static Int SplatInt(int value) { return _mm_set1_epi32(value); }
    // The intrinsic takes the highest lane first, so lane 0 holds 0 and lane 3 holds 3.
    static Int LaneIndices() { return _mm_set_epi32(3, 2, 1, 0); }
    // Unaligned, because a run of slots may start anywhere in a list.
    static Float Load(const float* at) { return _mm_loadu_ps(at); }
    static void Store(float* at, Float value) { _mm_storeu_ps(at, value); }
    static Int LoadInt(const int32_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
    static Float Add(Float a, Float b) { return _mm_add_ps(a, b); }
    static Float Sub(Float a, Float b) { return _mm_sub_ps(a, b); }
    static Float Mul(Float a, Float b) { return _mm_mul_ps(a, b); }
    // Full division, like the root below, rounds each lane as scalar arithmetic does; the quicker
    // reciprocal estimates would not.
    static Float Div(Float a, Float b) { return _mm_div_ps(a, b); }
    static Float Sqrt(Float a) { return _mm_sqrt_ps(a); }
    static Float Xor(Float a, Float b) { return _mm_xor_ps(a, b); }
    // True when either side is NaN, while Equal is then false.
    static Float NotEqual(Float a, Float b) { return _mm_cmpneq_ps(a, b); }
    static Float Equal(Float a, Float b) { return _mm_cmpeq_ps(a, b); }
    // Keeps b where the mask is clear, not where it is set.
    static Float AndNot(Float mask, Float b) { return _mm_andnot_ps(mask, b); }
    // The lanes of picked where the mask is set, of kept elsewhere.
    static Float Choose(Float mask, Float picked, Float kept) {
        // Blends bit by bit, so each mask lane must be all ones or all zeros, as the comparisons
        // give.
        return _mm_or_ps(_mm_and_ps(mask, picked), _mm_andnot_ps(mask, kept));
    }
    static Int AddInt(Int a, Int b) { return _mm_add_epi32(a, b); }
    static Int SubInt(Int a, Int b) { return _mm_sub_epi32(a, b); }
    static Int EqualInt(Int a, Int b) { return _mm_cmpeq_epi32(a, b); }
    static Int LessInt(Int a, Int b) { return _mm_cmplt_epi32(a, b); }
    static Int OrMask(Int a, Int b) { return _mm_or_si128(a, b); }
    // Reinterprets the bits as a float mask without converting any number, so integer comparisons
    // can steer Choose.
    static Float AndMask(Int a, Int b) { return _mm_castsi128_ps(_mm_and_si128(a, b)); }
};

bool HasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    // The processor is asked once, and later calls reuse the answer.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

}  // namespace

void ChainWaves::SolvePacked(int rodCount, int passes, float dt) {
    // These are bare pointers into the vectors, so none of them may be resized until the solve
    // returns.
    const Lists lists{m_fields.data(), m_rodFields.data(), {m_passLimit[0].data(), m_passLimit[1].data()},
                      m_stride, kFieldCount, kRodFieldCount, m_shapesFollow};
    if (s_wideLanes && HasAvx2()) {
        SolveWavesAvx2(lists, rodCount, passes, dt);
    } else {
        SolveWaves<SseLanes>(lists, rodCount, passes, dt);
    }
}

#else

// Solve returns false before getting here when SSE2 is absent.
void ChainWaves::SolvePacked(int, int, float) {}

#endif

// Reverses Load's split by parity and slot. Inverse masses and rod data are inputs only and are
// not written back.
void ChainWaves::Store() const {
    for (std::size_t i = 0; i < m_bodies.size(); ++i) {
        RigidBody& body = *m_bodies[i];
        const int parity = static_cast<int>(i & 1);
        const std::size_t slot = i >> 1;
        auto field = [this, parity, slot](Field which) { return Slots(parity, which)[slot]; };
        body.m_position.x = field(kX);
        body.m_position.y = field(kY);
        body.m_position.z = field(kZ);
        if (Shape* circle = m_circles[i]) {
            // A circle that began exactly on its body receives the same additions, so the body's
            // result serves for both and the shape slots are not read.
            const bool follows = m_shapesFollow;
            circle->m_position.x = field(follows ? kX : kShapeX);
            circle->m_position.y = field(follows ? kY : kShapeY);
            circle->m_position.z = field(follows ? kZ : kShapeZ);
        }
        body.m_velocity.x = field(kVelocityX);
        body.m_velocity.y = field(kVelocityY);
        body.m_velocity.z = field(kVelocityZ);
    }
}
