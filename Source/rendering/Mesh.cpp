/*
 * Turns an open mesh file into a vertex buffer, an index buffer and a vertex array. BeginUpload
 * parses the bytes into m_pending, sizes both buffers from it and maps them; ReadData copies
 * m_pending through the mapped pointers, keeps the vertices and bones, computes the box and closes
 * the file; FinishUpload unmaps the buffers and records the vertex layout. A refused file passes
 * through the same steps with zero counts, and m_refused keeps it from being read and reported
 * twice.
 */
#include "rendering/Mesh.h"

#include <GL/glew.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/Console.h"
#include "rendering/GLCheck.h"

namespace {

// Reads the whole open file; false when it cannot be measured or read whole.
bool ReadWholeFile(std::FILE* file, std::vector<uint8_t>& bytes) {
    // Seeking to the end and asking for the position gives the size, so a stream that cannot seek
    // fails here. An empty file succeeds with no bytes and is left for the parser to refuse.
    if (file == nullptr || std::fseek(file, 0, SEEK_END) != 0) return false;
    long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return false;
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    return got == bytes.size() && std::ferror(file) == 0;
}

}  // namespace

Mesh::Mesh(std::FILE* file, std::string path, std::string openError)
    : m_file(file), m_openError(std::move(openError)), m_path(std::move(path)) {}

Mesh::~Mesh() {
    DeleteBuffers();
    // ReadData nulls m_file once it has closed it, so the file is still open here only if that
    // step never ran.
    if (m_file != nullptr) std::fclose(m_file);
}

void Mesh::DeleteBuffers() {
    // Zero means no object was made. The names are reset below, so both the destructor and a new
    // BeginUpload can call this.
    if (m_vertexBuffer != 0) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer != 0) glDeleteBuffers(1, &m_indexBuffer);
    if (m_vertexArray != 0) glDeleteVertexArrays(1, &m_vertexArray);
    m_vertexBuffer = m_indexBuffer = m_vertexArray = 0;
}

void Mesh::BeginUpload() {
    // Read and check the whole file first, so the buffers are sized by counts
    // the bytes actually back.
    std::vector<uint8_t> bytes;
    std::string error;
    m_refused = false;
    if (!ReadWholeFile(m_file, bytes)) {
        error = m_openError.empty() ? "the file could not be read whole" : m_openError;
        m_refused = true;
    } else if (!m_pending.Parse(bytes.data(), bytes.size(), error)) {
        m_refused = true;
    }
    if (m_refused) {
        ConsoleLine("Mesh", "Mesh %s refused: %s; it draws nothing.", m_path.c_str(), error.c_str());
        // With nothing pending, the sizes and the index count below all come out as zero.
        m_pending.Clear();
    }

    m_uploaded = false;
    DeleteBuffers();
    const std::size_t vertexBytes = m_pending.m_vertices.size() * sizeof(MeshVertex);
    const std::size_t indexBytes = m_pending.m_indices.size() * sizeof(uint32_t);
    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // The null data pointer only reserves storage; the contents arrive later through the mapped
    // pointer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), nullptr, GL_STATIC_DRAW);
    // A buffer of no bytes cannot be mapped; an empty mesh keeps null pointers.
    m_mappedVertices = vertexBytes != 0 ? glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY) : nullptr;
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), nullptr, GL_STATIC_DRAW);
    m_mappedIndices = indexBytes != 0 ? glMapBuffer(GL_ELEMENT_ARRAY_BUFFER, GL_WRITE_ONLY) : nullptr;
    m_indexCount = static_cast<int32_t>(m_pending.m_indices.size());
    // A mapping belongs to the buffer, not to the binding, so both pointers stay usable after
    // this.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    CheckGLError(__LINE__, "Mesh");
}

