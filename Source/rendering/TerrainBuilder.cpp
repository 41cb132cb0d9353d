#include "rendering/TerrainBuilder.h"

#include <algorithm>
#include <cmath>

namespace {

const Vector4 kBaseWeights(1.0f, 0.0f, 0.0f, 0.0f);

// Two walks that meet within this share of the perimeter are at the same key.
constexpr float kKeyTolerance = 0.0001f;

Vector4 Lerp(const Vector4& a, const Vector4& b, float f) {
    return Vector4(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.w + (b.w - a.w) * f);
}

// Keys are fractions of the perimeter. An inner key of a zone may run one
// turn past either end; a zone read from a file may lie anywhere, and is held
// inside the perimeter so the walk can reach it.
float WrapKey(float position) {
    if (position > 1.0f) position -= 1.0f;
    if (position < 0.0f) position += 1.0f;
    return std::clamp(position, 0.0f, 1.0f);
}

void SetVertex(TerrainVertex& v, const Vector3& position, const Vector3& normal, float u, float vCoord,
               const Vector3& tangent, const Vector4& weights) {
    v.position[0] = position.x;
    v.position[1] = position.y;
    v.position[2] = position.z;
    v.normal[0] = normal.x;
    v.normal[1] = normal.y;
    v.normal[2] = normal.z;
    v.texCoord[0] = u;
    v.texCoord[1] = vCoord;
    v.tangent[0] = tangent.x;
    v.tangent[1] = tangent.y;
    v.tangent[2] = tangent.z;
    v.bitangent[0] = 0.0f;
    v.bitangent[1] = 0.0f;
    v.bitangent[2] = -1.0f;
    v.weights[0] = weights.x;
    v.weights[1] = weights.y;
    v.weights[2] = weights.z;
    v.weights[3] = weights.w;
}

Vector3 NormalOf(const TerrainVertex& v) { return Vector3(v.normal[0], v.normal[1], v.normal[2]); }

}  // namespace

void TerrainBuilder::Build(const std::vector<Vector3>& outline, std::vector<TerrainZone>& zones, float depth,
                           float smoothingThreshold) {
    m_keys.clear();
    m_points.clear();
    m_weights.clear();
    m_reversed.clear();
    m_strip.clear();
    m_perimeter = 0.0f;
    m_halfWidth = 0.0f;
    m_halfHeight = 0.0f;
    if (outline.empty()) return;

    m_points = outline;
    BuildKeys(zones);

    const std::size_t n = outline.size();
    float minX = 1e11f, minY = 1e11f, maxX = -1e11f, maxY = -1e11f;
    m_reversed.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& p = outline[i];
        if (p.x < minX) minX = p.x;
        if (p.x > maxX) maxX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.y > maxY) maxY = p.y;
        m_reversed.push_back(outline[n - 1 - i]);
        m_perimeter += (outline[(i + 1) % n] - p).Length();
    }
    WeighPoints();
    m_halfWidth = std::abs(maxX - minX) * 0.5f;
    m_halfHeight = std::abs(maxY - minY) * 0.5f;
    BuildStrip(depth);
    SmoothJoints(smoothingThreshold);
}

void TerrainBuilder::BuildKeys(std::vector<TerrainZone>& zones) {
    for (TerrainZone& zone : zones) {
        if (!(zone.blendAmount > 0.0f)) zone.blendAmount = 0.001f;  // also a NaN
        if (zone.blendAmount >= 1.0f) zone.blendAmount = 0.999f;
        if (zone.slot < 0 || zone.slot >= kTextureSets) continue;
        if (!std::isfinite(zone.start) || !std::isfinite(zone.end)) continue;
        Vector4 weights;
        float* w = &weights.x;
        w[zone.slot] = 1.0f;
        // A zone that uses set 0 fades to no set at all.
        w[0] = 0.0f;
        const float s = zone.start;
        const float e = zone.end;
        const float length = e < s ? e + 1.0f - s : e - s;
        const float ramp = length * zone.blendAmount * 0.5f;
        m_keys.push_back({WrapKey(s), kBaseWeights});
        m_keys.push_back({WrapKey(s + ramp), weights});
        m_keys.push_back({WrapKey(e - ramp), weights});
        m_keys.push_back({WrapKey(e), kBaseWeights});
    }
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const TerrainBlendKey& a, const TerrainBlendKey& b) { return a.position < b.position; });
}

