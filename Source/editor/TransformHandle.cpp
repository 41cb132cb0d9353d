/*
 * Draws the editor's move handle and turns mouse input into movement along an arrow. Each Update
 * sizes the handle from the camera distance and turns it to the camera; it then casts the cursor
 * ray to find a hovered or newly grabbed part or, while an arrow is held, follows the cursor and
 * returns the step. Camera data, cursor planes and drawing go through messages on the bus, so Init
 * must come first. The ray test sets the hover flags and Draw reads them; they persist until
 * ClearHover.
 */
#include "editor/TransformHandle.h"

#include <cmath>

#include "editor/InputFlags.h"
#include "engine/Geometry.h"
#include "engine/Message.h"
#include "engine/MessageBus.h"
#include "rendering/Camera.h"

namespace {

// Arrow length per unit of camera distance, which keeps the handle about the same size on screen:
// 800 units away gives 800 * 0.0625 = 50.
constexpr float kSizePerDistance = 0.0625f;
constexpr float kRayLength = 1e7f;
constexpr float kHitMargin = 1.0f;
// The arrows and the z-axis guard are hit within a tenth of their length
// across them; a guard as wide as it is long would cover the squares.
constexpr float kAcrossArrow = 0.1f;

void SendLine(MessageBus& bus, const Vector3& from, const Vector3& to, float r, float g, float b, float a) {
    auto command = MakeMessage<MsgQueueRenderCommand>();
    command.kind = 5;
    command.line = {from.x, from.y, from.z, to.x, to.y, to.z, 1.0f, r, g, b, a};
    bus.Broadcast(command);
}

// The corners must run round the square in order, since edge i goes from corner i to (i + 1) % 4
// and the last edge closes the ring from 3 to 0. Hovering swaps the four grey lines for one
// translucent quad.
void SendSquare(MessageBus& bus, const Vector3 corners[4], bool hovered) {
    if (hovered) {
        auto command = MakeMessage<MsgQueueRenderCommand>();
        command.kind = 7;
        for (int i = 0; i < 4; ++i) {
            command.quad.corners[i][0] = corners[i].x;
            command.quad.corners[i][1] = corners[i].y;
            command.quad.corners[i][2] = corners[i].z;
        }
        command.quad.r = command.quad.g = command.quad.b = 1.0f;
        command.quad.a = 0.25f;
        bus.Broadcast(command);
        return;
    }
    for (int i = 0; i < 4; ++i) SendLine(bus, corners[i], corners[(i + 1) % 4], 0.5f, 0.5f, 0.5f, 0.75f);
}

}  // namespace

// The handle keeps these pointers without owning them and rereads cursor and input in later
// updates, so both must outlive its use. It starts disabled: m_enabled has to be set afterwards
// for Update to act.
void TransformHandle::Init(MessageBus* bus, const Vector4* cursor, const uint32_t* input) {
    m_bus = bus;
    m_cursor = cursor;
    m_input = input;
    m_grabOffset = Vector3();
    m_position = Vector3();
    m_grabAxis = Vector3();
    m_enabled = m_grabbed = m_arrowGrabbed = m_squareGrabbed = false;
    ClearHover();
    m_arrowLength = 50.0f;
    m_signs = Vector3(1.0f, 1.0f, 1.0f);
}

void TransformHandle::ClearHover() { m_hoverXY = m_hoverXZ = m_hoverYZ = m_hoverY = m_hoverX = false; }

Vector3 TransformHandle::CameraPosition() const {
    auto camera = MakeMessage<MsgGetCameraPosition>();
    m_bus->Broadcast(camera);
    return Vector3(camera.x, camera.y, camera.z);
}

void TransformHandle::SetPosition(float x, float y, float z) {
    m_position = Vector3(x, y, z);
    FaceCamera();
}

// Flips a sign when the camera lies on the other side of that axis: sign 1 with v.x = -0.6 gives a
// negative product and becomes -1, while a zero component changes nothing. The signs are frozen
// during a grab, so the handle does not flip in mid-drag.
void TransformHandle::FaceCamera() {
    if (m_bus == nullptr || m_arrowGrabbed || m_squareGrabbed) return;
    const Vector3 toCamera = CameraPosition() - m_position;
    // A camera on the handle gives no side to face; the signs stay.
    if (toCamera.Length() <= 0.0f) return;
    const Vector3 v = toCamera.Normalized();
    if (m_signs.x * v.x < 0.0f) m_signs.x = -m_signs.x;
    if (m_signs.y * v.y < 0.0f) m_signs.y = -m_signs.y;
    if (m_signs.z * v.z < 0.0f) m_signs.z = -m_signs.z;
}

