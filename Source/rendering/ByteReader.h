#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the mesh and animation files are little-endian and are read by plain copies");

// Reads fixed-width little-endian fields from a byte range, never past its
// end: a read that does not fit fails and leaves the destination alone.
class ByteReader {
public:
    ByteReader(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t Offset() const { return m_offset; }
    std::size_t Remaining() const { return m_size - m_offset; }
    bool AtEnd() const { return m_offset == m_size; }

    // True when count records of recordSize bytes still fit, without the
    // multiplication overflowing.
    bool Fits(std::size_t count, std::size_t recordSize) const {
        return recordSize == 0 || count <= Remaining() / recordSize;
    }

    bool ReadBytes(void* destination, std::size_t count) {
        if (count > Remaining()) return false;
        if (count != 0) std::memcpy(destination, m_data + m_offset, count);
        m_offset += count;
        return true;
    }

    bool ReadInt32(int32_t& value) { return ReadBytes(&value, sizeof value); }
    bool ReadFloat(float& value) { return ReadBytes(&value, sizeof value); }

    const uint8_t* Current() const { return m_data + m_offset; }

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};
