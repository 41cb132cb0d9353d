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
