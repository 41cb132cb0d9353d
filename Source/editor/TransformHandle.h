#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "engine/Vector4.h"

class MessageBus;

// The editor's move handle: an x and a y arrow and the xy, xz and yz squares,
// drawn at a point and sized by the camera distance. Grabbing an arrow moves
// along its axis; grabbing a square puts the cursor on that square's plane.
class TransformHandle {
public:
    void Init(MessageBus* bus, const Vector4* cursor, const uint32_t* input);

    // Moves the handle and turns it to the camera.
    void SetPosition(float x, float y, float z);
    void FaceCamera();
    // Hover and grab tests; the frame's movement along a grabbed arrow.
    Vector3 Update();
    void Draw();
    void ClearHover();

    MessageBus* m_bus = nullptr;
    const Vector4* m_cursor = nullptr;
    const uint32_t* m_input = nullptr;
    Vector3 m_grabOffset;
    Vector3 m_position;
    Vector3 m_grabAxis;
    bool m_enabled = false;
    bool m_grabbed = false;
    bool m_arrowGrabbed = false;
    bool m_squareGrabbed = false;
    bool m_hoverXY = false;
    bool m_hoverXZ = false;
    bool m_hoverYZ = false;
    bool m_hoverY = false;
    bool m_hoverX = false;
    Vector3 m_signs{1.0f, 1.0f, 1.0f};
    float m_arrowLength = 50.0f;

private:
    void TestRay();
    void Grab(bool arrow, const Vector3& axis);
    void SetCursorPlane(float value, int32_t mode) const;
    Vector3 CameraPosition() const;
};
