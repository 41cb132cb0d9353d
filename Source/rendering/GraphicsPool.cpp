/*
 * Routes each request by its byte size to one of the block pools, and hands a size past the
 * largest class to operator new. Nothing is recorded per element: Release works the class out
 * again from its size argument, so a wrong size can return memory to the wrong pool.
 */
#include "rendering/GraphicsPool.h"

#include <algorithm>
#include <cassert>

GraphicsPool::GraphicsPool() {
    for (int sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
        const std::size_t size = ClassSize(sizeClass);
        // 64-byte elements would give 4096 per block and are cut to 1024; 512 KiB ones divide to 0
        // and are raised to 1.
        const std::size_t perBlock = std::clamp<std::size_t>(kBlockBytes / size, 1, kMaxElementsPerBlock);
        m_pools[sizeClass] = std::make_unique<BlockPool>(size, perBlock);
    }
}

int GraphicsPool::ClassOf(std::size_t size) {
    int sizeClass = 0;
    while (sizeClass < kClassCount && ClassSize(sizeClass) < size) ++sizeClass;
    return sizeClass;
}

void* GraphicsPool::Allocate(std::size_t size) {
    const int sizeClass = ClassOf(size);
    assert(sizeClass < kClassCount && "a graphics record larger than the largest size class");
    if (sizeClass >= kClassCount) return ::operator new(size);
    return m_pools[sizeClass]->Allocate();
}

void GraphicsPool::Release(void* element, std::size_t size) {
    if (element == nullptr) return;
    const int sizeClass = ClassOf(size);
    if (sizeClass >= kClassCount) {
        ::operator delete(element);
        return;
    }
    m_pools[sizeClass]->Release(element);
}

void GraphicsPool::FreeAll() {
    for (auto& pool : m_pools) pool->FreeAll();
}

std::size_t GraphicsPool::ReservedBytes() const {
    std::size_t total = 0;
    for (int sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
        const BlockPool& pool = *m_pools[sizeClass];
        total += pool.BlockCount() * pool.ElementsPerBlock() * ClassSize(sizeClass);
    }
    return total;
}
