/*
 * Carves aligned blocks into equal elements and threads the free ones on a singly linked list
 * stored inside the elements themselves. Allocate pops the head and grows the pool when none is
 * free; Release pushes an element back. Blocks form a second chain through their headers, which
 * FreeAll follows to return the memory.
 */
#include "engine/BlockPool.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <new>

namespace {

// Each block starts with a header holding the link to the previous chain
// head, padded so the elements after it stay aligned.
constexpr std::size_t kHeaderSize = BlockPool::kAlignment;

// RoundUp(20, 16) is 35 / 16 * 16 = 32; the integer division drops the remainder.
std::size_t RoundUp(std::size_t value, std::size_t to) { return (value + to - 1) / to * to; }

}  // namespace

// An element must hold at least a pointer, since a free one stores the list link in its own bytes.
BlockPool::BlockPool(std::size_t elementSize, std::size_t elementsPerBlock)
    : m_elementSize(std::max(elementSize, sizeof(void*))), m_elementsPerBlock(elementsPerBlock) {}

BlockPool::~BlockPool() { FreeAll(); }

void BlockPool::SetElementSize(std::initializer_list<std::size_t> sizes) {
    assert(m_blocks == nullptr && "element size is fixed once the pool has grown");
    for (std::size_t size : sizes) m_elementSize = std::max(m_elementSize, size);
}

void BlockPool::SetElementsPerBlock(std::size_t count) {
    assert(m_blocks == nullptr);
    m_elementsPerBlock = std::max<std::size_t>(count, 1);
}

std::size_t BlockPool::Stride() const { return RoundUp(m_elementSize, kAlignment); }

void BlockPool::Grow() {
    const std::size_t stride = Stride();
    // With 40-byte elements and 128 per block, the stride is 48 and the block takes 16 + 48 * 128
    // = 6160 bytes.
    const std::size_t bytes = kHeaderSize + stride * m_elementsPerBlock;
    auto* block = static_cast<unsigned char*>(::operator new(bytes, std::align_val_t{kAlignment}));
    *reinterpret_cast<void**>(block) = m_blocks;
    m_blocks = block;

    // In address order, so the last element of the block is handed out first.
    unsigned char* element = block + kHeaderSize;
    for (std::size_t i = 0; i < m_elementsPerBlock; ++i, element += stride) {
        auto* free = reinterpret_cast<FreeElement*>(element);
        free->next = m_freeList;
        m_freeList = free;
        ++m_freeCount;
    }
}

void* BlockPool::Allocate() {
    if (m_freeCount == 0) Grow();
    FreeElement* element = m_freeList;
    m_freeList = element->next;
    --m_freeCount;
    return element;
}

// The link overwrites the element's first bytes, so its object must already be destroyed. The
// element must come from this pool and be released once per allocation.
void BlockPool::Release(void* element) {
    assert(element != nullptr);
    auto* free = static_cast<FreeElement*>(element);
    free->next = m_freeList;
    m_freeList = free;
    ++m_freeCount;
}

// Runs no destructors and leaves every element handed out earlier dangling. The pool can grow
// again afterwards.
void BlockPool::FreeAll() {
    while (m_blocks != nullptr) {
        // Read before the delete, as the link lives in the block being freed.
        void* previous = *static_cast<void**>(m_blocks);
        ::operator delete(m_blocks, std::align_val_t{kAlignment});
        m_blocks = previous;
    }
    m_freeList = nullptr;
    m_freeCount = 0;
}

std::size_t BlockPool::BlockCount() const {
    std::size_t count = 0;
    for (void* block = m_blocks; block != nullptr; block = *static_cast<void**>(block)) ++count;
    return count;
}
