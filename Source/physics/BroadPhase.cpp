#include "physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

enum : uint8_t { kSmall = 0, kBig = 1, kWild = 2 };

// Boxes wider or taller than this many median boxes stay out of the grid and
// are tested against every later entry.
constexpr double kBigInMedians = 2.0;
// A cell's side over the largest box in the grid, less one.
constexpr double kSideSlack = 1e-6;
// The grid gives way to the sweep beyond these.
constexpr double kMostCellsPerEntry = 4.0;
constexpr double kMostCellsBeyond = 4096.0;
constexpr std::size_t kMostBigBeyond = 64;
constexpr std::size_t kMostBigFraction = 32;
constexpr std::size_t kMostInsertionSorted = 16;
// Below this many entries the walk over every pair costs less than the grid.
constexpr std::size_t kAllPairsBelow = 64;
// FindKept's margin on each side, over the box's larger extent. In a pile
// that has come to rest a few bodies a pass still leave boxes grown this
// much; twice as much keeps a list half as long again for no fewer sums.
constexpr double kKeptMargin = 1.0 / 8.0;
// Below this many entries Find walks every pair, which costs about what
// checking the kept boxes does, so FindKept is Find.
constexpr std::size_t kKeptFrom = kAllPairsBelow;
// More than one entry in this many leaving its grown box in one pass means
// the scene is on the move: FindKept is Find for a few passes.
constexpr std::size_t kMostEscapedFraction = 8;
constexpr uint32_t kPlainPassesAfterMoves = 8;

// Overlap as 1 or 0 without a branch: the walks keep a partner by advancing
// their count, since whether a neighbour overlaps is close to a coin toss.
inline uint32_t OverlapBit(const BroadPhase::Box& a, const BroadPhase::Box& b) {
    return static_cast<uint32_t>(a.minX <= b.maxX) & static_cast<uint32_t>(b.minX <= a.maxX) &
           static_cast<uint32_t>(a.minY <= b.maxY) & static_cast<uint32_t>(b.minY <= a.maxY);
}
// OverlapBit, and j after i.
inline uint32_t LaterOverlap(uint32_t i, const BroadPhase::Box& a, uint32_t j, const BroadPhase::Box& b) {
    return static_cast<uint32_t>(j > i) & OverlapBit(a, b);
}

inline uint64_t PairOf(uint32_t low, uint32_t high) { return (static_cast<uint64_t>(low) << 32) | high; }

}  // namespace

void BroadPhase::Find(const std::vector<Box>& boxes, const std::vector<uint32_t>& wild, uint32_t firstStatic,
                      std::vector<uint64_t>& pairs, Method method) {
    pairs.clear();
    if (method == Method::AllPairs || (method == Method::Best && boxes.size() < kAllPairsBelow)) {
        AllPairs(boxes, wild, firstStatic, pairs);
        m_lastMethod = Method::AllPairs;
        return;
    }
    if (method != Method::Sweep && Grid(boxes, wild, firstStatic, pairs)) {
        m_lastMethod = Method::Grid;
        return;
    }
    pairs.clear();
    Sweep(boxes, wild, firstStatic, pairs);
    m_lastMethod = Method::Sweep;
}

