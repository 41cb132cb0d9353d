// libFuzzer target: the mesh reader must refuse or accept any bytes without
// reading past them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rendering/MeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    MeshFile file;
    std::string error;
    if (file.Parse(data, size, error)) {
        // An accepted file names only vertices and bones it has.
        for (uint32_t index : file.m_indices) {
            if (index >= file.m_vertices.size()) __builtin_trap();
        }
        if (file.m_bones.size() > static_cast<std::size_t>(MeshFile::kMaxBones)) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