// After BeginUpload m_vertexBuffer is set, so the fallback read is skipped even for a valid file
// with no vertices, indices or bones. The copies go through whichever mapped pointers are not
// null.
void Mesh::ReadData() {
    // Without BeginUpload (tools and tests that need no context) the file is
    // read and checked here, and only the copies are filled.
    if ((m_file != nullptr || !m_openError.empty()) && m_pending.m_vertices.empty() && m_pending.m_indices.empty() &&
        m_pending.m_bones.empty() && !m_refused && m_vertexBuffer == 0) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadWholeFile(m_file, bytes)) {
            error = m_openError.empty() ? "the file could not be read whole" : m_openError;
            m_refused = true;
        } else if (!m_pending.Parse(bytes.data(), bytes.size(), error)) {
            m_refused = true;
        }
        if (m_refused) ConsoleLine("Mesh", "Mesh %s refused: %s; it draws nothing.", m_path.c_str(), error.c_str());
        m_indexCount = static_cast<int32_t>(m_pending.m_indices.size());
    }
    if (m_mappedVertices != nullptr) {
        std::memcpy(m_mappedVertices, m_pending.m_vertices.data(), m_pending.m_vertices.size() * sizeof(MeshVertex));
    }
    if (m_mappedIndices != nullptr) {
        std::memcpy(m_mappedIndices, m_pending.m_indices.data(), m_pending.m_indices.size() * sizeof(uint32_t));
    }
    // The move empties the pending vertices, so it must follow the copy into the mapped buffer.
    // Indices are not kept in memory; m_indexCount is what remains of them.
    m_vertices = std::move(m_pending.m_vertices);
    m_bones = std::move(m_pending.m_bones);
    m_pending.Clear();
    ComputeBox();
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void Mesh::ComputeBox() {
    // The start values are far apart on purpose: a mesh without vertices keeps
    // them, and its box says so by its size.
    float minimum[3] = {1e6f, 1e7f, 1e10f};
    float maximum[3] = {-1e8f, -1e9f, -1e10f};
    for (const MeshVertex& vertex : m_vertices) {
        for (int axis = 0; axis < 3; ++axis) {
            // Two separate tests, not an else, because the first vertex usually has to set both
            // ends of an axis.
            if (vertex.position[axis] > maximum[axis]) maximum[axis] = vertex.position[axis];
            if (vertex.position[axis] < minimum[axis]) minimum[axis] = vertex.position[axis];
        }
    }
    // Vertices with y from -1 to 3 give height 4, half extent 2 and centre 1. With no vertices the
    // start values remain, and the height is |-1e9 - 1e7| = 1.01e9.
    m_height = std::abs(maximum[1] - minimum[1]);
    m_width = std::abs(maximum[0] - minimum[0]);
    m_depth = std::abs(maximum[2] - minimum[2]);
    m_halfExtents[0] = m_width * 0.5f;
    m_halfExtents[1] = m_height * 0.5f;
    m_halfExtents[2] = m_depth * 0.5f;
    for (int axis = 0; axis < 3; ++axis) m_centre[axis] = (minimum[axis] + maximum[axis]) * 0.5f;
}

void Mesh::FinishUpload() {
    // OpenGL must not draw from a buffer that is still mapped, so both are unmapped before
    // m_uploaded is set.
    if (m_mappedVertices != nullptr) {
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    if (m_mappedIndices != nullptr) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
    }
    m_uploaded = true;
    m_mappedVertices = nullptr;
    m_mappedIndices = nullptr;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    CheckGLError(__LINE__, "Mesh");

    glGenVertexArrays(1, &m_vertexArray);
    // From here the vertex array records the index buffer binding and, with each attribute
    // pointer, the vertex buffer bound at that moment.
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const GLsizei stride = sizeof(MeshVertex);
    struct Attribute {
        GLuint index;
        GLint size;
        std::size_t offset;
    };
    // Each row is shader location, float count and byte offset within MeshVertex. Bone indices are
    // passed as floats too, and locations 3 and 4 are not set here.
    const Attribute attributes[] = {{0, 3, offsetof(MeshVertex, position)},
                                    {1, 3, offsetof(MeshVertex, normal)},
                                    {2, 2, offsetof(MeshVertex, texCoord)},
                                    {5, 4, offsetof(MeshVertex, boneIndices)},
                                    {6, 4, offsetof(MeshVertex, boneWeights)}};
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.index);
        glVertexAttribPointer(a.index, a.size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(a.offset));
    }
    // The vertex array is unbound first: clearing the index buffer binding while it was still
    // bound would erase that binding from it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    CheckGLError(__LINE__, "Mesh");
}
