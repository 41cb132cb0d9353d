#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the processor has AVX2, a group's greatest word is taken with
// 256-bit maxima; the walk is built for it beside the SSE2 one and chosen
// when the program starts.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZEPALUNE_SELECTION_WIDE 1
#endif

// Picks the greatest of a list of keys, the first index among equal keys,
// while single keys change. Keys that must never win are -infinity.
//
// Each key is one word that orders as its match does: the key's bits made
// to order as the floats do (with -0 read as +0, which it equals) above the
// index's complement, so that of two equal keys the lower index is the
// greater word, and the winner of a group is simply its greatest word.
//
// The words sit in groups of sixteen, each group's greatest word sits one
// level up, again in groups of sixteen, up to a single word. A change only
// writes its word and notes its group; the noted groups are taken again,
// level by level, the next time the winner is asked for. Resolving a contact
// changes about ten keys that lie in a few groups, so a group is taken once
// for all of them, and taking a group is a fixed run of word maxima with no
// branch that depends on the keys (which way a climb through a binary tree
// goes, and where it stops, is a coin toss for the branch predictor). Every
// group above a noted one holds the greatest word of its own groups, as a
// full rebuild from the current keys would give, so the choices stay the
// scan's.
class SelectionTree {
public:
    SelectionTree(const std::vector<float>& keys, std::vector<uint64_t>& nodes) {
        // Level sizes: every level is whole groups, the top one is one word.
        std::size_t words = 0;
        std::size_t count = std::max<std::size_t>(keys.size(), 1);
        m_levels = 0;
        for (;;) {
            const std::size_t padded = (count + kGroup - 1) / kGroup * kGroup;
            m_start[m_levels] = static_cast<uint32_t>(words);
            words += padded;
            count = padded / kGroup;
            ++m_levels;
            if (count == 1) break;
        }
        // The top level's single word.
        m_start[m_levels] = static_cast<uint32_t>(words);
        const std::size_t upper = words + 1 - m_start[1];
        // Words, then a mark and a list entry for every word above the
        // leaves. A list's end is written one past its last entry when every
        // group of its level is listed; that is the next level's first entry,
        // which is empty while this level is listed, or for the top level the
        // spare word at the end.
        nodes.resize(words + 1 + 2 * upper + 1);
        m_words = nodes.data();
        m_marks = m_words + words + 1 - m_start[1];
        m_lists = m_marks + upper;

        const uint64_t never = Word(kNever, kNone);
        for (std::size_t leaf = 0; leaf < m_start[1]; ++leaf) {
            m_words[leaf] = leaf < keys.size() ? Word(keys[leaf], static_cast<uint32_t>(leaf)) : never;
        }
        for (uint32_t level = 1; level <= m_levels; ++level) {
            // Groups past the last one below lose every match.
            const uint32_t groups = (m_start[level] - m_start[level - 1]) / kGroup;
            const uint32_t size = (level < m_levels ? m_start[level + 1] : m_start[level] + 1) - m_start[level];
            for (uint32_t group = 0; group < size; ++group) {
                m_words[m_start[level] + group] =
                    group < groups ? Greatest(m_words + m_start[level - 1] + group * kGroup) : never;
            }
        }
        std::fill(m_marks + m_start[1], m_marks + words + 1, 0);
#if defined(ZEPALUNE_SELECTION_WIDE)
        m_wide = WideGroups();
#endif
        m_top = m_words + m_start[m_levels];
        m_leafMarks = m_marks + m_start[1];
        m_leafLists = m_lists + m_start[1];
        m_leafListSize = 0;
    }

    uint32_t Best() {
        Settle();
        return static_cast<uint32_t>(~*m_top & kIndexMask);
    }
    // Whether the greatest key is one that may win (keys that may not are
    // all -infinity, so it is enough to read the top word's key bits).
    bool HasWinner() {
        Settle();
        return KeyBits(*m_top) != kNeverBits;
    }

    // The key of this index changed to Key(value, threshold), for a
    // threshold of 0 or more.
    void Changed(uint32_t index, float value, float threshold) {
        // The leaf's index bits stay; only its key bits change.
        Set(index, value, threshold);
        Note(m_leafLists, m_leafMarks, m_leafListSize, index / kGroup);
    }