void BroadPhase::FindKept(const std::vector<Box>& boxes, const std::vector<uint32_t>& wild, uint32_t firstStatic,
                          std::vector<uint64_t>& pairs) {
    const std::size_t count = boxes.size();
    m_lastReuse = Reuse::None;
    if (!wild.empty() || count < kKeptFrom || m_plainPasses > 0) {
        if (m_plainPasses > 0) --m_plainPasses;
        m_keptValid = false;
        Find(boxes, wild, firstStatic, pairs);
        return;
    }
    if (m_keptValid && m_grown.size() == count && m_keptFirstStatic == firstStatic) {
        // The entries that left their grown boxes, listed without a branch
        // for each box: few leave, but which ones is a coin toss.
        m_escaped.resize(count);
        uint32_t* escaped = m_escaped.data();
        uint32_t left = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const Box& box = boxes[i];
            const Box& grown = m_grown[i];
            escaped[left] = i;
            left += static_cast<uint32_t>(box.minX < grown.minX) | static_cast<uint32_t>(grown.maxX < box.maxX) |
                    static_cast<uint32_t>(box.minY < grown.minY) | static_cast<uint32_t>(grown.maxY < box.maxY);
        }
        if (left > count / kMostEscapedFraction) {
            // The entries are on the move; the kept list would be found
            // anew at nearly every pass, over larger boxes than Find's.
            m_keptValid = false;
            m_plainPasses = kPlainPassesAfterMoves;
            Find(boxes, wild, firstStatic, pairs);
            return;
        }
        m_escaped.resize(left);
        m_lastReuse = left == 0 ? Reuse::Whole : Reuse::Mended;
        if (left != 0) MendKept(boxes, firstStatic);
    } else {
        m_grown.resize(count);
        for (uint32_t i = 0; i < count; ++i) m_grown[i] = Grown(boxes[i]);
        Find(m_grown, wild, firstStatic, m_keptPairs);
        m_keptFirstStatic = firstStatic;
        m_keptValid = true;
    }
    // Every kept pair is written and kept or overwritten by the next.
    pairs.resize(m_keptPairs.size());
    uint64_t* out = pairs.data();
    std::size_t found = 0;
    for (const uint64_t pair : m_keptPairs) {
        out[found] = pair;
        found += OverlapBit(boxes[pair >> 32], boxes[static_cast<uint32_t>(pair)]);
    }
    pairs.resize(found);
}

BroadPhase::Box BroadPhase::Grown(const Box& box) {
    const double margin = std::max(box.maxX - box.minX, box.maxY - box.minY) * kKeptMargin;
    return {box.minX - margin, box.maxX + margin, box.minY - margin, box.maxY + margin};
}

void BroadPhase::MendKept(const std::vector<Box>& boxes, uint32_t firstStatic) {
    const uint32_t count = static_cast<uint32_t>(boxes.size());
    m_isEscaped.assign(count, 0);
    for (uint32_t e : m_escaped) {
        m_isEscaped[e] = 1;
        m_grown[e] = Grown(boxes[e]);
    }
    // The pairs of the escaped entries' new boxes, each once: a pair of two
    // escaped entries is taken from the lower one's walk. A few escaped
    // entries against every box cost less than a grid over them all.
    m_fresh.clear();
    m_partners.resize(count);
    uint32_t* partners = m_partners.data();
    for (uint32_t e : m_escaped) {
        const Box& grown = m_grown[e];
        uint32_t found = 0;
        for (uint32_t j = 0; j < count; ++j) {
            partners[found] = j;
            const uint32_t low = std::min(e, j);
            found += OverlapBit(grown, m_grown[j]) & static_cast<uint32_t>(j != e) &
                     (static_cast<uint32_t>(m_isEscaped[j] == 0) | static_cast<uint32_t>(j > e)) &
                     static_cast<uint32_t>(low < firstStatic);
        }
        for (uint32_t k = 0; k < found; ++k) {
            const uint32_t j = partners[k];
            m_fresh.push_back(PairOf(std::min(e, j), std::max(e, j)));
        }
    }
    std::sort(m_fresh.begin(), m_fresh.end());
    // The kept pairs of entries that stayed, merged in order with the fresh.
    m_merged.clear();
    m_merged.reserve(m_keptPairs.size() + m_fresh.size());
    auto stayed = [this](uint64_t pair) {
        return (m_isEscaped[pair >> 32] | m_isEscaped[static_cast<uint32_t>(pair)]) == 0;
    };
    std::size_t f = 0;
    for (const uint64_t pair : m_keptPairs) {
        if (!stayed(pair)) continue;
        for (; f < m_fresh.size() && m_fresh[f] < pair; ++f) m_merged.push_back(m_fresh[f]);
        m_merged.push_back(pair);
    }
    m_merged.insert(m_merged.end(), m_fresh.begin() + static_cast<std::ptrdiff_t>(f), m_fresh.end());
    m_keptPairs.swap(m_merged);
}

