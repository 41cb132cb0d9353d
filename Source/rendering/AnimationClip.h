#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Matrix4.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

// One key of a bone track: a time and the bone's pose relative to its parent.
struct AnimationKey {
    float time;
    Vector3 position;
    Quaternion rotation;
};
static_assert(sizeof(AnimationKey) == 32, "an animation file key is 32 bytes");

// One skeletal animation of a model: a track of keys per bone of its mesh,
// read from an animation file. The file is little-endian with no header: an
// entry count, then per entry a name length and name, the duration, a track
// count and per track a key count and the keys. Every entry is read into the
// same clip, so with several the last one's values remain.
class AnimationClip {
public:
    static constexpr int32_t kMaxNameLength = 127;

    AnimationClip() = default;

    // False when the file cannot be opened or is refused (a console line says
    // why); the clip is then left empty and should be discarded.
    bool LoadFile(const std::string& path);

    // Reads a file's bytes; a short, long or inconsistent file is refused with
    // the reason in error and leaves the clip with no tracks.
    bool LoadBytes(const uint8_t* data, std::size_t size, std::string& error);

    // The bone's local pose at time t. A bone without a track, or with an
    // empty one, has no pose: false, and the outputs are the identity.
    bool Sample(int32_t bone, float t, Matrix4& matrix, Vector3& position, Quaternion& rotation) const;

    // The clip name a path gives: the text after the last '/' before the
    // path's first '.', up to that '.'.
    static std::string NameFromPath(const std::string& path);

    int32_t TrackCount() const { return static_cast<int32_t>(m_tracks.size()); }

    // The bytes of a one-entry file holding this clip, for tools and tests.
    std::vector<uint8_t> Serialize() const;

    std::string m_name;
    std::string m_storedName;
    float m_duration = 0.0f;
    bool m_loop = true;
    std::vector<std::vector<AnimationKey>> m_tracks;
};
