/*
 * Checks the binary mesh format at two levels: MeshFile turning records into bytes and back, and
 * Mesh reading such a file from disk. Most tests start from the small mesh that Triangle builds,
 * serialize it, and either parse the bytes back or damage them first. The byte offsets rest on one
 * layout: an 8-byte header with the vertex and index counts, 88 bytes per vertex, 4 per index, a
 * 4-byte bone count, then 100 bytes per bone. Changing a record's size means changing these
 * numbers too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rendering/Mesh.h"
#include "rendering/MeshFile.h"

namespace {

MeshVertex VertexAt(float x, float y, float z) {
    MeshVertex v{};
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    v.normal[2] = 1.0f;
    return v;
}

// The bones form a chain: with bones = 2, bone 0 gets parent -1 (a root) and bone 1 gets parent 0,
// so a parent comes before its child.
MeshFile Triangle(int bones) {
    MeshFile file;
    file.m_vertices = {VertexAt(0, 0, 0), VertexAt(1, 0, 0), VertexAt(0, 1, 0)};
    file.m_indices = {0, 1, 2};
    for (int b = 0; b < bones; ++b) {
        MeshBone bone{};
        bone.parent = b - 1;
        bone.bindRotation[3] = 1.0f;
        // Elements 0, 5, 10 and 15 are the diagonal of the 4 x 4 matrix, so the zeroed bone gets
        // an identity offset.
        for (int k = 0; k < 4; ++k) bone.offset[5 * k] = 1.0f;
        file.m_bones.push_back(bone);
    }
    if (bones > 0) {
        // Vertex 2 alone is skinned, with full weight on the last bone. The corruption cases patch
        // this very bone number, which is stored as a float.
        file.m_vertices[2].boneIndices[0] = static_cast<float>(bones - 1);
        file.m_vertices[2].boneWeights[0] = 1.0f;
    }
    return file;
}

// Copying the four bytes avoids alignment and aliasing rules. The offset is not checked, so offset
// + 4 must stay within the buffer.
void PutInt(std::vector<uint8_t>& bytes, std::size_t offset, int32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

void PutFloat(std::vector<uint8_t>& bytes, std::size_t offset, float value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

std::string TempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto path = std::filesystem::temp_directory_path() / ("zepalune_mesh_" + name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

// Reads a mesh through Mesh's own file path, without a context.
void ReadWithoutContext(Mesh& mesh) { mesh.ReadData(); }

}  // namespace

TEST(MeshFile, RoundTripsEveryRecordExactly) {
    MeshFile file = Triangle(2);
    std::vector<uint8_t> bytes = file.Serialize();
    // 8 + 264 + 12 + 4 + 200 = 488 bytes.
    ASSERT_EQ(bytes.size(), 8u + 3 * 88 + 3 * 4 + 4 + 2 * 100);
    MeshFile read;
    std::string error;
    ASSERT_TRUE(read.Parse(bytes.data(), bytes.size(), error)) << error;
    ASSERT_EQ(read.m_vertices.size(), 3u);
    // This compares bits, not float values, so 0.0 coming back as -0.0 would fail.
    EXPECT_EQ(std::memcmp(read.m_vertices.data(), file.m_vertices.data(), 3 * sizeof(MeshVertex)), 0);
    EXPECT_EQ(read.m_indices, file.m_indices);
    ASSERT_EQ(read.m_bones.size(), 2u);
    EXPECT_EQ(read.m_bones[1].parent, 0);
}

TEST(MeshFile, GeneratedMeshesAreAccepted) {
    // The paths are relative, so the test must run from the directory that holds Assets.
    for (const char* path : {"Assets/GameObjects/Box/Box.mesh", "Assets/GameObjects/Sphere/Sphere.mesh",
                             "Assets/GameObjects/SkinnedBar/SkinnedBar.mesh", "Assets/Character/Frog/Frog.mesh"}) {
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        MeshFile file;
        std::string error;
        EXPECT_TRUE(file.Parse(bytes.data(), bytes.size(), error)) << path << ": " << error;
        EXPECT_FALSE(file.m_indices.empty()) << path;
    }
}

// Every way a file can lie about its contents is refused with a reason, and
// nothing is read past the end (the sanitizer build checks the reads).
TEST(MeshFile, CorruptFilesAreRefusedCleanly) {
    const std::vector<uint8_t> good = Triangle(2).Serialize();
    // With three vertices and three indices, the indices start at byte 272, the bone count at 284
    // and bone 0 at 288.
    const std::size_t indices = 8 + 3 * 88;
    const std::size_t boneCount = indices + 12;
    const std::size_t firstBone = boneCount + 4;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"three bytes", {1, 0, 0}});
    // The cuts fall right after the header, inside vertex 1, the first index, the bone count and
    // bone 0, and one byte before the end.
    for (std::size_t cut : {std::size_t{8}, std::size_t{100}, indices + 2, boneCount + 2, firstBone + 50,
                            good.size() - 1}) {
        cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + cut)});
    }
    // Patches a copy of the good bytes, so one case's damage does not carry into the next.
    auto patched = [&](const char* what, auto patch) {
        std::vector<uint8_t> bytes = good;
        patch(bytes);
        cases.push_back({what, bytes});
    };
    patched("negative vertex count", [](auto& b) { PutInt(b, 0, -1); });
    patched("huge vertex count", [](auto& b) { PutInt(b, 0, 0x7fffffff); });
    // Four vertices need 8 + 4 * 88 = 360 bytes, which still fit in the 488, so the size of the
    // vertex block alone does not give this case away.
    patched("vertex count one too many", [](auto& b) { PutInt(b, 0, 4); });
    patched("negative index count", [](auto& b) { PutInt(b, 4, -3); });
    patched("huge index count", [](auto& b) { PutInt(b, 4, 0x7ffffffe); });
    patched("index count not three per triangle", [](auto& b) { PutInt(b, 4, 2); });
    patched("index past the vertices", [&](auto& b) { PutInt(b, indices + 4, 3); });
    patched("negative bone count", [&](auto& b) { PutInt(b, boneCount, -1); });
    patched("more than 90 bones", [&](auto& b) { PutInt(b, boneCount, 91); });
    patched("bone count beyond the bytes", [&](auto& b) { PutInt(b, boneCount, 3); });
    // A bone's parent sits at its byte 96. Bone 0 naming itself is already wrong, since a parent
    // must have a smaller number than its child.
    patched("parent after its child", [&](auto& b) { PutInt(b, firstBone + 96, 0); });
    patched("parent beyond the bones", [&](auto& b) { PutInt(b, firstBone + 100 + 96, 7); });
    patched("vertex names a missing bone", [&](auto& b) { PutFloat(b, 8 + 2 * 88 + 56, 2.0f); });
    patched("vertex names a negative bone", [&](auto& b) { PutFloat(b, 8 + 2 * 88 + 56, -1.0f); });
    // This is too large even for a 64-bit integer, and converting such a float to an integer is
    // undefined, so the limit has to be tested on the float itself.
    patched("vertex names a bone past any integer", [&](auto& b) { PutFloat(b, 8 + 2 * 88 + 56, 3.7e19f); });
    patched("not a number in a position", [&](auto& b) { PutFloat(b, 8, std::nanf("")); });
    patched("infinite offset matrix", [&](auto& b) { PutFloat(b, firstBone + 28, INFINITY); });
    patched("bytes after the bones", [](auto& b) { b.push_back(0); });
    for (const Case& c : cases) {
        MeshFile file;
        std::string error;
        EXPECT_FALSE(file.Parse(c.bytes.data(), c.bytes.size(), error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(file.m_vertices.empty() && file.m_indices.empty() && file.m_bones.empty()) << c.what;
    }
}

TEST(MeshFile, UnskinnedMeshMayLeaveBoneNumbersAtAnything) {
    MeshFile file = Triangle(0);
    // Without bones there is no range to hold the number against, so even 57 at full weight is
    // accepted.
    file.m_vertices[0].boneIndices[0] = 57.0f;
    file.m_vertices[0].boneWeights[0] = 1.0f;
    std::vector<uint8_t> bytes = file.Serialize();
    std::string error;
    EXPECT_TRUE(MeshFile().Parse(bytes.data(), bytes.size(), error)) << error;
}

TEST(Mesh, VertexBoxFollowsTheStrictMinimumAndMaximum) {
    struct Case {
        std::vector<MeshVertex> vertices;
        float width, height, depth;
        float centre[3];
    };
    const Case cases[] = {
        // No vertex: the box keeps its far-apart start values.
        {{}, 1.01e8f, 1.01e9f, 2e10f, {-4.95e7f, -4.95e8f, 0.0f}},
        {{VertexAt(1, 2, 3)}, 0.0f, 0.0f, 0.0f, {1.0f, 2.0f, 3.0f}},
        {{VertexAt(-2, 0, 1), VertexAt(4, 6, -1)}, 6.0f, 6.0f, 2.0f, {1.0f, 3.0f, 0.0f}},
    };
    int n = 0;
    for (const Case& c : cases) {
        MeshFile file;
        file.m_vertices = c.vertices;
        std::string path = TempFile("box" + std::to_string(n++), file.Serialize());
        Mesh mesh(std::fopen(path.c_str(), "rb"), path);
        ReadWithoutContext(mesh);
        EXPECT_FALSE(mesh.WasRefused());
        EXPECT_FLOAT_EQ(mesh.m_width, c.width);
        EXPECT_FLOAT_EQ(mesh.m_height, c.height);
        EXPECT_FLOAT_EQ(mesh.m_depth, c.depth);
        // The centre is the midpoint per axis: in the last case x runs from -2 to 4, giving width
        // 6 and centre 1.
        for (int axis = 0; axis < 3; ++axis) EXPECT_FLOAT_EQ(mesh.m_centre[axis], c.centre[axis]);
        EXPECT_FLOAT_EQ(mesh.m_halfExtents[0], c.width * 0.5f);
        // A null m_file shows that the mesh no longer holds the stream it was given.
        EXPECT_EQ(mesh.m_file, nullptr);
        std::filesystem::remove(path);
    }
}

TEST(Mesh, RefusedFileLeavesAnEmptyMeshThatDrawsNothing) {
    std::vector<uint8_t> bytes = Triangle(1).Serialize();
    // 388 bytes become 378: only bone 0 is incomplete, so the zero counts below show that the
    // intact vertices and indices are not kept either.
    bytes.resize(bytes.size() - 10);
    std::string path = TempFile("short", bytes);
    Mesh mesh(std::fopen(path.c_str(), "rb"), path);
    testing::internal::CaptureStdout();
    ReadWithoutContext(mesh);
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(mesh.WasRefused());
    EXPECT_NE(console.find(path), std::string::npos) << console;
    EXPECT_EQ(mesh.m_indexCount, 0);
    EXPECT_EQ(mesh.VertexCount(), 0);
    EXPECT_EQ(mesh.BoneCount(), 0);
    std::filesystem::remove(path);
}