std::size_t BroadPhase::TamePairs(const std::vector<Box>& boxes, uint32_t parties, uint64_t* out) {
    const uint32_t count = static_cast<uint32_t>(boxes.size());
    std::size_t found = 0;
#if defined(__SSE2__)
    // Two later entries at a time from the sides laid out one after the
    // other: the same comparisons of the same doubles as OverlapBit's, and
    // the pairs written only where one overlaps, as few do.
    m_sides.resize(4 * static_cast<std::size_t>(count));
    double* minX = m_sides.data();
    double* maxX = minX + count;
    double* minY = maxX + count;
    double* maxY = minY + count;
    for (uint32_t j = 0; j < count; ++j) {
        minX[j] = boxes[j].minX;
        maxX[j] = boxes[j].maxX;
        minY[j] = boxes[j].minY;
        maxY[j] = boxes[j].maxY;
    }
#endif
    for (uint32_t i = 0; i < parties; ++i) {
        const Box& box = boxes[i];
        uint32_t j = i + 1;
#if defined(__SSE2__)
        const __m128d boxMinX = _mm_set1_pd(box.minX);
        const __m128d boxMaxX = _mm_set1_pd(box.maxX);
        const __m128d boxMinY = _mm_set1_pd(box.minY);
        const __m128d boxMaxY = _mm_set1_pd(box.maxY);
        for (; j + 2 <= count; j += 2) {
            const __m128d overlapX = _mm_and_pd(_mm_cmple_pd(boxMinX, _mm_loadu_pd(maxX + j)),
                                                _mm_cmple_pd(_mm_loadu_pd(minX + j), boxMaxX));
            const __m128d overlapY = _mm_and_pd(_mm_cmple_pd(boxMinY, _mm_loadu_pd(maxY + j)),
                                                _mm_cmple_pd(_mm_loadu_pd(minY + j), boxMaxY));
            const int hits = _mm_movemask_pd(_mm_and_pd(overlapX, overlapY));
            if (hits == 0) continue;
            if ((hits & 1) != 0) out[found++] = PairOf(i, j);
            if ((hits & 2) != 0) out[found++] = PairOf(i, j + 1);
        }
#endif
        // The rest one at a time (all of them without SSE2).
        for (; j < count; ++j) {
            out[found] = PairOf(i, j);
            found += OverlapBit(box, boxes[j]);
        }
    }
    return found;
}

void BroadPhase::AllPairs(const std::vector<Box>& boxes, const std::vector<uint32_t>& wild, uint32_t firstStatic,
                          std::vector<uint64_t>& pairs) {
    const uint32_t count = static_cast<uint32_t>(boxes.size());
    const uint32_t parties = std::min(firstStatic, count);
    // Room for every pair, each written and kept or overwritten by the next;
    // the walk's order is the list's. The room is grown only: filling it
    // anew at every pass would cost more than the walk.
    const std::size_t most = static_cast<std::size_t>(parties) * count;
    if (m_walk.size() < most) m_walk.resize(most);
    uint64_t* out = m_walk.data();
    std::size_t found = 0;
    if (wild.empty()) {
        found = TamePairs(boxes, parties, out);
    } else {
        // A wild entry pairs with every other: its box is read, but whatever
        // it holds does not count.
        m_kind.assign(count, kSmall);
        for (uint32_t w : wild) m_kind[w] = kWild;
        for (uint32_t i = 0; i < parties; ++i) {
            const Box& box = boxes[i];
            const uint32_t wildI = m_kind[i] == kWild ? 1u : 0u;
            for (uint32_t j = i + 1; j < count; ++j) {
                out[found] = PairOf(i, j);
                found += OverlapBit(box, boxes[j]) | wildI | static_cast<uint32_t>(m_kind[j] == kWild);
            }
        }
    }
    pairs.assign(out, out + found);
}