    // Changed without noting the leaf's group, for a caller that knows the
    // groups a batch of changes falls in: it names them to SettleListed.
    // A key that may not win (may is 0; else 1) is set to -infinity.
    void Set(uint32_t index, float value, float threshold, uint32_t may = 1) {
        uint64_t& leaf = m_words[index];
        leaf = (leaf & kIndexPart) | (static_cast<uint64_t>(ClampedBits(value, threshold, may)) << 29);
    }
    // Settles after Set calls, given every group (index / 16) they changed,
    // once each.
    void SettleListed(const uint64_t* groups, uint32_t count) {
        Settle();
        SettleFrom(groups, count);
    }
    // The group of a leaf, as SettleListed names it.
    static uint32_t GroupOf(uint32_t index) { return index / kGroup; }

    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

private:
    static constexpr uint32_t kGroup = 16;
    // 32-bit indices in groups of sixteen need at most eight levels.
    static constexpr uint32_t kMaxLevels = 9;
    static constexpr float kNever = -std::numeric_limits<float>::infinity();

    // The word of a group one level up is to be taken again; a group
    // already listed is not listed twice (no branch: the list's end only
    // moves for a new one).
    static void Note(uint64_t* list, uint64_t* marks, uint32_t& size, uint32_t group) {
        list[size] = group;
        size += static_cast<uint32_t>(marks[group] ^ 1);
        marks[group] = 1;
    }

    // Takes the listed groups again, from the leaves up. The top word is
    // taken whenever anything changed, so its own list is not read.
    void Settle() {
        if (m_leafListSize == 0) return;
        const uint32_t size = m_leafListSize;
        m_leafListSize = 0;
        // The leaves' own list is read before any group is noted anew.
        SettleFrom(m_leafLists, size);
    }
    // Settle's walk from the given list of the leaves' groups, which it
    // need not mark: every group in it is distinct.
    void SettleFrom(const uint64_t* leafGroups, uint32_t size) {
#if defined(ZEPALUNE_SELECTION_WIDE)
        if (m_wide) {
            SettleFromWide(leafGroups, size);
            return;
        }
#endif
        Walk<Narrow>(leafGroups, size);
    }

    struct Narrow {
        [[gnu::always_inline]] static uint64_t Greatest(const uint64_t* group) {
            return SelectionTree::Greatest(group);
        }
    };
#if defined(ZEPALUNE_SELECTION_WIDE)
    struct Wide {
        // Not always_inline: it may only be inlined where AVX2 is on, which
        // is inside SettleFromWide once the walk is inlined there.
        [[gnu::target("avx2")]] static uint64_t Greatest(const uint64_t* group) {
            // No lambda for the loads: it would not take the target.
            const double* words = reinterpret_cast<const double*>(group);
            __m256d a = _mm256_max_pd(_mm256_max_pd(_mm256_loadu_pd(words), _mm256_loadu_pd(words + 4)),
                                      _mm256_max_pd(_mm256_loadu_pd(words + 8), _mm256_loadu_pd(words + 12)));
            __m128d b = _mm_max_pd(_mm256_castpd256_pd128(a), _mm256_extractf128_pd(a, 1));
            b = _mm_max_sd(b, _mm_unpackhi_pd(b, b));
            return static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_castpd_si128(b)));
        }
    };
    [[gnu::target("avx2")]] void SettleFromWide(const uint64_t* leafGroups, uint32_t size) {
        Walk<Wide>(leafGroups, size);
    }

public:
    // Whether the walk takes groups with AVX2: the processor's answer,
    // unless a test asks for the SSE2 walk to compare the two.
    static bool& WideGroups() {
        static bool wide = [] {
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2") != 0;
        }();
        return wide;
    }

