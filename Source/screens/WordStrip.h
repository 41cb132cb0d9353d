#pragma once

#include <cstdint>

#include "screens/Word.h"

// A word whose images form a scrolling row or column with one selected item
// that comes to rest on the origin (the shop's rows of skins).
class WordStrip : public Word {
public:
    // Places the image after the last item (spacing plus its own scale along
    // the axis further on), or on the origin when the strip is empty, and
    // appends it.
    void AddItem(UIQuad* image);
    // Empties the list (the images stay alive) and selects the first item.
    void Clear();
    void Previous();
    void Next();
    // Selects the first item that is the image, without moving.
    void SelectItem(const UIQuad* image);
    // Fades the items by their distance from the selected one and runs one
    // scroll step; called once a frame.
    void Update();
    UIQuad* SelectedItem() const;

    bool m_vertical = true;
    bool m_moving = false;
    float m_step = 25.0f;
    float m_direction = 0.0f;
    float m_spacing = 50.0f;
    float m_originX = 0.0f;
    float m_originY = 0.0f;
    float m_originZ = 0.0f;
    uint32_t m_selected = 0;
};