void BroadPhase::Sweep(const std::vector<Box>& boxes, const std::vector<uint32_t>& wild, uint32_t firstStatic,
                       std::vector<uint64_t>& pairs) {
    const std::size_t count = boxes.size();
    m_kind.assign(count, kSmall);
    for (uint32_t w : wild) m_kind[w] = kWild;
    m_sweepOrder.clear();
    for (uint32_t i = 0; i < count; ++i) {
        if (m_kind[i] != kWild) m_sweepOrder.push_back(i);
    }
    // A pair counts once, from its lower index, and only when that one is a
    // moving entry.
    auto candidate = [&pairs, firstStatic](uint32_t a, uint32_t b) {
        uint32_t low = std::min(a, b);
        uint32_t high = std::max(a, b);
        if (low < firstStatic) pairs.push_back(PairOf(low, high));
    };
    std::sort(m_sweepOrder.begin(), m_sweepOrder.end(), [&boxes](uint32_t a, uint32_t b) {
        if (boxes[a].minX != boxes[b].minX) return boxes[a].minX < boxes[b].minX;
        return a < b;
    });
    m_active.clear();
    for (uint32_t index : m_sweepOrder) {
        const Box& box = boxes[index];
        std::size_t kept = 0;
        for (std::size_t k = 0; k < m_active.size(); ++k) {
            uint32_t other = m_active[k];
            const Box& against = boxes[other];
            if (against.maxX < box.minX) continue;
            m_active[kept++] = other;
            if (against.minY <= box.maxY && box.minY <= against.maxY) candidate(index, other);
        }
        m_active.resize(kept);
        m_active.push_back(index);
    }
    for (uint32_t w : wild) {
        for (uint32_t other = 0; other < count; ++other) {
            // Two wild entries make their pair once, from the later one's walk.
            if (other == w || (m_kind[other] == kWild && other > w)) continue;
            candidate(w, other);
        }
    }
    // Into ascending order: a counting pass by first party, then each first
    // party's few partners sorted in place.
    m_starts.assign(count + 1, 0);
    for (uint64_t pair : pairs) ++m_starts[(pair >> 32) + 1];
    for (std::size_t i = 0; i < count; ++i) m_starts[i + 1] += m_starts[i];
    m_grouped.resize(pairs.size());
    for (uint64_t pair : pairs) m_grouped[m_starts[pair >> 32]++] = pair;
    uint32_t begin = 0;
    for (std::size_t i = 0; i < count; ++i) {
        uint32_t end = m_starts[i];
        std::sort(m_grouped.begin() + begin, m_grouped.begin() + end);
        begin = end;
    }
    pairs.swap(m_grouped);
}

