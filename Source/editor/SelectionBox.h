#pragma once

#include "engine/Vector3.h"
#include "engine/Vector4.h"

class MessageBus;

// The tool box's rubber-band rectangle: anchored at the cursor on its first
// update, it spans from the anchor to the cursor until it is stopped.
class SelectionBox {
public:
    void Init(MessageBus* bus, const Vector4* cursor);
    // Follows the drag; anchors on the first call after a Stop.
    void Update();
    void Stop();
    // The rectangle as a render command of the box's colour.
    void Draw() const;
    bool IsActive() const { return m_active; }

    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
    Vector3 m_centre;
    Vector3 m_anchor;
    Vector4 m_color{1.0f, 0.0f, 0.0f, 1.0f};

private:
    MessageBus* m_bus = nullptr;
    const Vector4* m_cursor = nullptr;
    bool m_active = false;
};
