#pragma once

// Scalar helpers shared by the vector, matrix and curve types.

constexpr float kPi = 3.14159265f;
// Degrees become radians with this single-precision factor everywhere, so that
// every rotation built from degrees agrees to the last bit.
constexpr float kDegreesToRadians = 0.017453292f;

inline float DegreesToRadians(float degrees) { return degrees * kDegreesToRadians; }

// True when value lies in [centre - tolerance, centre + tolerance], both ends included.
// Note the argument order: tolerance first, then the value, then the centre.
inline bool IsWithin(float tolerance, float value, float centre)
{
    return centre - tolerance <= value && value <= centre + tolerance;
}

// x raised to an integer power by squaring over the bits of |n|. The magnitude is
// taken in unsigned arithmetic so that the most negative int has one too.
// Zero to a negative power is +infinity, as 1 / 0 gives in floating point.
inline float PowInt(float x, int n)
{
    unsigned int magnitude = n < 0 ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
    float result = 1.0f;
    float square = x;
    while (magnitude != 0)
    {
        if (magnitude & 1u)
        {
            result *= square;
        }
        square *= square;
        magnitude >>= 1;
    }
    return n < 0 ? 1.0f / result : result;
}

// Sums and conversions of counts that a file can push to the int's ends stop
// there instead of overflowing.
inline int SaturatingAdd(int a, int b)
{
    const long long sum = static_cast<long long>(a) + static_cast<long long>(b);
    if (sum > 2147483647LL) return 2147483647;
    if (sum < -2147483647LL - 1LL) return -2147483647 - 1;
    return static_cast<int>(sum);
}

// A double as an int, held to [low, high]; NaN gives low.
inline int SaturatingInt(double value, int low, int high)
{
    if (!(value >= static_cast<double>(low))) return low;
    if (value >= static_cast<double>(high)) return high;
    return static_cast<int>(value);
}
