// The chain's waves eight lanes at a time, built for AVX2 (the build gives
// this file alone that instruction set; ChainWaves calls it only on a
// processor that has it).

#include "physics/ChainWavesLanes.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

void SolveWavesAvx2(const chain_waves::Lists& lists, int rodCount, int passes, float dt);

#if defined(__AVX2__)

namespace {

// Eight lanes of AVX2, each doing what a lane of four does. Fused
// multiply-adds are not enabled for this file: each product rounds apart.
struct AvxLanes {
    using Float = __m256;
    using Int = __m256i;
    static constexpr int kLanes = 8;
    static Float Zero() { return _mm256_setzero_ps(); }
    static Float Splat(float value) { return _mm256_set1_ps(value); }
    static Int SplatInt(int value) { return _mm256_set1_epi32(value); }
    static Int LaneIndices() { return _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0); }
    static Float Load(const float* at) { return _mm256_loadu_ps(at); }
    static void Store(float* at, Float value) { _mm256_storeu_ps(at, value); }
    static Int LoadInt(const int32_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
    static Float Add(Float a, Float b) { return _mm256_add_ps(a, b); }
    static Float Sub(Float a, Float b) { return _mm256_sub_ps(a, b); }
    static Float Mul(Float a, Float b) { return _mm256_mul_ps(a, b); }
    static Float Div(Float a, Float b) { return _mm256_div_ps(a, b); }
    static Float Sqrt(Float a) { return _mm256_sqrt_ps(a); }
    static Float Xor(Float a, Float b) { return _mm256_xor_ps(a, b); }
    // Unordered not-equal, as SSE's: true for a NaN.
    static Float NotEqual(Float a, Float b) { return _mm256_cmp_ps(a, b, _CMP_NEQ_UQ); }
    static Float Equal(Float a, Float b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
    static Float AndNot(Float mask, Float b) { return _mm256_andnot_ps(mask, b); }
    // Every mask lane is all ones or all zeros: a blend picks as the
    // and-or of four lanes does, in one step.
    static Float Choose(Float mask, Float picked, Float kept) { return _mm256_blendv_ps(kept, picked, mask); }
    static Int AddInt(Int a, Int b) { return _mm256_add_epi32(a, b); }
    static Int SubInt(Int a, Int b) { return _mm256_sub_epi32(a, b); }
    static Int EqualInt(Int a, Int b) { return _mm256_cmpeq_epi32(a, b); }
    static Int LessInt(Int a, Int b) { return _mm256_cmpgt_epi32(b, a); }
    static Int OrMask(Int a, Int b) { return _mm256_or_si256(a, b); }
    static Float AndMask(Int a, Int b) { return _mm256_castsi256_ps(_mm256_and_si256(a, b)); }
};

}  // namespace

void SolveWavesAvx2(const chain_waves::Lists& lists, int rodCount, int passes, float dt) {
    chain_waves::SolveWaves<AvxLanes>(lists, rodCount, passes, dt);
}

#else

// No AVX2 in this build: never called.
void SolveWavesAvx2(const chain_waves::Lists&, int, int, float) {}

#endif