void TerrainBuilder::WeighPoints() {
    if (m_keys.empty()) {
        m_weights.assign(m_points.size(), kBaseWeights);
        return;
    }
    const std::size_t keyCount = m_keys.size();
    std::size_t p = keyCount - 1;
    std::size_t q = 0;
    float c = 0.0f;
    // An outline whose points all coincide has no length to measure along.
    const float perimeter = m_perimeter > 0.0f ? m_perimeter : 1.0f;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const std::size_t j = (i + 1) % m_points.size();
        const float edge = (m_points[j] - m_points[i]).Length();
        float t = c / perimeter;

        float k0 = m_keys[p].position;
        float k1 = m_keys[q].position;
        float along = t;
        if (k1 < k0) {
            // The interval wraps through the first point; a point in its tail,
            // past the last key, is measured from there too.
            if (along >= k0) along -= 1.0f;
            k0 -= 1.0f;
        }
        // Keys at one position leave no interval; the point takes the later key.
        const float span = k1 - k0;
        const float f = span > 0.0f ? (along - k0) / span : 1.0f;
        m_weights.push_back(Lerp(m_keys[p].weights, m_keys[q].weights, f));

        // Step past every key at this point, so keys sharing a position do not
        // hold the walk back.
        for (std::size_t steps = 0; steps < keyCount && std::abs(t - m_keys[q].position) <= kKeyTolerance; ++steps) {
            p = (p + 1) % keyCount;
            q = (q + 1) % keyCount;
        }

        const float next = (c + edge) / perimeter;
        const float key = m_keys[q].position;
        if (t < key && key < next) {
            const float fraction = (key - t) / (next - t);
            Vector3 inserted = m_points[i] + (m_points[j] - m_points[i]) * fraction;
            c += (inserted - m_points[i]).Length();
            m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(i + 1), inserted);
        } else {
            c += edge;
        }
    }
}

void TerrainBuilder::BuildStrip(float depth) {
    const std::size_t count = m_points.size();
    m_strip.resize(4 * count);
    float u = 0.0f;
    const float back = depth / kTerrainTextureUnits;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = (i + 1) % count;
        const Vector3 a = m_points[i];
        const Vector3 b = m_points[j];
        const Vector3 aBack(a.x, a.y, a.z - depth);
        const Vector3 bBack(b.x, b.y, b.z - depth);
        const Vector3 edge = b - a;
        Vector3 normal = edge.Cross(aBack - a);
        // Terrain of no depth has no side face to take a normal from; the
        // outward edge normal in the plane serves instead.
        if (normal.LengthSquared() == 0.0f) normal = Vector3(-edge.y, edge.x, 0.0f);
        normal.Normalize();
        const float uNext = u + edge.Length() / kTerrainTextureUnits;
        TerrainVertex* quad = &m_strip[4 * i];
        SetVertex(quad[0], aBack, normal, u, back, edge, m_weights[i]);
        SetVertex(quad[1], a, normal, u, 0.0f, edge, m_weights[i]);
        SetVertex(quad[2], bBack, normal, uNext, back, edge, m_weights[j]);
        SetVertex(quad[3], b, normal, uNext, 0.0f, edge, m_weights[j]);
        u = uNext;
    }
}

void TerrainBuilder::SmoothJoints(float threshold) {
    const std::size_t quads = m_strip.size() / 4;
    for (std::size_t k = 0; k < quads; ++k) {
        TerrainVertex* quad = &m_strip[4 * k];
        TerrainVertex* next = &m_strip[4 * ((k + 1) % quads)];
        const Vector3 m = NormalOf(quad[3]);
        const Vector3 mNext = NormalOf(next[1]);
        const float closeness = (m.Dot(mNext) + 1.0f) * 0.5f;
        if (closeness <= threshold) continue;
        const Vector3 shared = (m + mNext) * 0.5f;
        for (TerrainVertex* v : {&quad[2], &quad[3], &next[0], &next[1]}) {
            v->normal[0] = shared.x;
            v->normal[1] = shared.y;
            v->normal[2] = shared.z;
        }
    }
}
