#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "engine/BlockPool.h"

// The pool that textures, renderables, particle systems, particles and UI
// quads are built in. One block pool for all of them, sized for the largest
// kind, would make every particle as large as a particle system (tens of
// kilobytes) and a first block of tens of megabytes; instead each record goes
// to the block pool of its size class (powers of two from 64 bytes), and each
// class grows by about a quarter megabyte at a time (at most 1024 elements).
// After warm-up, building and destroying allocates nothing.
class GraphicsPool {
public:
    static constexpr std::size_t kSmallestClass = 64;
    static constexpr int kClassCount = 14;  // up to 512 KiB
    static constexpr std::size_t kBlockBytes = 256 * 1024;
    static constexpr std::size_t kMaxElementsPerBlock = 1024;

    GraphicsPool();

    void* Allocate(std::size_t size);
    // Gives back an element of that size (the size it was allocated with).
    void Release(void* element, std::size_t size);
    void FreeAll();

    template <class T, class... Args>
    T* Construct(Args&&... args) {
        return new (Allocate(sizeof(T))) T(std::forward<Args>(args)...);
    }
    // Destroys in place through the object's (virtual) destructor and
    // releases the element of the size of its dynamic class.
    template <class T>
    void Destroy(T* object, std::size_t size) {
        if (object == nullptr) return;
        object->~T();
        Release(object, size);
    }
    template <class T>
    void Destroy(T* object) {
        Destroy(object, sizeof(T));
    }

    // The class a size lands in, and what it holds.
    static int ClassOf(std::size_t size);
    static std::size_t ClassSize(int sizeClass) { return kSmallestClass << sizeClass; }
    const BlockPool& ClassPool(int sizeClass) const { return *m_pools[sizeClass]; }
    // Bytes held in blocks over every class.
    std::size_t ReservedBytes() const;

private:
    std::array<std::unique_ptr<BlockPool>, kClassCount> m_pools;
};
