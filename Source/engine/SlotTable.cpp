/*
 * Reuses the most recently freed slot before growing the table; slot 0 exists from construction,
 * so the first fresh index is 1.
 */
#include "engine/SlotTable.h"

#include <cassert>

SlotTable::Handle SlotTable::Allocate(void* address) {
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.push_back(Slot{});
    }
    m_slots[index].address = address;
    // A reused slot keeps the generation that Free raised, which sets this handle apart from older
    // ones.
    return Handle{index, m_slots[index].generation};
}

void SlotTable::Free(uint32_t slot) {
    assert(slot != 0 && slot < m_slots.size());
    Slot& entry = m_slots[slot];
    entry.address = nullptr;
    ++entry.generation;
    m_free.push_back(slot);
}

#include "engine/CheckedPtr.h"

SlotTable& ObjectReferenceTable() {
    static SlotTable table;
    return table;
}
