#pragma once

#include <cstdint>
#include <vector>

// The candidate pairs of a collision pass, from packed boxes: every pair of
// entries whose boxes overlap (closed intervals on x and on y), each pair
// once as low << 32 | high, ascending, and only where low is below the first
// static entry. A wild entry (its box cannot be trusted) is a candidate with
// every other entry.
//
// Two ways find the same list: a sweep and prune along x, and a uniform grid
// over the boxes, which looks at far fewer pairs when the entries fill an
// area (a sweep along x meets whole columns). The grid gives way to the
// sweep where it would be large and sparse or where many boxes are far
// larger than the rest.
class BroadPhase {
public:
    struct Box {
        double minX, maxX, minY, maxY;
    };
    enum class Method : uint8_t { Best, Sweep, Grid };

    // wild: ascending entry indices whose boxes are not read. Fills pairs.
    void Find(const std::vector<Box>& boxes, const std::vector<uint32_t>& wild, uint32_t firstStatic,
              std::vector<uint64_t>& pairs, Method method = Method::Best);
    // The way the latest Find took.
    Method LastMethod() const { return m_lastMethod; }

private:
    void Sweep(const std::vector<Box>& boxes, const std::vector<uint32_t>& wild, uint32_t firstStatic,
               std::vector<uint64_t>& pairs);
    // False, with pairs untouched, when the grid does not suit the boxes.
    bool Grid(const std::vector<Box>& boxes, const std::vector<uint32_t>& wild, uint32_t firstStatic,
              std::vector<uint64_t>& pairs);

    // Scratch kept between passes so that a pass allocates nothing.
    std::vector<uint32_t> m_sweepOrder;
    std::vector<uint32_t> m_active;
    std::vector<uint32_t> m_starts;
    std::vector<uint64_t> m_grouped;
    std::vector<uint8_t> m_kind;
    std::vector<double> m_extents;
    std::vector<uint32_t> m_cellOf;
    std::vector<uint32_t> m_cellStarts;
    std::vector<uint32_t> m_cellEntries;
    std::vector<uint32_t> m_big;
    std::vector<uint32_t> m_partners;
    Method m_lastMethod = Method::Sweep;
};
