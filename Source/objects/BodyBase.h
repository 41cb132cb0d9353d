#pragma once

#include "physics/RigidBody.h"

// The plain physical body. Every kind now stands on its own base (RigidBody,
// Interactable, Trigger or a collection); this name is kept for code that
// still spells the body class this way.
using BodyBase = RigidBody;
