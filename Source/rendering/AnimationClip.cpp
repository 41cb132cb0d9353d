/*
 * Reads skeletal animation clips from bytes, samples a bone's pose at a given time and writes a
 * clip back out. LoadFile fetches the bytes and reports refusals, while LoadBytes checks them and
 * fills m_tracks, m_storedName and m_duration. Sample relies on what LoadBytes enforces: finite
 * keys whose times do not decrease. Serialize writes the fields in the order LoadBytes reads them,
 * so the two must change together.
 */
#include "rendering/AnimationClip.h"

#include <cmath>
#include <cstdio>

#include "platform/RegularFile.h"
#include "engine/Console.h"
#include "rendering/ByteReader.h"

namespace {

// Integer arguments widen to long long, so format strings must use %lld. One that uses a single
// value simply ignores b. Text beyond 159 characters is cut off.
std::string Format(const char* format, long long a, long long b = 0) {
    char line[160];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

bool KeyIsFinite(const AnimationKey& key) {
    const float values[] = {key.time,       key.position.x, key.position.y, key.position.z,
                            key.rotation.x, key.rotation.y, key.rotation.z, key.rotation.w};
    for (float v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// Copies objects as they lie in memory, which matches the file because ByteReader.h insists on a
// little-endian machine and AnimationKey is asserted to be 32 bytes.
template <class T>
void Append(std::vector<uint8_t>& bytes, const T* data, std::size_t count) {
    const auto* begin = reinterpret_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + sizeof(T) * count);
}

}  // namespace

// "models/hero/run.anim" gives "run". The first dot counts even inside a folder name, so
// "a.b/run.anim" gives "a", and a path that starts with a dot gives an empty name.
std::string AnimationClip::NameFromPath(const std::string& path) {
    std::size_t dot = path.find('.');
    if (dot == std::string::npos) dot = path.size();
    std::size_t slash = path.rfind('/', dot == 0 ? 0 : dot - 1);
    std::size_t start = (slash == std::string::npos || slash >= dot) ? 0 : slash + 1;
    return path.substr(start, dot - start);
}

bool AnimationClip::LoadFile(const std::string& path) {
    // Set before reading, so the clip has its name even when the load fails.
    m_name = NameFromPath(path);
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!regular_file::Read(path, regular_file::kAnimationCap, bytes, reason)) {
        // A clip that is not there stays quiet, as before; anything else that
        // cannot be read says why.
        std::string missing;
        // Read has already failed here; the path is checked again only to tell a missing file from
        // the other failures. The line printed carries the reason from Read.
        if (regular_file::CheckPath(path, regular_file::kAnimationCap, missing) != regular_file::Check::kMissing) {
            ConsoleLine("AnimationClip", "Animation %s refused: the file %s.", path.c_str(), reason.c_str());
        }
        return false;
    }
    std::string error;
    if (!LoadBytes(bytes.data(), bytes.size(), error)) {
        ConsoleLine("AnimationClip", "Animation %s refused: %s.", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool AnimationClip::LoadBytes(const uint8_t* data, std::size_t size, std::string& error) {
    ByteReader reader(data, size);
    // Entries are written into the clip as they are parsed, so a failure halfway must clear what
    // earlier steps stored. m_name and m_loop are left alone.
    auto refuse = [&](std::string reason) {
        error = std::move(reason);
        m_tracks.clear();
        m_storedName.clear();
        m_duration = 0.0f;
        return false;
    };
    int32_t entryCount = 0;
    if (!reader.ReadInt32(entryCount)) return refuse("file ends before its entry count");
    // The smallest entry is a name length, a duration and a track count.
    if (entryCount < 0 || !reader.Fits(static_cast<std::size_t>(entryCount), 12)) {
        return refuse(Format("entry count %lld does not fit the file", entryCount));
    }
    for (int32_t entry = 0; entry < entryCount; ++entry) {
        int32_t nameLength = 0;
        if (!reader.ReadInt32(nameLength)) return refuse(Format("entry %lld ends before its name length", entry));
        if (nameLength < 0 || nameLength > kMaxNameLength) {
            return refuse(Format("entry %lld has a name length of %lld", entry, nameLength));
        }
        std::string name(static_cast<std::size_t>(nameLength), '\0');
        if (!reader.ReadBytes(name.data(), name.size())) return refuse(Format("entry %lld ends in its name", entry));
        // The name was read into a zeroed buffer; text after a zero byte is not part of it.
        name.resize(std::char_traits<char>::length(name.c_str()));
        float duration = 0.0f;
        int32_t trackCount = 0;
        if (!reader.ReadFloat(duration) || !reader.ReadInt32(trackCount)) {
            return refuse(Format("entry %lld ends before its duration and track count", entry));
        }
        if (!std::isfinite(duration) || duration < 0.0f) {
            return refuse(Format("entry %lld has a duration that is negative or not a number", entry));
        }
        // A track takes at least its 4-byte key count. Checking the count against the bytes left,
        // before the assign below, keeps a corrupt count from causing a huge allocation.
        if (trackCount < 0 || !reader.Fits(static_cast<std::size_t>(trackCount), sizeof(int32_t))) {
            return refuse(Format("entry %lld has a track count of %lld that does not fit the file", entry, trackCount));
        }
        m_storedName = name;
        m_duration = duration;
        // Replaces the tracks of any earlier entry, which is why the last one remains.
        m_tracks.assign(static_cast<std::size_t>(trackCount), {});
        for (int32_t track = 0; track < trackCount; ++track) {
            int32_t keyCount = 0;
            if (!reader.ReadInt32(keyCount)) return refuse(Format("track %lld ends before its key count", track));
            if (keyCount < 0 || !reader.Fits(static_cast<std::size_t>(keyCount), sizeof(AnimationKey))) {
                return refuse(Format("track %lld has a key count of %lld that does not fit the file", track, keyCount));
            }
            std::vector<AnimationKey>& keys = m_tracks[static_cast<std::size_t>(track)];
            keys.resize(static_cast<std::size_t>(keyCount));
            // The result needs no check, since Fits has just shown that the bytes are there: 3
            // keys take 96.
            reader.ReadBytes(keys.data(), keys.size() * sizeof(AnimationKey));
            for (int32_t k = 0; k < keyCount; ++k) {
                const AnimationKey& key = keys[static_cast<std::size_t>(k)];
                if (!KeyIsFinite(key)) return refuse(Format("track %lld key %lld is not finite", track, k));
                // Equal times are allowed, but a step back is refused because Sample searches
                // forward through the times.
                if (k > 0 && key.time < keys[static_cast<std::size_t>(k - 1)].time) {
                    return refuse(Format("track %lld key %lld goes back in time", track, k));
                }
            }
        }
    }
    // Leftover bytes mean that the counts and the file disagree, so the whole file is refused.
    if (!reader.AtEnd()) {
        return refuse(Format("%lld bytes follow the last entry", static_cast<long long>(reader.Remaining())));
    }
    return true;
}

bool AnimationClip::Sample(int32_t bone, float t, Matrix4& matrix, Vector3& position, Quaternion& rotation) const {
    // The outputs are set first, so that both early returns leave the identity pose.
    matrix = Matrix4::Identity();
    position = Vector3();
    rotation = Quaternion();
    if (bone < 0 || bone >= TrackCount()) return false;
    const std::vector<AnimationKey>& keys = m_tracks[static_cast<std::size_t>(bone)];
    if (keys.empty()) return false;

    // A clip of no length has one moment: its start.
    float local = m_duration > 0.0f ? static_cast<float>(std::fmod(static_cast<double>(t), m_duration)) : 0.0f;
    // Finds the last key whose time lies before local, or key 0. With keys at 0, 1 and 2 and local
    // at 1.5, i stops at 1, n is 2 and f is 0.5. At exactly 1, i stays 0 and f is 1, which gives
    // key 1.
    std::size_t i = 0;
    const std::size_t count = keys.size();
    while (i + 1 < count && local > keys[i + 1].time) ++i;
    std::size_t n = i + 1;
    float t1 = 0.0f;
    if (n >= count) {
        // Past the last key both ends are the same key, so its pose holds until the clip wraps.
        n = i;
        t1 = m_duration;
    } else {
        t1 = keys[n].time;
    }
    // Equal key times (or a last key at the clip's end) leave no interval to
    // interpolate over; the pose then holds key i instead of dividing by zero.
    float span = t1 - keys[i].time;
    float f = span > 0.0f ? (local - keys[i].time) / span : 0.0f;
    // A time that is NaN or infinite makes local NaN; the search then stays on key 0 and this
    // holds its pose.
    if (!std::isfinite(f)) f = 0.0f;

    const AnimationKey& a = keys[i];
    const AnimationKey& b = keys[n];
    // f is negative when local comes before the first key, so the pose extrapolates backwards:
    // with keys at 1 and 2 and local at 0.5, f is -0.5.
    position = b.position * f + a.position * (1.0f - f);
    rotation = Quaternion::Slerp(f, a.rotation, b.rotation);
    // Extreme keys can still overflow while extrapolating; hold key i then.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) ||
        !std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w)) {
        position = a.position;
        rotation = a.rotation;
    }
    // Built after the fallback above, so the matrix agrees with the position and rotation handed
    // back.
    matrix = Matrix4::Translation(position.x, position.y, position.z) * rotation.ToMatrix();
    return true;
}

// A clip stored as "run" with one track of two keys takes 87 bytes: 16 for the four fixed fields,
// 3 for the name, 4 for the key count and 64 for the keys.
std::vector<uint8_t> AnimationClip::Serialize() const {
    std::vector<uint8_t> bytes;
    int32_t entryCount = 1;
    Append(bytes, &entryCount, 1);
    int32_t nameLength = static_cast<int32_t>(m_storedName.size());
    Append(bytes, &nameLength, 1);
    Append(bytes, m_storedName.data(), m_storedName.size());
    Append(bytes, &m_duration, 1);
    int32_t trackCount = TrackCount();
    Append(bytes, &trackCount, 1);
    for (const auto& keys : m_tracks) {
        int32_t keyCount = static_cast<int32_t>(keys.size());
        Append(bytes, &keyCount, 1);
        Append(bytes, keys.data(), keys.size());
    }
    return bytes;
}
