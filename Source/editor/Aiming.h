#pragma once

#include "engine/Vector3.h"

// Which way an aimed object's vector stands from its line toward the cursor.
// A pod's up vector stands a quarter turn counter-clockwise from the line (it
// lets the player out along the line); a launch pole's a quarter turn
// clockwise; a gate and a vulture cannon take the line as it is.
enum class AimTurn { None, Clockwise, CounterClockwise };

// The unit vector from a position toward a point (x, y, z), turned a quarter
// turn about z as asked. When the point lies on the position there is no
// direction to take: the answer is false and `out` keeps what it held.
bool AimToward(const Vector3& from, const Vector3& to, AimTurn turn, Vector3& out);

// The angle in degrees between two unit vectors. The cosine is clamped to
// [-1, 1], so rounding never takes acos outside its domain.
float AngleBetweenDegrees(const Vector3& a, const Vector3& b);
