#pragma once

#include <optional>

#include "engine/Geometry.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "physics/BoundingCircle.h"
#include "physics/Contact.h"

class Shape;
class CircleShape;
class BoxShape;
class LineShape;
class PolygonShape;

// The shape-against-shape tests of the collision pass, and the small tests
// that contact pruning shares. The moving party of a solid test is always
// read as a circle (MovingRadius). Every test here only answers: a solid test
// gives the contact it found (its bodies, penetration, normal, restitution
// and friction), and Physics records it and marks the bodies and shapes.

// The radius a shape is tested with as the moving party: a circle's radius,
// the half width of a box, polygon or curve, and 0 for a line (a line on the
// moving side acts as its midpoint).
float MovingRadius(const Shape& shape);

std::optional<Contact> CircleCircleContact(const Shape& a, const CircleShape& b);
std::optional<Contact> CircleLineContact(const Shape& a, const LineShape& line);

// The edge of a polygon that pushes a circle, and its contact.
struct PolygonContact {
    Contact contact;
    const LineShape* edge = nullptr;
};
// The first edge, in outline order, that faces the circle, lies within reach
// and gives a contact. The edges are tested as parts of the polygon's body,
// whatever owner they hold.
std::optional<PolygonContact> CirclePolygonContact(const PolygonShape& polygon, const Shape& a);
std::optional<Contact> CircleBoxContact(const Shape& a, const BoxShape& box);

bool OverlapCircles(const Shape& s, const Shape& t);
bool OverlapCircleLine(const LineShape& line, const Shape& a);
bool OverlapCircleBox(const Shape& a, const BoxShape& box);

bool CircleNearLine(const LineShape& line, const Vector4& point, float margin);
bool CircleNearCircle(const CircleShape& circle, float margin, const Vector3& point);
bool PointNearBox(const BoxShape& box, float margin, const Vector3& point);

