#pragma once

#include <string>
#include <vector>

struct UIQuad;

// One decimal position of a number shown with digit images: ten quads, the
// digits 0 to 9 in order, all at the same place, of which one shows. The
// quads are borrowed from Graphics. The size is stored as half extents (the
// overlay files keep it so); each digit quad is drawn twice that size.
class NumberPatch {
public:
    // Moves the patch and every digit quad to the point.
    void SetPosition(float x, float y, float z);
    // Sets the patch's half size and every digit quad's drawn size.
    void SetSize(float halfWidth, float halfHeight);
    void SetVisible(bool visible);
    // Every digit quad's alpha; the patch keeps none of its own.
    void SetAlpha(float alpha);
    // Hides every digit and shows the one given, when the patch has it.
    void ShowDigit(int digit);

    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
    bool m_visible = true;
    std::vector<UIQuad*> m_digits;
    std::string m_name;
};

// Shows the value on the patches, one decimal position each, ones first;
// positions above the value's highest digit show 0. A negative value shows
// as 0, digits beyond the last patch are not shown, and a patch without the
// image of a digit shows nothing for it.
void ShowNumber(const std::vector<NumberPatch*>& patches, float value);
