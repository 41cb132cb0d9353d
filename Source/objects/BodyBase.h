#pragma once

#include "objects/Model.h"

// The base of the kinds that are physical bodies: characters, masses and the
// world kinds. Until the body class lands they are drawn models; then this
// names RigidBody and every such kind moves onto it in one place.
//
// Physics treats an announced object with the solid or sensor flag as a body,
// so this must name RigidBody as soon as Physics registers bodies.
using BodyBase = Model;
