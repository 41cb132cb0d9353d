#pragma once

class Object;
class PolygonShape;

// The outline polygon of a land (or of any polygon collection) that the
// ground tools slide objects along and pick ranges on; null for any other
// object.
PolygonShape* OutlineOf(Object* object);
