#include "screens/NumberPatch.h"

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
    // A quad's size is its full width and height.
    for (UIQuad* digit : m_digits) {
        if (digit == nullptr) continue;
        digit->m_width = halfWidth * 2.0f;
        digit->m_height = halfHeight * 2.0f;
    }
}
