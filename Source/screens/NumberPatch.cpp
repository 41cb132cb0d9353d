/*
 * Shows numbers with digit images. The setters of a patch pass one value on to all its quads,
 * skipping null entries, and ShowNumber splits a value into digits and hands one to each patch
 * through ShowDigit.
 */
#include "screens/NumberPatch.h"

#include <cmath>

#include "rendering/UIQuad.h"

void NumberPatch::SetPosition(float x, float y, float z) {
    m_x = x;
    m_y = y;
    m_z = z;
    for (UIQuad* digit : m_digits) {
        if (digit == nullptr) continue;
        digit->m_x = x;
        digit->m_y = y;
        digit->m_depth = z;
    }
}

void NumberPatch::SetSize(float halfWidth, float halfHeight) {
    m_halfWidth = halfWidth;
    m_halfHeight = halfHeight;
    for (UIQuad* digit : m_digits) {
        if (digit == nullptr) continue;
        digit->m_width = halfWidth * 2.0f;
        digit->m_height = halfHeight * 2.0f;
    }
}

void NumberPatch::SetVisible(bool visible) {
    m_visible = visible;
    for (UIQuad* digit : m_digits) {
        if (digit != nullptr) digit->m_visible = visible;
    }
}

void NumberPatch::SetAlpha(float alpha) {
    for (UIQuad* digit : m_digits) {
        if (digit != nullptr) digit->m_alpha = alpha;
    }
}

void NumberPatch::ShowDigit(int digit) {
    m_visible = false;
    for (UIQuad* quad : m_digits) {
        if (quad != nullptr) quad->m_visible = false;
    }
    // A digit outside the patch's list leaves it blank, since all quads were hidden above.
    if (digit < 0 || static_cast<std::size_t>(digit) >= m_digits.size()) return;
    if (m_digits[static_cast<std::size_t>(digit)] != nullptr) m_digits[static_cast<std::size_t>(digit)]->m_visible = true;
}

void ShowNumber(const std::vector<NumberPatch*>& patches, float value) {
    // Every patch starts at 0, so positions the loop below does not reach show leading zeros.
    for (NumberPatch* patch : patches) {
        if (patch != nullptr) patch->ShowDigit(0);
    }
    // A negative or not-a-number value would never reach 0 by division.
    double rest = std::isfinite(value) && value > 0.0f ? std::floor(static_cast<double>(value)) : 0.0;
    std::size_t position = 0;
    // Takes the lowest digit each time: 205 gives 5, then 0, then 2, and a fourth patch keeps its
    // 0. A null patch still uses up its position.
    while (rest >= 1.0 && position < patches.size()) {
        const int digit = static_cast<int>(std::fmod(rest, 10.0));
        rest = std::floor(rest / 10.0);
        if (patches[position] != nullptr) patches[position]->ShowDigit(digit);
        ++position;
    }
}
