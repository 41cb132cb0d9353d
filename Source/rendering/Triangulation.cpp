#include "rendering/Triangulation.h"

#include <algorithm>

namespace {

// Twice the signed area of the turn a -> b -> c; zero or more is a
// counter-clockwise or straight turn.
float Turn(const Vector3& a, const Vector3& b, const Vector3& c) {
    return (c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x);
}

// Points on an edge, on a corner or anywhere on the line through b and c
// count as inside, so a corner with such a point is never clipped.
bool InsideTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 u = a - p;
    Vector3 v = b - p;
    Vector3 w = c - p;
    float vw = v.Dot(w);
    float uw = u.Dot(w);
    float vu = v.Dot(u);
    return vw * uw - w.Dot(w) * vu >= 0.0f && vw * vu - uw * v.Dot(v) >= 0.0f;
}

}  // namespace

float SignedAreaSum(const std::vector<Vector3>& outline) {
    const std::size_t n = outline.size();
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& a = outline[i];
        const Vector3& b = outline[(i + 1) % n];
        sum += a.x * b.y - a.y * b.x;
    }
    return sum;
}

std::vector<Vector3> MakeCounterClockwise(const std::vector<Vector3>& outline) {
    std::vector<Vector3> result(outline);
    if (SignedAreaSum(outline) < 0.0f) std::reverse(result.begin(), result.end());
    return result;
}

void Triangulate(std::vector<uint32_t>& remaining, std::vector<uint32_t>& output, const std::vector<Vector3>& points) {
    std::vector<uint32_t>& list = remaining;
    while (list.size() != 3) {
        const std::size_t n = list.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const std::size_t i1 = (i + 1) % n;
            const std::size_t i2 = (i + 2) % n;
            const Vector3& a = points[list[i]];
            const Vector3& b = points[list[i1]];
            const Vector3& c = points[list[i2]];
            if (Turn(a, b, c) < 0.0f) continue;
            // Every other corner, from the one after c round to the one before
            // a; with two corners the walk meets b itself, which never lets
            // them form an ear.
            bool ear = true;
            for (std::size_t j = (i + 3) % n; j != i; j = (j + 1) % n) {
                if (InsideTriangle(points[list[j]], a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            output.push_back(list[i]);
            output.push_back(list[i1]);
            output.push_back(list[i2]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i1));
            clipped = true;
        }
        if (!clipped) {
            list.clear();
            return;
        }
    }
    const Vector3& a = points[list[0]];
    const Vector3& b = points[list[1]];
    const Vector3& c = points[list[2]];
    if (Turn(a, b, c) >= 0.0f) {
        output.push_back(list[0]);
        output.push_back(list[1]);
        output.push_back(list[2]);
    }
    list.clear();
}
