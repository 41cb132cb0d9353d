#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/ObjectType.h"

class GameEngine;
class Object;

// The factory of every object type id: one table row per id naming the class
// it builds and the function that constructs it in a pool block, made from the
// kinds list in ObjectType.h.
struct ObjectFactory {
    using BuildFunction = Object* (*)(void* block, GameEngine& engine);

    struct Row {
        int32_t type;
        const char* className;  // null for ids that build nothing
        BuildFunction build;
    };

    // Ids 0 to the last kind's id.
    static constexpr int32_t kRowCount = ObjectKind::kRowCount;

    // The row of an id that builds something, or null.
    static const Row* Find(int32_t type);
    static const Row* Rows();
    // The size of the largest object class: the element size of the pool.
    static std::size_t LargestObjectSize();
};
