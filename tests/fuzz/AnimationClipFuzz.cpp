// libFuzzer target: the animation reader must refuse or accept any bytes
// without reading past them, and an accepted clip samples to finite poses.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "rendering/AnimationClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    AnimationClip clip;
    std::string error;
    if (!clip.LoadBytes(data, size, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    Matrix4 matrix;
    Vector3 position;
    Quaternion rotation;
    for (int32_t bone = -1; bone <= clip.TrackCount(); ++bone) {
        for (float t : {-0.5f, 0.0f, 0.3f, 1.0f, 7.25f}) {
            clip.Sample(bone, t, matrix, position, rotation);
            if (!std::isfinite(position.x) || !std::isfinite(rotation.w)) __builtin_trap();
        }
    }
    return 0;
}
