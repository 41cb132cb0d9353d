/*
 * Converts between a mesh file's bytes and vectors of vertices, indices and bones. The layout is
 * vertex count, index count, vertices, indices, bone count, bones, with nothing after them. Parse
 * first reads the blocks in that order, checking each count before it allocates, then checks the
 * values inside them; any failure sets the error text and leaves all three vectors empty.
 * Serialize writes the same layout back without checking anything.
 */
#include "rendering/MeshFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "rendering/ByteReader.h"

namespace {

// Arguments are widened to long long, so the format must use %lld for each number. Text beyond 159
// characters is cut off.
std::string Format(const char* format, long long a, long long b = 0) {
    char line[160];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

bool AllFinite(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

// Copies the objects' memory as it stands, so the bytes follow this platform's byte order and
// struct layout, as the reads in Parse do.
template <class T>
void Append(std::vector<uint8_t>& bytes, const T* data, std::size_t count) {
    const auto* begin = reinterpret_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + sizeof(T) * count);
}

}  // namespace

void MeshFile::Clear() {
    m_vertices.clear();
    m_indices.clear();
    m_bones.clear();
}

bool MeshFile::Parse(const uint8_t* data, std::size_t size, std::string& error) {
    // Clearing first means the early returns below, before anything is resized, also leave the
    // object empty.
    Clear();
    ByteReader reader(data, size);
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    if (!reader.ReadInt32(vertexCount) || !reader.ReadInt32(indexCount)) {
        error = Format("file of %lld bytes is too short for its two counts", static_cast<long long>(size));
        return false;
    }
    // Negative counts must go before the casts to size_t, which would turn -1 into an enormous
    // count.
    if (vertexCount < 0 || indexCount < 0) {
        error = Format("negative vertex or index count (%lld, %lld)", vertexCount, indexCount);
        return false;
    }
    // Seven indices leave a remainder of 1 and are refused; zero passes, so a mesh may have no
    // triangles.
    if (indexCount % 3 != 0) {
        error = Format("index count %lld is not three per triangle", indexCount);
        return false;
    }
    // Check both counts against the bytes before allocating anything, so a
    // corrupt count cannot ask for gigabytes.
    if (!reader.Fits(static_cast<std::size_t>(vertexCount), sizeof(MeshVertex))) {
        error = Format("vertex count %lld needs more bytes than the file holds", vertexCount);
        return false;
    }
    m_vertices.resize(static_cast<std::size_t>(vertexCount));
    reader.ReadBytes(m_vertices.data(), m_vertices.size() * sizeof(MeshVertex));
    if (!reader.Fits(static_cast<std::size_t>(indexCount), sizeof(uint32_t))) {
        error = Format("index count %lld needs more bytes than the file holds", indexCount);
        Clear();
        return false;
    }
    m_indices.resize(static_cast<std::size_t>(indexCount));
    reader.ReadBytes(m_indices.data(), m_indices.size() * sizeof(uint32_t));

    int32_t boneCount = 0;
    if (!reader.ReadInt32(boneCount)) {
        error = "file ends before its bone count";
        Clear();
        return false;
    }
    // Exactly kMaxBones is still accepted.
    if (boneCount < 0 || boneCount > kMaxBones) {
        error = Format("bone count %lld is outside 0 to %lld", boneCount, kMaxBones);
        Clear();
        return false;
    }
    if (!reader.Fits(static_cast<std::size_t>(boneCount), sizeof(MeshBone))) {
        error = Format("bone count %lld needs more bytes than the file holds", boneCount);
        Clear();
        return false;
    }
    m_bones.resize(static_cast<std::size_t>(boneCount));
    reader.ReadBytes(m_bones.data(), m_bones.size() * sizeof(MeshBone));
    // Leftover bytes mean the counts do not describe this file, so it is refused even though each
    // block could be read.
    if (!reader.AtEnd()) {
        error = Format("%lld bytes follow the last bone", static_cast<long long>(reader.Remaining()));
        Clear();
        return false;
    }

    for (std::size_t i = 0; i < m_indices.size(); ++i) {
        // The count is known not to be negative here, so the unsigned comparison is exact. With 4
        // vertices, index 3 passes and 4 fails; with none, any index fails.
        if (m_indices[i] >= static_cast<uint32_t>(vertexCount)) {
            error = Format("index %lld names vertex %lld, beyond the vertices", static_cast<long long>(i),
                           m_indices[i]);
            Clear();
            return false;
        }
    }
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        const MeshVertex& v = m_vertices[i];
        if (!AllFinite(v.position, 3) || !AllFinite(v.normal, 3) || !AllFinite(v.texCoord, 2) ||
            !AllFinite(v.boneIndices, 4) || !AllFinite(v.boneWeights, 4)) {
            error = Format("vertex %lld holds a value that is not a finite number", static_cast<long long>(i));
            Clear();
            return false;
        }
        // Bone numbers only matter for a skinned mesh, and only where they
        // carry weight; an unskinned mesh may leave them at anything.
        if (boneCount == 0) continue;
        // With 4 bones, 3.0 passes while 4.0, -1.0 and 2.5 are refused, but only in slots whose
        // weight is not zero.
        for (int k = 0; k < 4; ++k) {
            if (v.boneWeights[k] == 0.0f) continue;
            float bone = v.boneIndices[k];
            if (bone < 0.0f || bone >= static_cast<float>(boneCount) || bone != std::floor(bone)) {
                // The number may be far outside any integer range, so it is
                // printed as the float it is.
                char text[128];
                std::snprintf(text, sizeof text, "vertex %lld names bone %g, which the mesh does not have",
                              static_cast<long long>(i), static_cast<double>(bone));
                error = text;
                Clear();
                return false;
            }
        }
    }
    for (int32_t b = 0; b < boneCount; ++b) {
        const MeshBone& bone = m_bones[static_cast<std::size_t>(b)];
        // Requiring each parent to have a lower number rules out cycles and lets one forward pass
        // meet parents before children. Bone 2 may name 0 or 1; any negative parent passes, and it
        // is the only kind bone 0 can have.
        if (bone.parent >= b) {
            error = Format("bone %lld has parent %lld, which does not come before it", b, bone.parent);
            Clear();
            return false;
        }
        if (!AllFinite(bone.offset, 16) || !AllFinite(bone.bindPosition, 3) || !AllFinite(bone.bindRotation, 4)) {
            error = Format("bone %lld holds a value that is not a finite number", b);
            Clear();
            return false;
        }
    }
    return true;
}

// The bone count is written even when it is zero, because Parse refuses a file that ends before
// it.
std::vector<uint8_t> MeshFile::Serialize() const {
    std::vector<uint8_t> bytes;
    int32_t counts[2] = {static_cast<int32_t>(m_vertices.size()), static_cast<int32_t>(m_indices.size())};
    Append(bytes, counts, 2);
    Append(bytes, m_vertices.data(), m_vertices.size());
    Append(bytes, m_indices.data(), m_indices.size());
    int32_t boneCount = static_cast<int32_t>(m_bones.size());
    Append(bytes, &boneCount, 1);
    Append(bytes, m_bones.data(), m_bones.size());
    return bytes;
}