// Mode 1 goes with a fixed z, 2 with a fixed y and 3 with a fixed x, the value being that
// coordinate. Mode 0 is sent when a square is released.
void TransformHandle::SetCursorPlane(float value, int32_t mode) const {
    auto plane = MakeMessage<MsgSetCursorPlane>();
    plane.plane = value;
    plane.mode = mode;
    m_bus->Broadcast(plane);
}

void TransformHandle::Grab(bool arrow, const Vector3& axis) {
    m_grabbed = true;
    m_arrowGrabbed = arrow;
    m_squareGrabbed = !arrow;
    if (arrow) m_grabAxis = axis;
    // Keeping the gap to the cursor stops the handle from jumping when grabbed. With position x
    // 100 and cursor x 130 the offset is -30; a cursor at 150 then gives 120, a step of 20.
    m_grabOffset = m_position - m_cursor->Xyz();
}

// Intersects the cursor ray with the three planes through the handle and stops at the first part
// hit. The order x, y, z settles overlaps, not the distance to the camera. A part is grabbed
// whenever the button is down over it, even if the press began elsewhere.
void TransformHandle::TestRay() {
    auto direction = MakeMessage<MsgGetCursor>();
    m_bus->Broadcast(direction);
    const Vector3 e = CameraPosition();
    const Vector3 r = Vector3(direction.x, direction.y, direction.z) * kRayLength;
    const Vector3& p = m_position;
    const Vector3& s = m_signs;
    const float l = m_arrowLength;
    const bool held = (*m_input & InputFlags::LeftMouseHeld) != 0;

    // Plane x = p.x: the yz square, unless the hit is in front of the z axis.
    if (r.x != 0.0f) {
        // t is the fraction of the ray at which it meets the plane, so the range test drops hits
        // behind the camera or past the ray's end. The check for zero above excludes a ray
        // parallel to the plane, which would divide by zero.
        const float t = (p.x - e.x) / r.x;
        if (t > 0.0f && t < 1.0f) {
            const Vector4 h(e + r * t, 0.0f);
            const bool nearZ =
                PointInOrientedBoxYZ(h, kHitMargin, Vector4(p.x, p.y, p.z + s.z * l), l * kAcrossArrow, l, 0.0f);
            if (!nearZ && PointInOrientedBoxYZ(h, kHitMargin,
                                               Vector4(p.x, p.y + s.y * l / 2.5f, p.z + s.z * l / 2.5f), l / 3.0f,
                                               l / 3.0f, 0.0f)) {
                if (held) {
                    Grab(false, Vector3());
                    SetCursorPlane(p.x, 3);
                }
                m_hoverYZ = true;
                return;
            }
        }
    }
    // Plane y = p.y: the x arrow, then the xz square.
    if (r.y != 0.0f) {
        const float t = (p.y - e.y) / r.y;
        if (t >= 0.0f && t <= 1.0f) {
            const Vector4 h(e + r * t, 0.0f);
            if (PointInOrientedBoxXZ(h, kHitMargin, Vector4(p.x + s.x * l, p.y, p.z), l, l * kAcrossArrow, 0.0f)) {
                if (held) Grab(true, Vector3(1.0f, 0.0f, 0.0f));
                m_hoverX = true;
                return;
            }
            if (PointInOrientedBoxXZ(h, kHitMargin, Vector4(p.x + s.x * l / 2.5f, p.y, p.z + s.z * l / 2.5f),
                                     l / 3.0f, l / 3.0f, 0.0f)) {
                if (held) {
                    Grab(false, Vector3());
                    SetCursorPlane(p.y, 2);
                }
                m_hoverXZ = true;
                return;
            }
        }
    }
    // Plane z = p.z: the y arrow, then the xy square.
    if (r.z != 0.0f) {
        const float t = (p.z - e.z) / r.z;
        if (t > 0.0f && t < 1.0f) {
            const Vector4 h(e + r * t, 0.0f);
            if (PointInOrientedBox(h, kHitMargin, Vector4(p.x, p.y + s.y * l, p.z), l * kAcrossArrow, l, 0.0f)) {
                if (held) Grab(true, Vector3(0.0f, 1.0f, 0.0f));
                m_hoverY = true;
            } else if (PointInOrientedBox(h, kHitMargin, Vector4(p.x + s.x * l / 2.5f, p.y + s.y * l / 2.5f, p.z),
                                          l / 3.0f, l / 3.0f, 0.0f)) {
                if (held) {
                    Grab(false, Vector3());
                    SetCursorPlane(p.z, 1);
                }
                m_hoverXY = true;
            }
        }
    }
}

