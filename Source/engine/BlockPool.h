#pragma once

#include <cstddef>
#include <initializer_list>

// A fixed-size element allocator that grows by whole blocks and gives memory
// back only when emptied as a whole. Objects are constructed in its elements
// with placement new and destroyed in place by their owner, who then releases
// the element. Released elements are handed out again last-released-first.
class BlockPool {
public:
    explicit BlockPool(std::size_t elementSize = sizeof(void*), std::size_t elementsPerBlock = 128);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // Element size becomes the largest of the current size and every given
    // size. Owners that build several classes in one pool list all of them.
    // Must be called before the first allocation.
    void SetElementSize(std::initializer_list<std::size_t> sizes);
    void SetElementsPerBlock(std::size_t count);

    void Grow();
    void* Allocate();
    void Release(void* element);
    void FreeAll();

    std::size_t ElementSize() const { return m_elementSize; }
    std::size_t ElementsPerBlock() const { return m_elementsPerBlock; }
    std::size_t FreeCount() const { return m_freeCount; }
    std::size_t BlockCount() const;

    // Every element is aligned for any fundamental type and for the widest
    // vector types the math code may use.
    static constexpr std::size_t kAlignment = 16;

private:
    struct FreeElement {
        FreeElement* next;
    };

    std::size_t Stride() const;

    void* m_blocks = nullptr;
    FreeElement* m_freeList = nullptr;
    std::size_t m_elementSize;
    std::size_t m_elementsPerBlock;
    std::size_t m_freeCount = 0;
};
