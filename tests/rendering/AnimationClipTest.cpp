/*
 * Checks how AnimationClip samples poses, derives names and loads its binary form. The sampling
 * tests build clips in memory by filling the public fields. The loading tests start from the bytes
 * Serialize gives for such a clip, then join or damage them at known offsets before LoadBytes
 * reads them. One last test loads a shipped clip from disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "rendering/AnimationClip.h"

namespace {

// The key moves along x and turns about z alone, so one number each is enough to check position
// and rotation.
AnimationKey Key(float time, float x, float zDegrees = 0.0f) {
    AnimationKey key{};
    key.time = time;
    key.position = Vector3(x, 0.0f, 0.0f);
    key.rotation = Quaternion::FromAxisAngle(Vector3(0, 0, 1), zDegrees);
    return key;
}

// One track whose last key is at time 1, moved by 10 and turned by 90 degrees. A duration above 1
// leaves a stretch after the last key.
AnimationClip TwoKeyClip(float duration) {
    AnimationClip clip;
    clip.m_storedName = "walk";
    clip.m_duration = duration;
    clip.m_tracks = {{Key(0.0f, 0.0f), Key(1.0f, 10.0f, 90.0f)}};
    return clip;
}

// Overwrites four bytes in the machine's own byte order. The copy works at unaligned offsets, but
// the caller must keep offset + 4 within the bytes.
void PutInt(std::vector<uint8_t>& bytes, std::size_t offset, int32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

void PutFloat(std::vector<uint8_t>& bytes, std::size_t offset, float value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

}  // namespace

TEST(AnimationClip, SamplesBetweenKeysHoldsTheLastAndWraps) {
    AnimationClip clip = TwoKeyClip(2.0f);
    struct Case {
        float t;
        float x;
        float degrees;
    };
    // With a duration of 2, time 0.5 lies halfway between the keys (5 and 45 degrees), while 1.5
    // is past the last key and holds its pose.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},  {0.5f, 5.0f, 45.0f}, {1.0f, 10.0f, 90.0f}, {1.5f, 10.0f, 90.0f},
        {2.5f, 5.0f, 45.0f},  // wraps to 0.5
        {-0.5f, -5.0f, -45.0f},  // fmod keeps the sign: extrapolates before the first key
    };
    for (const Case& c : cases) {
        Matrix4 m;
        Vector3 p;
        Quaternion q;
        ASSERT_TRUE(clip.Sample(0, c.t, m, p, q));
        EXPECT_NEAR(p.x, c.x, 1e-4f) << "t = " << c.t;
        Quaternion expected = Quaternion::FromAxisAngle(Vector3(0, 0, 1), c.degrees);
        // A quaternion and its negative are the same rotation, so the size of the dot product is
        // compared: 1 means equal, whatever the sign.
        EXPECT_NEAR(std::fabs(q.Dot(expected)), 1.0f, 1e-4f) << "t = " << c.t;
        // Translation on the left of the rotation: the matrix carries the position.
        EXPECT_NEAR(m.m[12], c.x, 1e-4f);
    }
}

TEST(AnimationClip, DegenerateClipsHoldAKeyInsteadOfNaN) {
    struct Case {
        const char* what;
        float duration;
        std::vector<AnimationKey> keys;
        float t;
        float x;
    };
    // These are the cases in which a blend could divide by zero: no duration to wrap by, or no
    // time between two keys. The zero-length clip holds its first key, and of two keys at 0.5 the
    // earlier one (4) wins. The third case is an ordinary blend just before the end: 1 + 5 *
    // 0.9999 = 5.9995.
    const Case cases[] = {
        {"zero-length clip", 0.0f, {Key(0, 3), Key(0, 7)}, 0.7f, 3.0f},
        {"equal key times", 2.0f, {Key(0, 1), Key(0.5f, 4), Key(0.5f, 8)}, 0.5f, 4.0f},
        {"last key at the clip's end", 1.0f, {Key(0, 1), Key(1, 6)}, 0.9999f, 5.9995f},
        {"one key", 1.0f, {Key(0.25f, 2)}, 0.8f, 2.0f},
    };
    for (const Case& c : cases) {
        AnimationClip clip;
        clip.m_duration = c.duration;
        clip.m_tracks = {c.keys};
        Matrix4 m;
        Vector3 p;
        Quaternion q;
        ASSERT_TRUE(clip.Sample(0, c.t, m, p, q)) << c.what;
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(q.w) && std::isfinite(m.m[0])) << c.what;
        EXPECT_NEAR(p.x, c.x, 1e-3f) << c.what;
    }
}

TEST(AnimationClip, BoneWithoutTrackHasNoPose) {
    AnimationClip clip = TwoKeyClip(1.0f);
    // The clip now has a filled track 0 and an empty track 1, so index 2 is the first one beyond
    // the tracks.
    clip.m_tracks.push_back({});
    Matrix4 m;
    Vector3 p;
    Quaternion q;
    EXPECT_FALSE(clip.Sample(1, 0.5f, m, p, q));  // empty track
    EXPECT_FALSE(clip.Sample(2, 0.5f, m, p, q));  // beyond the tracks
    EXPECT_FALSE(clip.Sample(-1, 0.5f, m, p, q));
    // After three refusals the outputs still read as no rotation and no offset.
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(m.m[12], 0.0f);
}

TEST(AnimationClip, NameComesFromThePathUpToItsFirstDot) {
    // The cut is at the first dot of the whole path, not of the file name, and the name is what
    // follows the last slash before it. That is why a dot in a folder name gives "odd", and a
    // leading dot gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"Assets//Character//Frog//frog_jump.anim", "frog_jump"},
        {"Assets/Enemies/Snail/snail.crawl.anim", "snail"},
        {"Assets/odd.folder/clip.anim", "odd"},
        {"clip.anim", "clip"},
        {"Assets/Frog/noextension", "noextension"},
        {".hidden.anim", ""},
    };
    for (auto [path, name] : cases) EXPECT_EQ(AnimationClip::NameFromPath(path), name) << path;
}

TEST(AnimationClip, LaterEntryReplacesTheEarlierOne) {
    std::vector<uint8_t> first = TwoKeyClip(2.0f).Serialize();
    AnimationClip second = TwoKeyClip(3.0f);
    second.m_storedName = "run";
    second.m_tracks.push_back({Key(0, 1)});
    std::vector<uint8_t> secondBytes = second.Serialize();
    // Two entries: one count, then both bodies.
    std::vector<uint8_t> bytes = first;
    // Both byte strings begin with their own four-byte entry count. The first is changed to 2 and
    // the second is skipped by the insert below, so the two bodies follow a single count.
    PutInt(bytes, 0, 2);
    bytes.insert(bytes.end(), secondBytes.begin() + 4, secondBytes.end());
    AnimationClip clip;
    std::string error;
    ASSERT_TRUE(clip.LoadBytes(bytes.data(), bytes.size(), error)) << error;
    EXPECT_EQ(clip.m_storedName, "run");
    EXPECT_FLOAT_EQ(clip.m_duration, 3.0f);
    EXPECT_EQ(clip.TrackCount(), 2);
}

TEST(AnimationClip, CorruptFilesAreRefusedCleanly) {
    // The offsets follow from four-byte fields and a four-byte name: 4 + 4 + 4 puts the duration
    // at 12. A key takes 32 bytes, with the time first and the position after it, so the second
    // key begins at firstKey + 32 and the good file is 24 + 64 = 88 bytes long. Another name
    // length in TwoKeyClip would shift the offsets after it.
    const std::vector<uint8_t> good = TwoKeyClip(2.0f).Serialize();
    // entry count, name length, "walk", duration, track count, key count, keys.
    const std::size_t nameLength = 4, duration = 12, trackCount = 16, keyCount = 20, firstKey = 24;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // The cuts fall inside the entry count, the name length, the name, the track count and the key
    // count, then one byte short of the first key and one byte short of the whole file.
    for (std::size_t cut : {std::size_t{2}, std::size_t{6}, std::size_t{10}, std::size_t{18}, std::size_t{22},
                            firstKey + 31, good.size() - 1}) {
        cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + cut)});
    }
    // Each case starts from a new copy of the good bytes, so a refusal can be put down to that one
    // change.
    auto patched = [&](const char* what, auto patch) {
        std::vector<uint8_t> bytes = good;
        patch(bytes);
        cases.push_back({what, bytes});
    };
    patched("negative entry count", [](auto& b) { PutInt(b, 0, -1); });
    patched("huge entry count", [](auto& b) { PutInt(b, 0, 0x7fffffff); });
    patched("name of 128 bytes", [&](auto& b) { PutInt(b, nameLength, 128); });
    patched("negative name length", [&](auto& b) { PutInt(b, nameLength, -4); });
    patched("negative duration", [&](auto& b) { PutFloat(b, duration, -1.0f); });
    patched("duration not a number", [&](auto& b) { PutFloat(b, duration, std::nanf("")); });
    patched("negative track count", [&](auto& b) { PutInt(b, trackCount, -1); });
    patched("huge track count", [&](auto& b) { PutInt(b, trackCount, 0x10000000); });
    patched("negative key count", [&](auto& b) { PutInt(b, keyCount, -2); });
    // Three keys need 96 bytes, but the 64 bytes of two keys are left.
    patched("key count beyond the bytes", [&](auto& b) { PutInt(b, keyCount, 3); });
    // The second key's time becomes -1 while the first stays at 0, so the order is broken.
    patched("key going back in time", [&](auto& b) { PutFloat(b, firstKey + 32, -1.0f); });
    patched("infinite key position", [&](auto& b) { PutFloat(b, firstKey + 4, INFINITY); });
    patched("bytes after the last entry", [](auto& b) { b.push_back(1); });
    for (const Case& c : cases) {
        AnimationClip clip;
        std::string error;
        EXPECT_FALSE(clip.LoadBytes(c.bytes.data(), c.bytes.size(), error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // A failed load must leave no tracks behind, even when the fault shows up after a key has
        // been read.
        EXPECT_EQ(clip.TrackCount(), 0) << c.what;
    }
}

TEST(AnimationClip, LoadFileTakesItsNameAndFailsOnAMissingFile) {
    AnimationClip clip;
    // The path is relative, so the test has to run from the folder that holds Assets.
    ASSERT_TRUE(clip.LoadFile("Assets/GameObjects/SkinnedBar/bar_bend.anim"));
    EXPECT_EQ(clip.m_name, "bar_bend");
    EXPECT_EQ(clip.m_storedName, "bar_bend");
    EXPECT_EQ(clip.TrackCount(), 2);
    EXPECT_TRUE(clip.m_loop);
    AnimationClip missing;
    EXPECT_FALSE(missing.LoadFile("Assets/GameObjects/SkinnedBar/none.anim"));
}
