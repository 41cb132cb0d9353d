#pragma once

#include <string>
#include <vector>

struct UIQuad;

// A number shown with digit images: the screens set each digit quad's
// texture to show a count (balls, time). The quads are borrowed from Graphics.
class NumberPatch {
public:
    // Moves the patch and every digit quad to the point.
    void SetPosition(float x, float y, float z);
    // Sets the patch's half size and every digit quad's half size.
    void SetSize(float halfWidth, float halfHeight);

    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
    bool m_visible = true;
    std::vector<UIQuad*> m_digits;
    std::string m_name;
};