Vector3 TransformHandle::Update() {
    if (!m_enabled || m_bus == nullptr) return Vector3();
    auto camera = MakeMessage<MsgGetCamera>();
    m_bus->Broadcast(camera);
    const Vector3 eye = camera.camera != nullptr ? camera.camera->m_position.Xyz() : CameraPosition();
    // Length and signs must be current before TestRay, which builds its hit boxes from them.
    m_arrowLength = kSizePerDistance * (eye - m_position).Length();
    FaceCamera();

    if (!m_grabbed) {
        TestRay();
        return Vector3();
    }
    if ((*m_input & InputFlags::LeftMouseHeld) == 0) {
        // A square grab moved the cursor onto its plane; the release puts it
        // back on the default plane, so the next click is not read on it.
        if (m_squareGrabbed) SetCursorPlane(0.0f, 0);
        m_grabbed = m_arrowGrabbed = m_squareGrabbed = false;
        return Vector3();
    }
    // A square grab yields no movement here; it only puts the cursor on the square's plane.
    if (!m_arrowGrabbed) return Vector3();
    const Vector3 old = m_position;
    if (m_grabAxis.z != 0.0f) {
        m_position.z = m_cursor->z + m_grabOffset.z;
    } else if (m_grabAxis.x != 0.0f) {
        m_position.x = m_cursor->x + m_grabOffset.x;
    } else if (m_grabAxis.y != 0.0f) {
        m_position.y = m_cursor->y + m_grabOffset.y;
    }
    return m_position - old;
}

void TransformHandle::Draw() {
    if (m_bus == nullptr) return;
    MessageBus& bus = *m_bus;
    const Vector3& p = m_position;
    const float l = m_arrowLength;
    // The drawn side, about 18.5 for a length of 50, is separate from the box sizes in TestRay;
    // changing one does not change the other.
    const float side = l / 2.7f;
    const Vector3 ax(m_signs.x * side, 0.0f, 0.0f), ay(0.0f, m_signs.y * side, 0.0f), az(0.0f, 0.0f, m_signs.z * side);

    const Vector3 xy[4] = {p, p + ax, p + ax + ay, p + ay};
    const Vector3 yz[4] = {p, p + ay, p + ay + az, p + az};
    const Vector3 xz[4] = {p, p + ax, p + ax + az, p + az};
    SendSquare(bus, xy, m_hoverXY);
    SendSquare(bus, yz, m_hoverYZ);
    SendSquare(bus, xz, m_hoverXZ);

    // The x arrow and its head.
    {
        const Vector3 tip = p + Vector3(m_signs.x * l, 0.0f, 0.0f);
        // m carries the sign, so the head points away from the handle on either side: with length
        // 50 and sign -1, m is -5 and the apex lies 17.5 beyond the tip towards negative x.
        const float m = m_signs.x * l / 10.0f;
        const float g = m_hoverX ? 1.0f : 0.0f;
        SendLine(bus, p, tip, 1.0f, g, 0.0f, 1.0f);
        const Vector3 corners[4] = {tip + Vector3(0.0f, m, m), tip + Vector3(0.0f, -m, m),
                                    tip + Vector3(0.0f, -m, -m), tip + Vector3(0.0f, m, -m)};
        const Vector3 apex = tip + Vector3(3.5f * m, 0.0f, 0.0f);
        for (int i = 0; i < 4; ++i) SendLine(bus, corners[i], corners[(i + 1) % 4], 1.0f, g, 0.0f, 1.0f);
        for (const Vector3& c : corners) SendLine(bus, c, apex, 1.0f, g, 0.0f, 1.0f);
    }
    // The y arrow and its head.
    {
        const Vector3 tip = p + Vector3(0.0f, m_signs.y * l, 0.0f);
        const float m = m_signs.y * l / 10.0f;
        const float r = m_hoverY ? 1.0f : 0.0f;
        const float g = m_hoverY ? 1.0f : 0.0f;
        const float b = m_hoverY ? 0.0f : 1.0f;
        SendLine(bus, p, tip, r, g, b, 1.0f);
        const Vector3 corners[4] = {tip + Vector3(m, 0.0f, m), tip + Vector3(-m, 0.0f, m),
                                    tip + Vector3(-m, 0.0f, -m), tip + Vector3(m, 0.0f, -m)};
        const Vector3 apex = tip + Vector3(0.0f, 3.5f * m, 0.0f);
        for (int i = 0; i < 4; ++i) SendLine(bus, corners[i], corners[(i + 1) % 4], r, g, b, 1.0f);
        for (const Vector3& c : corners) SendLine(bus, c, apex, r, g, b, 1.0f);
    }
}
