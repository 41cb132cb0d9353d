/*
 * Keeps a row or column of images in which the selected one comes to rest at the origin. Next and
 * Previous only change the index and set a direction; Update, called repeatedly, then shifts all
 * images by one step per call until the selected one has crossed the origin. The images are
 * borrowed pointers whose positions and alpha are written directly.
 */
#include "screens/WordStrip.h"

#include <cstdlib>

#include "rendering/UIQuad.h"

void WordStrip::AddItem(UIQuad* image) {
    if (image == nullptr) return;
    if (!m_quads.empty() && m_quads.back() != nullptr) {
        const UIQuad* last = m_quads.back();
        image->m_x = last->m_x;
        image->m_y = last->m_y;
        image->m_depth = last->m_depth;
        if (m_vertical) {
            image->m_y += m_spacing + image->m_height;
        } else {
            // Only the new image's width counts: after one at x 100, with a spacing of 10 and a
            // width of 40, it lands at 150.
            image->m_x += m_spacing + image->m_width;
        }
    } else {
        image->m_x = m_originX;
        image->m_y = m_originY;
        image->m_depth = m_originZ;
    }
    m_quads.push_back(image);
}

void WordStrip::Clear() {
    m_quads.clear();
    m_selected = 0;
}

void WordStrip::Previous() {
    if (m_selected == 0) return;
    m_direction = 1.0f;
    m_moving = true;
    --m_selected;
}

void WordStrip::Next() {
    // Adding 1 to the index instead of taking 1 from the size keeps an empty strip from wrapping
    // around.
    if (m_selected + 1 >= m_quads.size()) return;
    m_direction = -1.0f;
    m_moving = true;
    ++m_selected;
}

// Sets the index without starting a movement; an unknown image leaves the selection as it was.
void WordStrip::SelectItem(const UIQuad* image) {
    for (std::size_t i = 0; i < m_quads.size(); ++i) {
        if (m_quads[i] == image) {
            m_selected = static_cast<uint32_t>(i);
            return;
        }
    }
}

UIQuad* WordStrip::SelectedItem() const { return m_selected < m_quads.size() ? m_quads[m_selected] : nullptr; }

void WordStrip::Update() {
    if (m_quads.empty()) return;
    if (m_selected >= m_quads.size()) m_selected = static_cast<uint32_t>(m_quads.size() - 1);
    for (std::size_t i = 0; i < m_quads.size(); ++i) {
        UIQuad* quad = m_quads[i];
        if (quad == nullptr) continue;
        const long distance = std::labs(static_cast<long>(i) - static_cast<long>(m_selected));
        // Neighbours fade with distance: 1, then 0.25, 0.125 and so on.
        quad->m_alpha = distance == 0 ? 1.0f : 1.0f / (4.0f * static_cast<float>(distance));
    }
    if (!m_moving) return;
    const float stepX = m_vertical ? 0.0f : m_direction * m_step;
    const float stepY = m_vertical ? m_direction * m_step : 0.0f;
    for (UIQuad* quad : m_quads) {
        if (quad == nullptr) continue;
        quad->m_x += stepX;
        quad->m_y += stepY;
    }
    UIQuad* selected = m_quads[m_selected];
    if (selected == nullptr) {
        m_moving = false;
        return;
    }
    // How far the selected item is from the origin, with its sign. Moving by -8 from 20 gives 12,
    // 4 and -4; the origin is then passed, and taking -4 off every image puts the item exactly on
    // it.
    const float along = m_vertical ? selected->m_y - m_originY : selected->m_x - m_originX;
    // A step of 0 or less never brings the item to the origin: snap at once.
    const bool passed = (m_direction > 0.0f && along > 0.0f) || (m_direction <= 0.0f && along < 0.0f) || m_step <= 0.0f;
    if (!passed) return;
    m_moving = false;
    for (UIQuad* quad : m_quads) {
        if (quad == nullptr) continue;
        if (m_vertical) {
            quad->m_y -= along;
        } else {
            quad->m_x -= along;
        }
    }
}
