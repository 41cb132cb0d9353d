#pragma once

#include "engine/Vector3.h"
#include "engine/Vector4.h"

// Small geometric predicates that physics, picking and the editor share. They
// read their arguments and answer; nothing is written.

// The offset (x, y, z) turned by -degrees about z: the offset as seen from a
// frame turned by degrees. No angle leaves it as it is.
Vector3 IntoTurnedFrame(float x, float y, float z, float degrees);

bool CirclesOverlap(float radiusA, float radiusB, const Vector4& centreA, const Vector3& centreB);
bool CircleOverlapsOrientedBox(float radius, float halfWidth, float halfHeight, float degrees, const Vector4& point,
                               float boxX, float boxY);
bool PointInOrientedBox(const Vector4& point, float margin, const Vector4& centre, float halfWidth, float halfHeight,
                        float degrees);
bool PointInOrientedBoxXZ(const Vector4& point, float margin, const Vector4& centre, float halfWidth,
                          float halfHeight, float degrees);
bool PointInOrientedBoxYZ(const Vector4& point, float margin, const Vector4& centre, float halfWidth,
                          float halfHeight, float degrees);
// False for a segment parallel to the plane, which meets it nowhere or
// everywhere; t is then left as it was.
bool IntersectSegmentPlane(float& t, Vector3& point, const Vector3& a, const Vector3& b, const Vector3& planePoint,
                           const Vector3& planeNormal);
bool RectsOverlap(float halfWidthA, float halfHeightA, float halfWidthB, float halfHeightB, float xA, float yA,
                  float xB, float yB);