private:
#endif

    template <class Max>
    [[gnu::always_inline]] void Walk(const uint64_t* leafGroups, uint32_t size) {
        for (uint32_t level = 1; level < m_levels; ++level) {
            const uint64_t* list = level == 1 ? leafGroups : m_lists + m_start[level];
            const uint64_t* below = m_words + m_start[level - 1];
            uint64_t* here = m_words + m_start[level];
            uint64_t* marks = m_marks + m_start[level];
            uint64_t* upList = m_lists + m_start[level + 1];
            uint64_t* upMarks = m_marks + m_start[level + 1];
            uint32_t upSize = 0;
            // The list's length changes from one settling to the next, so
            // this loop's exit is its one branch that the keys decide.
            for (uint32_t k = 0; k < size; ++k) {
                const uint32_t group = static_cast<uint32_t>(list[k]);
                marks[group] = 0;
                here[group] = Max::Greatest(below + group * kGroup);
                Note(upList, upMarks, upSize, group / kGroup);
            }
            size = upSize;
        }
        m_marks[m_start[m_levels]] = 0;
        *m_top = Max::Greatest(m_words + m_start[m_levels - 1]);
    }

    [[gnu::always_inline]] static uint64_t Greatest(const uint64_t* group) {
#if defined(__SSE2__)
        auto pair = [group](int at) {
            return _mm_castsi128_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(group + at)));
        };
        __m128d a = _mm_max_pd(pair(0), pair(2));
        __m128d b = _mm_max_pd(pair(4), pair(6));
        __m128d c = _mm_max_pd(pair(8), pair(10));
        __m128d d = _mm_max_pd(pair(12), pair(14));
        a = _mm_max_pd(_mm_max_pd(a, b), _mm_max_pd(c, d));
        a = _mm_max_sd(a, _mm_unpackhi_pd(a, a));
        return static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_castpd_si128(a)));
#else
        uint64_t a = std::max(group[0], group[1]);
        uint64_t b = std::max(group[2], group[3]);
        uint64_t c = std::max(group[4], group[5]);
        uint64_t d = std::max(group[6], group[7]);
        a = std::max(a, group[8]);
        b = std::max(b, group[9]);
        c = std::max(c, group[10]);
        d = std::max(d, group[11]);
        a = std::max(a, group[12]);
        b = std::max(b, group[13]);
        c = std::max(c, group[14]);
        d = std::max(d, group[15]);
        return std::max(std::max(a, b), std::max(c, d));
#endif
    }

    // Word(Key(value, threshold), index)'s key bits for a threshold of 0 or
    // more: a value beyond it is positive (not -0), so its bits only gain the
    // sign bit, and every other value is -infinity's bits.
    static uint32_t ClampedBits(float value, float threshold, uint32_t may) {
        // A select, not a branch: whether a contact is beyond the threshold
        // is no more predictable than its key.
        const uint32_t beyond = 0u - (static_cast<uint32_t>(value > threshold) & may);
        return ((std::bit_cast<uint32_t>(value) | 0x80000000u) & beyond) | (kNeverBits & ~beyond);
    }
    // -infinity's bits made to order as the floats do.
    static constexpr uint32_t kNeverBits = ~std::bit_cast<uint32_t>(-std::numeric_limits<float>::infinity());

    // Keys are never NaN here.
    static uint64_t Word(float key, uint32_t index) {
        uint32_t bits = std::bit_cast<uint32_t>(key + 0.0f);
        // Negative floats order backwards as integers; flipping all their
        // bits (and only the sign bit of the others) makes them order as the
        // floats do.
        bits = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
        return Compose(bits, index);
    }

    // A word is a positive double in [2, 2^512): bit 62 set, the exponent's
    // other bits never all set, so never an infinity, a NaN or a denormal,
    // and such doubles order as their bits do. The key's bits sit in bits
    // 29 to 60, the complement of the index's low 29 bits below them (no list
    // of contacts comes near 2^29 entries), so that the greatest word is the
    // greatest double and a group's winner can be taken with SSE2's maxpd.
    static constexpr uint64_t kIndexMask = (uint64_t{1} << 29) - 1;
    static uint64_t Compose(uint32_t keyBits, uint32_t index) {
        return (uint64_t{1} << 62) | (static_cast<uint64_t>(keyBits) << 29) | (~static_cast<uint64_t>(index) & kIndexMask);
    }
    // The bits of a word that are not the key's.
    static constexpr uint64_t kIndexPart = (uint64_t{1} << 62) | kIndexMask;
    static uint32_t KeyBits(uint64_t word) { return static_cast<uint32_t>(word >> 29); }

    uint64_t* m_words;
    uint64_t* m_marks;
    uint64_t* m_lists;
    // Where each level's words start; the marks and lists of a level start
    // at the same offsets in theirs. Only the leaves' list is kept between
    // settlings; the others are filled and read within one.
    uint32_t m_start[kMaxLevels + 1];
    uint32_t m_levels;
    uint64_t* m_top;
#if defined(ZEPALUNE_SELECTION_WIDE)
    bool m_wide;
#endif
    // The leaves' level's marks and list, and the list's length.
    uint64_t* m_leafMarks;
    uint64_t* m_leafLists;
    uint32_t m_leafListSize;
};