bool BroadPhase::Grid(const std::vector<Box>& boxes, const std::vector<uint32_t>& wild, uint32_t firstStatic,
                      std::vector<uint64_t>& pairs) {
    const std::size_t count = boxes.size();
    m_kind.assign(count, kSmall);
    for (uint32_t w : wild) m_kind[w] = kWild;

    // Boxes far larger than the median one stay out of the grid.
    m_extents.resize(count);
    std::size_t placed = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (m_kind[i] == kWild) continue;
        const Box& box = boxes[i];
        m_extents[placed++] = std::max(box.maxX - box.minX, box.maxY - box.minY);
    }
    if (placed == 0) return false;
    auto middle = m_extents.begin() + static_cast<std::ptrdiff_t>(placed / 2);
    std::nth_element(m_extents.begin(), middle, m_extents.begin() + static_cast<std::ptrdiff_t>(placed));
    const double median = *middle;
    if (!(median > 0.0) || !std::isfinite(median)) return false;
    const double bigExtent = median * kBigInMedians;

    // Each small box sits in the one cell of its lower corner. The cell's
    // side is at least every small box's extent, so two boxes that overlap
    // have their corners in the same or neighbouring cells.
    m_big.clear();
    double largest = 0.0;
    double lowX = INFINITY, highX = -INFINITY, lowY = INFINITY, highY = -INFINITY;
    for (uint32_t i = 0; i < count; ++i) {
        if (m_kind[i] == kWild) continue;
        const Box& box = boxes[i];
        const double extent = std::max(box.maxX - box.minX, box.maxY - box.minY);
        if (extent > bigExtent) {
            m_kind[i] = kBig;
            m_big.push_back(i);
            continue;
        }
        largest = std::max(largest, extent);
        lowX = std::min(lowX, box.minX);
        highX = std::max(highX, box.minX);
        lowY = std::min(lowY, box.minY);
        highY = std::max(highY, box.minY);
    }
    if (m_big.size() > kMostBigBeyond + count / kMostBigFraction) return false;
    // The slack keeps the rounding of the cell arithmetic from ever putting
    // two overlapping boxes two cells apart.
    const double side = std::max(largest, median) * (1.0 + kSideSlack);
    double columns = 1.0, rows = 1.0;
    if (lowX <= highX) {
        columns = std::floor((highX - lowX) / side) + 1.0;
        rows = std::floor((highY - lowY) / side) + 1.0;
    } else {
        lowX = lowY = 0.0;
    }
    if (!(columns * rows <= kMostCellsPerEntry * static_cast<double>(count) + kMostCellsBeyond)) return false;
    const int32_t width = static_cast<int32_t>(columns);
    const int32_t height = static_cast<int32_t>(rows);

    // Monotonic in the coordinate and never more than one cell apart for
    // two coordinates less than a side apart.
    const double perSide = 1.0 / side;
    auto cellOf = [perSide](double value, double low, int32_t cells) {
        double cell = (value - low) * perSide;
        if (!(cell > 0.0)) return 0;
        if (cell >= static_cast<double>(cells - 1)) return cells - 1;
        return static_cast<int32_t>(cell);
    };
    m_cellOf.resize(count);
    m_cellStarts.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 1, 0);
    for (uint32_t i = 0; i < count; ++i) {
        if (m_kind[i] != kSmall) continue;
        const Box& box = boxes[i];
        const uint32_t cell = static_cast<uint32_t>(cellOf(box.minY, lowY, height)) * static_cast<uint32_t>(width) +
                              static_cast<uint32_t>(cellOf(box.minX, lowX, width));
        m_cellOf[i] = cell;
        ++m_cellStarts[cell + 1];
    }
    for (std::size_t c = 1; c < m_cellStarts.size(); ++c) m_cellStarts[c] += m_cellStarts[c - 1];
    m_cellEntries.resize(m_cellStarts.back());
    // Filled in ascending index order, so each cell lists its entries
    // ascending; the starts move to the ends of their cells meanwhile, so
    // that afterwards cell c runs from m_cellStarts[c - 1] (0 for the first)
    // to m_cellStarts[c].
    for (uint32_t i = 0; i < count; ++i) {
        if (m_kind[i] == kSmall) m_cellEntries[m_cellStarts[m_cellOf[i]]++] = i;
    }

    // Each entry is at most once a partner of a party, so count slots hold
    // them all.
    m_partners.resize(count);
    const uint32_t parties = std::min<uint32_t>(firstStatic, static_cast<uint32_t>(count));
    pairs.reserve(pairs.size() + count * 4);
    for (uint32_t i = 0; i < parties; ++i) {
        const uint8_t kind = m_kind[i];
        if (kind == kWild) {
            for (uint32_t j = i + 1; j < count; ++j) pairs.push_back(PairOf(i, j));
            continue;
        }
        const Box& box = boxes[i];
        if (kind == kBig) {
            for (uint32_t j = i + 1; j < count; ++j) {
                if (m_kind[j] == kWild || OverlapBit(box, boxes[j]) != 0) pairs.push_back(PairOf(i, j));
            }
            continue;
        }
        // Room for every entry, so that each one is written and kept or
        // overwritten by the next.
        uint32_t* partners = m_partners.data();
        uint32_t found = 0;
        const int32_t cx = static_cast<int32_t>(m_cellOf[i] % static_cast<uint32_t>(width));
        const int32_t cy = static_cast<int32_t>(m_cellOf[i] / static_cast<uint32_t>(width));
        const int32_t x0 = std::max(cx - 1, 0), x1 = std::min(cx + 1, width - 1);
        const int32_t y0 = std::max(cy - 1, 0), y1 = std::min(cy + 1, height - 1);
        for (int32_t y = y0; y <= y1; ++y) {
            // The neighbouring cells of a row follow one another in the
            // entry list, so the row's three are one run.
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            const std::size_t first = row + static_cast<std::size_t>(x0);
            const uint32_t begin = first == 0 ? 0 : m_cellStarts[first - 1];
            const uint32_t end = m_cellStarts[row + static_cast<std::size_t>(x1)];
            for (uint32_t k = begin; k < end; ++k) {
                const uint32_t j = m_cellEntries[k];
                partners[found] = j;
                found += LaterOverlap(i, box, j, boxes[j]);
            }
        }
        for (uint32_t j : m_big) {
            partners[found] = j;
            found += LaterOverlap(i, box, j, boxes[j]);
        }
        for (uint32_t j : wild) {
            partners[found] = j;
            found += static_cast<uint32_t>(j > i);
        }
        // A few partners are sorted by insertion, many by the library.
        if (found > kMostInsertionSorted) std::sort(partners, partners + found);
        for (uint32_t a = 1; a < found; ++a) {
            const uint32_t moving = partners[a];
            uint32_t b = a;
            for (; b > 0 && partners[b - 1] > moving; --b) partners[b] = partners[b - 1];
            partners[b] = moving;
        }
        for (uint32_t a = 0; a < found; ++a) pairs.push_back(PairOf(i, partners[a]));
    }
    return true;
}
