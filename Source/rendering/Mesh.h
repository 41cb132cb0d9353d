#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "rendering/MeshFile.h"

// One model's geometry on the graphics card, filled from a mesh file, with its
// bones, a copy of its vertices and the box of its vertices.
//
// Loading runs in three steps so the middle one touches only the file and the
// mapped buffers: BeginUpload (needs the context), ReadData (no OpenGL call)
// and FinishUpload (needs the context). The whole file is read and checked in
// BeginUpload, before the buffers are sized: a short or corrupt file gets a
// console line and leaves an empty mesh that draws nothing, so no count from a
// bad file ever sizes a buffer or a copy.
class Mesh {
public:
    // Takes the open file (closed by ReadData or the destructor); the path
    // names the mesh in console lines.
    // A null file with an open error is a mesh refused before it was read:
    // it draws nothing and says why once.
    Mesh(std::FILE* file, std::string path, std::string openError = {});
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    void BeginUpload();
    void ReadData();
    void FinishUpload();

    int32_t VertexCount() const { return static_cast<int32_t>(m_vertices.size()); }
    int32_t BoneCount() const { return static_cast<int32_t>(m_bones.size()); }
    bool IsUploaded() const { return m_uploaded; }
    bool WasRefused() const { return m_refused; }
    const std::string& Path() const { return m_path; }

    int32_t m_indexCount = 0;
    uint32_t m_indexBuffer = 0;
    uint32_t m_vertexBuffer = 0;
    uint32_t m_vertexArray = 0;
    std::vector<MeshBone> m_bones;
    std::vector<MeshVertex> m_vertices;
    std::FILE* m_file = nullptr;
    std::string m_openError;
    void* m_mappedVertices = nullptr;
    void* m_mappedIndices = nullptr;
    bool m_uploaded = false;
    float m_height = 0.0f;
    float m_width = 0.0f;
    float m_depth = 0.0f;
    float m_centre[3] = {0.0f, 0.0f, 0.0f};
    float m_halfExtents[3] = {0.0f, 0.0f, 0.0f};

private:
    void DeleteBuffers();
    void ComputeBox();

    std::string m_path;
    MeshFile m_pending;
    bool m_refused = false;
};
