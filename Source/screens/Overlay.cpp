#include "screens/Overlay.h"

#include <algorithm>

#include "rendering/Texture.h"
#include "rendering/UIQuad.h"

// An overlay that is destroyed without being killed must not stay on the bus.
Overlay::~Overlay() { Unsubscribe(); }

void Overlay::Init() {
    Subscribe();
    SetVisible(false);
}

void Overlay::SetVisible(bool visible) {
    Object::SetVisible(visible);
    for (auto& [name, quad] : m_images) {
        if (quad != nullptr) quad->m_visible = visible;
    }
    for (NumberPatch& patch : m_numberPatches) {
        patch.m_visible = visible;
        for (UIQuad* digit : patch.m_digits) {
            if (digit != nullptr) digit->m_visible = visible;
        }
    }
    for (Word& word : m_words) word.SetVisible(visible);
}

std::string Overlay::AddImage(UIQuad* quad) {
    const std::string base = quad != nullptr && quad->m_texture != nullptr ? quad->m_texture->m_name : std::string();
    std::string name = Word::UniqueName(base, [this](const std::string& n) { return m_images.count(n) != 0; });
    m_images.emplace(name, quad);
    return name;
}

NumberPatch& Overlay::AddNumberPatch(const NumberPatch& patch) {
    NumberPatch copy = patch;
    copy.m_name = Word::UniqueName("Numbers", [this](const std::string& n) {
        return std::any_of(m_numberPatches.begin(), m_numberPatches.end(),
                           [&n](const NumberPatch& p) { return p.m_name == n; });
    });
    m_numberPatches.push_back(std::move(copy));
    return m_numberPatches.back();
}

Word& Overlay::AddWord(const Word& word) {
    Word copy = word;
    copy.m_name = Word::UniqueName(word.m_name, [this](const std::string& n) {
        return std::any_of(m_words.begin(), m_words.end(), [&n](const Word& w) { return w.m_name == n; });
    });
    m_words.push_back(std::move(copy));
    Word& added = m_words.back();
    added.ComputeBounds(true);
    added.SetVisible(added.m_visible);
    return added;
}
