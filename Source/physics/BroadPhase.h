#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The candidate pairs of a collision pass, from packed boxes: every pair of
// entries whose boxes overlap (closed intervals on x and on y), each pair
// once as low << 32 | high, ascending, and only where low is below the first
// static entry. A wild entry (its box cannot be trusted) is a candidate with
// every other entry.
//
// Three ways find the same list: a sweep and prune along x, a uniform grid
// over the boxes, which looks at far fewer pairs when the entries fill an
// area (a sweep along x meets whole columns), and for a few entries the walk
// over every pair, which costs less than setting up either. The grid gives
// way to the sweep where it would be large and sparse or where many boxes
// are far larger than the rest.
class BroadPhase {
public:
    struct Box {
        double minX, maxX, minY, maxY;
    };
    enum class Method : uint8_t { Best, Sweep, Grid, AllPairs };

    // wild: ascending entry indices whose boxes do not count. Fills pairs.
    void Find(const std::vector<Box>& boxes, const std::vector<uint32_t>& wild, uint32_t firstStatic,
              std::vector<uint64_t>& pairs, Method method = Method::Best);
    // The way the latest Find took.
    Method LastMethod() const { return m_lastMethod; }

    // Find's list, for entries that mostly move little from one pass to the
    // next. The list of boxes grown by a margin is kept while the entries
    // stay as many, the first static one the same and none wild; each pass
    // keeps the pairs of the kept list whose own boxes overlap. Two boxes
    // that overlap lie inside grown boxes that overlap, so no pair is
    // missed, and the order is the kept list's, which is Find's. An entry
    // that leaves its grown box is grown anew and its pairs found again.
    void FindKept(const std::vector<Box>& boxes, const std::vector<uint32_t>& wild, uint32_t firstStatic,
                  std::vector<uint64_t>& pairs);
    // How the latest FindKept used the list it kept: not at all, whole, or
    // mended for the entries that left their grown boxes.
    enum class Reuse : uint8_t { None, Whole, Mended };
    Reuse LastReuse() const { return m_lastReuse; }

private:
    void Sweep(const std::vector<Box>& boxes, const std::vector<uint32_t>& wild, uint32_t firstStatic,
               std::vector<uint64_t>& pairs);
    void AllPairs(const std::vector<Box>& boxes, const std::vector<uint32_t>& wild, uint32_t firstStatic,
                  std::vector<uint64_t>& pairs);
    // AllPairs' walk where no entry is wild, into out; the pairs written.
    std::size_t TamePairs(const std::vector<Box>& boxes, uint32_t parties, uint64_t* out);
    static Box Grown(const Box& box);
    // Grows the escaped entries' boxes anew and mends the kept list for them.
    void MendKept(const std::vector<Box>& boxes, uint32_t firstStatic);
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
    std::vector<uint64_t> m_walk;
    // The boxes' sides, each side's list after the last.
    std::vector<double> m_sides;
    Method m_lastMethod = Method::Sweep;

    // FindKept's grown boxes and their list; kept only while m_keptValid.
    std::vector<Box> m_grown;
    std::vector<uint64_t> m_keptPairs;
    uint32_t m_keptFirstStatic = 0;
    bool m_keptValid = false;
    Reuse m_lastReuse = Reuse::None;
    // Passes left in which FindKept is Find, after the entries moved.
    uint32_t m_plainPasses = 0;
    std::vector<uint32_t> m_escaped;
    std::vector<uint8_t> m_isEscaped;
    std::vector<uint64_t> m_fresh;
    std::vector<uint64_t> m_merged;
};
