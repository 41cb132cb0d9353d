/*
 * Applies changes of place, size, alpha and visibility to a word's quads and passes them on to its
 * nested and linked words. Visibility, movement and alpha walk the whole graph of words with a
 * visited list, while sizing and bounds reach only direct children and links. The stored centre
 * and size are a record beside the quads, not computed on demand, so code that moves quads
 * directly has to call ComputeBounds before relying on them.
 */
#include "screens/Word.h"

#include <algorithm>
#include <cmath>

#include "rendering/UIQuad.h"

namespace {

// The box of a word starts inverted at this size, so the first quad sets it.
constexpr float kBoundsStart = 100000000.0f;

// Answers whether the word was reached before and marks it if not. This is what ends the walk when
// links form a circle.
bool Visited(std::vector<const Word*>& visited, const Word* word) {
    if (std::find(visited.begin(), visited.end(), word) != visited.end()) return true;
    visited.push_back(word);
    return false;
}

}  // namespace

void Word::SetVisible(bool visible) {
    std::vector<const Word*> visited;
    SetVisible(visible, visited);
}

// Two words may link each other; each is reached once per call.
void Word::SetVisible(bool visible, std::vector<const Word*>& visited) {
    if (Visited(visited, this)) return;
    m_visible = visible;
    for (UIQuad* quad : m_quads) {
        if (quad != nullptr) quad->m_visible = visible;
    }
    for (Word& child : m_children) child.SetVisible(visible, visited);
    for (Word* link : m_links) {
        if (link != nullptr) link->SetVisible(visible, visited);
    }
}

void Word::Move(float dx, float dy, float dz) {
    std::vector<const Word*> visited;
    Move(dx, dy, dz, visited);
}

// The visited list guards words, not quads: a quad held by two words of the same walk is moved
// once for each of them.
void Word::Move(float dx, float dy, float dz, std::vector<const Word*>& visited) {
    if (Visited(visited, this)) return;
    for (UIQuad* quad : m_quads) {
        if (quad == nullptr) continue;
        quad->m_x += dx;
        quad->m_y += dy;
        quad->m_depth += dz;
    }
    for (Word& child : m_children) child.Move(dx, dy, dz, visited);
    for (Word* link : m_links) {
        if (link != nullptr) link->Move(dx, dy, dz, visited);
    }
    m_x += dx;
    m_y += dy;
    m_z += dz;
}

// Relies on the stored centre, so the result is off if the quads were moved through another word
// since the last ComputeBounds.
void Word::MoveTo(float x, float y, float z) { Move(x - m_x, y - m_y, z - m_z); }

void Word::SetAlpha(float alpha) {
    std::vector<const Word*> visited;
    SetAlpha(alpha, visited);
}

void Word::SetAlpha(float alpha, std::vector<const Word*>& visited) {
    if (Visited(visited, this)) return;
    for (UIQuad* quad : m_quads) {
        if (quad != nullptr) quad->m_alpha = alpha;
    }
    for (Word& child : m_children) child.SetAlpha(alpha, visited);
    for (Word* link : m_links) {
        if (link != nullptr) link->SetAlpha(alpha, visited);
    }
    m_alpha = alpha;
}

void Word::SetSize(float width, float height) {
    const std::size_t count = m_quads.size();
    if (count == 0) {
        m_halfWidth = width;
        m_halfHeight = height;
        return;
    }
    // Two pages may hold the same images, and the one that slides them moves
    // them under this word: the row is laid out around where they stand.
    ComputeBounds(false);
    const float oldX = m_x, oldY = m_y;
    // The width change is shared among the images, the height change is each one's.
    const float growX = (width - m_halfWidth) / static_cast<float>(count);
    // With three images, going from a width of 30 to 36 widens each by 2, while a height change of
    // 6 is added to each in full.
    const float growY = height - m_halfHeight;
    std::size_t index = 0;
    for (UIQuad* quad : m_quads) {
        // A null entry still keeps its place in the row and its share of the width.
        if (quad == nullptr) {
            ++index;
            continue;
        }
        quad->m_width += growX;
        quad->m_height += growY;
        // The row is first built from position 0; the Move at the end carries it back to the old
        // centre, along with the nested and linked words.
        quad->m_x = quad->m_width * static_cast<float>(index);
        quad->m_y = 0.0f;
        ++index;
    }
    m_halfWidth = width;
    m_halfHeight = height;
    ComputeBounds(false);
    Move(oldX - m_x, oldY - m_y, 0.0f);
}

