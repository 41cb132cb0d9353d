#include "screens/Word.h"

#include <algorithm>

#include "rendering/UIQuad.h"

namespace {

// The box of a word starts inverted at this size, so the first quad sets it.
constexpr float kBoundsStart = 100000000.0f;

struct Box {
    float minX = kBoundsStart, minY = kBoundsStart, minZ = kBoundsStart;
    float maxX = -kBoundsStart, maxY = -kBoundsStart, maxZ = -kBoundsStart;
    bool empty = true;

    void Add(float x, float y, float z, float halfWidth, float halfHeight) {
        minX = std::min(minX, x - halfWidth);
        maxX = std::max(maxX, x + halfWidth);
        minY = std::min(minY, y - halfHeight);
        maxY = std::max(maxY, y + halfHeight);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
        empty = false;
    }
};

}  // namespace

void Word::SetVisible(bool visible) {
    std::vector<const Word*> visited;
    SetVisible(visible, visited);
}

void Word::SetVisible(bool visible, std::vector<const Word*>& visited) {
    // Two words may link each other; each is switched once.
    if (std::find(visited.begin(), visited.end(), this) != visited.end()) return;
    visited.push_back(this);
    m_visible = visible;
    for (UIQuad* quad : m_quads) {
        if (quad != nullptr) quad->m_visible = visible;
    }
    for (Word& child : m_children) child.SetVisible(visible, visited);
    for (Word* link : m_links) {
        if (link != nullptr) link->SetVisible(visible, visited);
    }
}

void Word::ComputeBounds(bool setSize) {
    Box box;
    for (const UIQuad* quad : m_quads) {
        if (quad != nullptr) box.Add(quad->m_x, quad->m_y, quad->m_depth, quad->m_width * 0.5f, quad->m_height * 0.5f);
    }
    for (const Word& child : m_children) box.Add(child.m_x, child.m_y, child.m_z, child.m_halfWidth, child.m_halfHeight);
    for (const Word* link : m_links) {
        if (link != nullptr && link != this) box.Add(link->m_x, link->m_y, link->m_z, link->m_halfWidth, link->m_halfHeight);
    }
    if (box.empty) return;
    m_x = (box.minX + box.maxX) * 0.5f;
    m_y = (box.minY + box.maxY) * 0.5f;
    m_z = (box.minZ + box.maxZ) * 0.5f;
    if (setSize) {
        m_halfWidth = (box.maxX - box.minX) * 0.5f;
        m_halfHeight = (box.maxY - box.minY) * 0.5f;
    }
}

Word* Word::AddChild(Word& word, bool unique, bool link) {
    if (link) {
        m_links.push_back(&word);
        return m_links.back();
    }
    // Copy first: the word may be one of this word's own children.
    Word copy = word;
    if (unique) {
        copy.m_name = UniqueName(word.m_name, [this](const std::string& name) {
            return std::any_of(m_children.begin(), m_children.end(),
                               [&name](const Word& child) { return child.m_name == name; });
        });
    }
    m_children.push_back(std::move(copy));
    return &m_children.back();
}

std::string Word::UniqueName(const std::string& base, const std::function<bool(const std::string&)>& isTaken) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string name = base + letter;
        if (!isTaken(name)) return name;
    }
    for (int number = 26;; ++number) {
        std::string name = base + std::to_string(number);
        if (!isTaken(name)) return name;
    }
}
