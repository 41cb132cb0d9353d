/*
 * Answers overlap and containment questions from the offset between two shapes. For a turned box
 * the offset is rotated back, so the box counts as axis-aligned and only its half sizes matter. A
 * margin or radius widens the box along each axis, leaving its corners square. Touching counts as
 * a hit for boxes and rectangles, but not for circles.
 */
#include "engine/Geometry.h"

#include <cmath>

#include "engine/MathUtil.h"
#include "engine/Matrix4.h"

namespace {

bool OutsideBox(const Vector3& local, float margin, float halfWidth, float halfHeight) {
    return std::fabs(local.x) - margin > halfWidth || std::fabs(local.y) - margin > halfHeight;
}

}  // namespace

Vector3 IntoTurnedFrame(float x, float y, float z, float degrees) {
    if (degrees == 0.0f) return Vector3(x, y, z);
    return Matrix4::RotationZ(-degrees * kDegreesToRadians).RotateVector(Vector3(x, y, z));
}

bool CirclesOverlap(float radiusA, float radiusB, const Vector4& centreA, const Vector3& centreB) {
    float dx = centreA.x - centreB.x, dy = centreA.y - centreB.y, dz = centreA.z - centreB.z;
    float reach = radiusA + radiusB;
    // Comparing squares saves a root. Radii 2 and 3 at distance 5 give 25 < 25, so no overlap.
    return dx * dx + dy * dy + dz * dz < reach * reach;
}

bool CircleOverlapsOrientedBox(float radius, float halfWidth, float halfHeight, float degrees, const Vector4& point,
                               float boxX, float boxY) {
    Vector3 local = IntoTurnedFrame(point.x - boxX, point.y - boxY, point.z, degrees);
    return !OutsideBox(local, radius, halfWidth, halfHeight);
}

bool PointInOrientedBox(const Vector4& point, float margin, const Vector4& centre, float halfWidth, float halfHeight,
                        float degrees) {
    // With half sizes 3 and 1 turned by 90 degrees, the offset (0, 2) lands on the x axis at
    // distance 2 and is inside.
    Vector3 local = IntoTurnedFrame(point.x - centre.x, point.y - centre.y, point.z, degrees);
    return std::fabs(local.x) - margin <= halfWidth && std::fabs(local.y) - margin <= halfHeight;
}

bool PointInOrientedBoxXZ(const Vector4& point, float margin, const Vector4& centre, float halfWidth,
                          float halfHeight, float degrees) {
    Vector3 local = IntoTurnedFrame(point.x - centre.x, point.y, point.z - centre.z, degrees);
    return std::fabs(local.x) - margin <= halfWidth && std::fabs(local.z) - margin <= halfHeight;
}

bool PointInOrientedBoxYZ(const Vector4& point, float margin, const Vector4& centre, float halfWidth,
                          float halfHeight, float degrees) {
    Vector3 local = IntoTurnedFrame(point.x, point.y - centre.y, point.z - centre.z, degrees);
    return std::fabs(local.y) - margin <= halfWidth && std::fabs(local.z) - margin <= halfHeight;
}

bool IntersectSegmentPlane(float& t, Vector3& point, const Vector3& a, const Vector3& b, const Vector3& planePoint,
                           const Vector3& planeNormal) {
    Vector3 ab = b - a;
    float denominator = planeNormal.Dot(ab);
    // Also stops infinite and NaN input before the division.
    if (denominator == 0.0f || !std::isfinite(denominator)) return false;
    // The normal needs no unit length, as it cancels out. From z = 10 to z = -10 against the plane
    // z = 5, t is -5 / -20 = 0.25.
    t = planeNormal.Dot(planePoint - a) / denominator;
    // On this miss t has already been written, but point has not.
    if (t < 0.0f || t > 1.0f) return false;
    point = a + ab * t;
    return true;
}

bool RectsOverlap(float halfWidthA, float halfHeightA, float halfWidthB, float halfHeightB, float xA, float yA,
                  float xB, float yB) {
    return std::fabs(xA - xB) - halfWidthA <= halfWidthB && std::fabs(yA - yB) - halfHeightA <= halfHeightB;
}
