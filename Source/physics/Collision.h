#pragma once

#include <vector>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "physics/BoundingCircle.h"
#include "physics/Contact.h"

class Shape;
class CircleShape;
class BoxShape;
class LineShape;
class PolygonShape;

// The shape-against-shape tests of the collision pass, and the small geometric
// tests that contact pruning, picking and the editor share. The moving party
// of a solid test is always read as a circle (MovingRadius); solid tests
// append to the step's contact list and write the bodies' contact state.

// The program-wide contact list of the step under way.
std::vector<Contact>& StepContacts();

// The radius a shape is tested with as the moving party: a circle's radius,
// the half width of a box, polygon or curve, and 0 for a line (a line on the
// moving side acts as its midpoint).
float MovingRadius(Shape& shape);

bool CollideCircles(Shape& a, CircleShape& b);
bool CollideCircleLine(Shape& a, LineShape& line);
bool CollideCirclePolygon(PolygonShape& polygon, Shape& a);
bool CollideCircleBox(Shape& a, BoxShape& box);

bool OverlapCircles(Shape& s, Shape& t);
bool OverlapCircleLine(LineShape& line, Shape& a);
bool OverlapCircleBox(Shape& a, BoxShape& box);

bool CircleNearLine(const LineShape& line, const Vector4& point, float margin);
bool CircleNearCircle(const CircleShape& circle, float margin, const Vector3& point);
bool PointNearBox(const BoxShape& box, float margin, const Vector3& point);

// Inline: the broad phase calls it once for every ordered pair of bodies.
inline bool BoundingCirclesOverlap(const BoundingCircle& a, const BoundingCircle& b) {
    const Vector4& p = *a.centre;
    const Vector4& q = *b.centre;
    float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    float reach = a.radius + b.radius;
    return dx * dx + dy * dy + dz * dz < reach * reach;
}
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