// The quads change against the recorded size: going from 10 to 8 adds 2 to every quad's width
// while the record says 8. A later call with 10 takes those 2 off again, so a squish is undone by
// asking for the earlier size.
void Word::Squish(float width, float height) {
    const float dw = m_halfWidth - width;
    const float dh = m_halfHeight - height;
    for (UIQuad* quad : m_quads) {
        if (quad == nullptr) continue;
        quad->m_width += dw;
        quad->m_height += dh;
    }
    for (Word& child : m_children) child.SetSize(child.m_halfWidth + dw, child.m_halfHeight + dh);
    for (Word* link : m_links) {
        // A link to the word itself is skipped, as its quads have already been changed above.
        if (link != nullptr && link != this) link->SetSize(link->m_halfWidth + dw, link->m_halfHeight + dh);
    }
    m_halfWidth = width;
    m_halfHeight = height;
}

void Word::ComputeBounds(bool setSize) {
    float minX = kBoundsStart, minY = kBoundsStart;
    float maxX = -kBoundsStart, maxY = -kBoundsStart;
    bool empty = true;
    auto add = [&](const std::vector<UIQuad*>& quads) {
        for (const UIQuad* quad : quads) {
            if (quad == nullptr) continue;
            maxX = std::max(maxX, quad->m_x + quad->m_width);
            minX = std::min(minX, quad->m_x - quad->m_width);
            maxY = std::max(maxY, quad->m_y + quad->m_height);
            minY = std::min(minY, quad->m_y - quad->m_height);
            empty = false;
        }
    };
    add(m_quads);
    // One level only: the nested words of nested words are not visited.
    for (const Word& child : m_children) add(child.m_quads);
    for (const Word* link : m_links) {
        if (link != nullptr) add(link->m_quads);
    }
    if (empty) return;
    if (setSize) {
        // Two images of width 5 at x 0 and 10 span -5 to 15, which gives a half width of 10 and a
        // centre of 5.
        m_halfWidth = std::fabs(maxX - minX) * 0.5f;
        m_halfHeight = std::fabs(maxY - minY) * 0.5f;
    }
    m_x = (maxX + minX) * 0.5f;
    m_y = (maxY + minY) * 0.5f;
}

Word* Word::AddChild(Word& word, bool unique, bool link) {
    if (link) {
        m_links.push_back(&word);
        return m_links.back();
    }
    // Copy the quads first: the word may be one of this word's own children.
    const std::vector<UIQuad*> quads = word.m_quads;
    const bool visible = word.m_visible;
    std::string name = word.m_name;
    if (unique) {
        name = UniqueName(word.m_name, [this](const std::string& candidate) {
            return std::any_of(m_children.begin(), m_children.end(),
                               [&candidate](const Word& child) { return child.m_name == candidate; });
        });
    }
    // The children are a list, so pointers to nested words handed out earlier stay valid when
    // another is added.
    Word& added = m_children.emplace_back();
    added.m_quads = quads;
    added.m_name = std::move(name);
    added.m_z = word.m_z;
    added.ComputeBounds(true);
    added.SetVisible(visible);
    return &added;
}

void Word::AddQuadsOf(const Word& other) {
    // The copy matters when a word is given its own quads: inserting a vector's own range into
    // itself is undefined.
    const std::vector<UIQuad*> quads = other.m_quads;
    m_quads.insert(m_quads.end(), quads.begin(), quads.end());
}

void Word::AddQuads(const std::vector<UIQuad*>& quads) {
    const std::vector<UIQuad*> copy = quads;
    m_quads.insert(m_quads.end(), copy.begin(), copy.end());
}

std::string Word::UniqueName(const std::string& base, const std::function<bool(const std::string&)>& isTaken) {
    for (char letter = 'A'; letter <= '~'; ++letter) {
        std::string name = base + letter;
        if (!isTaken(name)) return name;
    }
    // Ninety-four copies of one name: go on under the last character.
    return UniqueName(base + '~', isTaken);
}
