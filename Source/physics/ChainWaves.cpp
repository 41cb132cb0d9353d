#include "physics/ChainWaves.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "physics/RigidBody.h"
#include "physics/RodConstraint.h"
#include "physics/Shape.h"

namespace {

// Slots past the end of each packed list: the last four lanes of a wave may
// read slots no rod of the wave names, and write them back unchanged.
constexpr int kLaneSlack = 5;

}  // namespace

bool ChainWaves::Solve(const std::vector<RodOfTheStep>& rods, int passes, float dt) {
#if defined(__SSE2__)
    const bool packed = Load(rods);
    if (packed) {
        SolvePacked(static_cast<int>(rods.size()), passes, dt);
        Store();
    }
    // Only the step's records: no body is held past it.
    m_bodies.clear();
    m_circles.clear();
    return packed;
#else
    (void)rods;
    (void)passes;
    (void)dt;
    return false;
#endif
}

bool ChainWaves::Load(const std::vector<RodOfTheStep>& rods) {
    m_bodies.clear();
    m_circles.clear();
    for (const RodOfTheStep& rod : rods) m_bodies.push_back(rod.a);
    m_bodies.push_back(rods.back().b);
    for (RigidBody* body : m_bodies) {
        if (body->m_shapes.size() > 1) return false;
        m_circles.push_back(body->m_shapes.empty() ? nullptr : body->m_shapes.front());
    }

    const int rodCount = static_cast<int>(rods.size());
    m_stride = (rodCount + 2) / 2 + kLaneSlack;
    m_fields.assign(static_cast<std::size_t>(2 * kFieldCount * m_stride), 0.0f);
    m_rodFields.assign(static_cast<std::size_t>(2 * kRodFieldCount * m_stride), 0.0f);
    for (auto& limits : m_passLimit) limits.assign(static_cast<std::size_t>(m_stride), 0);
    for (int i = 0; i <= rodCount; ++i) {
        const RigidBody& body = *m_bodies[static_cast<std::size_t>(i)];
        const int parity = i & 1;
        const int slot = i >> 1;
        Slots(parity, kX)[slot] = body.m_position.x;
        Slots(parity, kY)[slot] = body.m_position.y;
        Slots(parity, kZ)[slot] = body.m_position.z;
        if (const Shape* circle = m_circles[static_cast<std::size_t>(i)]) {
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

// The lanes of picked where the mask is set, of kept elsewhere.
inline __m128 Choose(__m128 mask, __m128 picked, __m128 kept) {
    return _mm_or_ps(_mm_and_ps(mask, picked), _mm_andnot_ps(mask, kept));
}

}  // namespace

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
void ChainWaves::SolvePacked(int rodCount, int passes, float dt) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const __m128 step = _mm_set1_ps(dt);
    const __m128i laneSlots = _mm_set_epi32(3, 2, 1, 0);
    const __m128i zeroPass = _mm_setzero_si128();
    const bool timed = dt != 0.0f;

    for (int wave = 0; wave < rodCount + 2 * (passes - 1); ++wave) {
        const int first = std::max(0, (wave - rodCount + 2) / 2);
        const int last = std::min(passes - 1, wave / 2);
        const int parity = wave & 1;
        const int half = wave >> 1;
        // Pass p's rod of this wave is in slot half - p.
        const int low = half - last;
        const int high = half - first;
        float* a[kFieldCount];
        float* b[kFieldCount];
        for (int field = 0; field < kFieldCount; ++field) {
            a[field] = Slots(parity, static_cast<Field>(field));
            b[field] = Slots(1 - parity, static_cast<Field>(field)) + parity;
        }
        const float* rod[kRodFieldCount];
        for (int field = 0; field < kRodFieldCount; ++field) rod[field] = RodSlots(parity, static_cast<RodField>(field));
        const int32_t* passLimit = m_passLimit[parity].data();
        const __m128i halfLanes = _mm_set1_epi32(half);
        const __m128i endSlot = _mm_set1_epi32(high + 1);

        for (int m = low; m <= high; m += 4) {
            // A lane runs when its slot is the wave's and its pass is the
            // first or within its rod's limit.
            const __m128i slot = _mm_add_epi32(_mm_set1_epi32(m), laneSlots);
            const __m128i pass = _mm_sub_epi32(halfLanes, slot);
            const __m128i limit = _mm_loadu_si128(reinterpret_cast<const __m128i*>(passLimit + m));
            __m128i runs = _mm_or_si128(_mm_cmpeq_epi32(pass, zeroPass), _mm_cmplt_epi32(pass, limit));
            runs = _mm_and_si128(runs, _mm_cmplt_epi32(slot, endSlot));

            const __m128 ax = _mm_loadu_ps(a[kX] + m);
            const __m128 ay = _mm_loadu_ps(a[kY] + m);
            const __m128 az = _mm_loadu_ps(a[kZ] + m);
            const __m128 bx = _mm_loadu_ps(b[kX] + m);
            const __m128 by = _mm_loadu_ps(b[kY] + m);
            const __m128 bz = _mm_loadu_ps(b[kZ] + m);
            auto anchored = [m](__m128 at, const float* anchor) { return _mm_add_ps(at, _mm_loadu_ps(anchor + m)); };
            const __m128 dx = _mm_sub_ps(anchored(ax, rod[kAnchorAX]), anchored(bx, rod[kAnchorBX]));
            const __m128 dy = _mm_sub_ps(anchored(ay, rod[kAnchorAY]), anchored(by, rod[kAnchorBY]));
            const __m128 dz = _mm_sub_ps(anchored(az, rod[kAnchorAZ]), anchored(bz, rod[kAnchorBZ]));
            __m128 lengthSquared = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
            lengthSquared = _mm_add_ps(lengthSquared, _mm_mul_ps(dz, dz));
            const __m128 length = _mm_sqrt_ps(lengthSquared);
            // Not-equal is true for a NaN length, which the single solve
            // divides by too.
            const __m128 divides = _mm_cmpneq_ps(length, zero);
            const __m128 nx = Choose(divides, _mm_div_ps(dx, length), dx);
            const __m128 ny = Choose(divides, _mm_div_ps(dy, length), dy);
            const __m128 nz = Choose(divides, _mm_div_ps(dz, length), dz);

            const __m128 inverseA = _mm_loadu_ps(a[kInverseMass] + m);
            const __m128 inverseB = _mm_loadu_ps(b[kInverseMass] + m);
            const __m128 inverseSum = _mm_add_ps(inverseB, inverseA);
            const __m128 moves = _mm_andnot_ps(_mm_cmpeq_ps(inverseSum, zero), _mm_castsi128_ps(runs));
            const __m128 k = _mm_div_ps(_mm_sub_ps(length, _mm_loadu_ps(rod[kRest] + m)), inverseSum);
            const __m128 shareB = _mm_mul_ps(inverseB, k);
            const __m128 shareA = _mm_mul_ps(inverseA, k);
            const __m128 moveBx = _mm_mul_ps(nx, shareB);
            const __m128 moveBy = _mm_mul_ps(ny, shareB);
            const __m128 moveBz = _mm_mul_ps(nz, shareB);
            const __m128 moveAx = _mm_mul_ps(_mm_xor_ps(nx, signBit), shareA);
            const __m128 moveAy = _mm_mul_ps(_mm_xor_ps(ny, signBit), shareA);
            const __m128 moveAz = _mm_mul_ps(_mm_xor_ps(nz, signBit), shareA);

            const __m128 newBx = _mm_add_ps(bx, moveBx);
            const __m128 newBy = _mm_add_ps(by, moveBy);
            const __m128 newBz = _mm_add_ps(bz, moveBz);
            const __m128 newAx = _mm_add_ps(ax, moveAx);
            const __m128 newAy = _mm_add_ps(ay, moveAy);
            const __m128 newAz = _mm_add_ps(az, moveAz);
            auto move = [moves, m](float* field, __m128 amount) {
                const __m128 old = _mm_loadu_ps(field + m);
                _mm_storeu_ps(field + m, Choose(moves, _mm_add_ps(old, amount), old));
            };
            _mm_storeu_ps(b[kX] + m, Choose(moves, newBx, bx));
            _mm_storeu_ps(b[kY] + m, Choose(moves, newBy, by));
            _mm_storeu_ps(b[kZ] + m, Choose(moves, newBz, bz));
            _mm_storeu_ps(a[kX] + m, Choose(moves, newAx, ax));
            _mm_storeu_ps(a[kY] + m, Choose(moves, newAy, ay));
            _mm_storeu_ps(a[kZ] + m, Choose(moves, newAz, az));
            move(b[kShapeX], moveBx);
            move(b[kShapeY], moveBy);
            move(b[kShapeZ], moveBz);
            move(a[kShapeX], moveAx);
            move(a[kShapeY], moveAy);
            move(a[kShapeZ], moveAz);
            if (timed) {
                move(a[kVelocityX], _mm_div_ps(_mm_sub_ps(newAx, ax), step));
                move(a[kVelocityY], _mm_div_ps(_mm_sub_ps(newAy, ay), step));
                move(a[kVelocityZ], _mm_div_ps(_mm_sub_ps(newAz, az), step));
                move(b[kVelocityX], _mm_div_ps(_mm_sub_ps(newBx, bx), step));
                move(b[kVelocityY], _mm_div_ps(_mm_sub_ps(newBy, by), step));
                move(b[kVelocityZ], _mm_div_ps(_mm_sub_ps(newBz, bz), step));
            }
        }
    }
}

#else

void ChainWaves::SolvePacked(int, int, float) {}

#endif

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
            circle->m_position.x = field(kShapeX);
            circle->m_position.y = field(kShapeY);
            circle->m_position.z = field(kShapeZ);
        }
        body.m_velocity.x = field(kVelocityX);
        body.m_velocity.y = field(kVelocityY);
        body.m_velocity.z = field(kVelocityZ);
    }
}
