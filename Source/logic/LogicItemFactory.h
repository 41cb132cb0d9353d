#pragma once

#include <cstddef>
#include <cstdint>

class GameEngine;
class Interactable;
class LogicItem;

// Builds the logic item of a kind in a block of GameLogic's item pool.
struct LogicItemFactory {
    // True for the kinds that build an item: 0 to 21 but 5 and 14.
    static bool Builds(int32_t kind);
    // Constructs the item in the block; null (and the block untouched) for a
    // kind that builds nothing or a null owner.
    static LogicItem* Build(void* block, GameEngine& engine, int32_t kind, Interactable* owner);
    // The size of the largest item class: the element size of the pool.
    static std::size_t LargestItemSize();
    // The path effect that shows a mover's path: 0 -> 13, 1 -> 15, 2 -> 16,
    // 3 -> 20; any other kind answers 0.
    static int32_t PathEffectTypeOf(int32_t moverKind);
};
