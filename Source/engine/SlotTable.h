#pragma once

#include <cstdint>
#include <vector>

// Slots that stand for objects which may die while others still hold them.
// A slot pairs an address with a generation; a handle made from a slot reads
// the address only while the generation is the one it was made with. Freeing
// a slot bumps its generation, so every handle made before reads null, and a
// reused slot never answers an old handle.
class SlotTable {
public:
    struct Handle {
        uint32_t slot = 0;  // 0 is "no slot"
        uint32_t generation = 0;
    };

    // A new slot for the address; the handle reads it until the slot is freed.
    Handle Allocate(void* address);
    // The address the handle stands for, or null once its slot was freed.
    void* Resolve(Handle handle) const {
        if (handle.slot == 0 || handle.slot >= m_slots.size()) return nullptr;
        const Slot& slot = m_slots[handle.slot];
        return slot.generation == handle.generation ? slot.address : nullptr;
    }
    // Frees the slot; handles made before read null from now on.
    void Free(uint32_t slot);
    std::size_t LiveCount() const { return m_slots.size() - 1 - m_free.size(); }

private:
    struct Slot {
        void* address = nullptr;
        uint32_t generation = 0;
    };
    std::vector<Slot> m_slots{Slot{}};
    std::vector<uint32_t> m_free;
};
