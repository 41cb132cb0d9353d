/*
 * Turns a cursor drag into a centre and half extents and broadcasts them as one render command.
 * Init has to come first, since Update returns without a cursor and Draw without a bus.
 */
#include "editor/SelectionBox.h"

#include <cmath>

#include "engine/Message.h"
#include "engine/MessageBus.h"

void SelectionBox::Init(MessageBus* bus, const Vector4* cursor) {
    m_bus = bus;
    m_cursor = cursor;
    Stop();
}

void SelectionBox::Update() {
    if (m_cursor == nullptr) return;
    if (!m_active) {
        m_anchor = m_cursor->Xyz();
        m_active = true;
    }
    // An anchor at (0, 0) and a cursor at (10, 4) give centre (5, 2), half width 5 and half height
    // 2.
    m_centre = (m_cursor->Xyz() + m_anchor) * 0.5f;
    m_halfWidth = std::fabs(m_cursor->x - m_anchor.x) / 2.0f;
    m_halfHeight = std::fabs(m_cursor->y - m_anchor.y) / 2.0f;
}

void SelectionBox::Stop() {
    m_active = false;
    m_halfWidth = 0.0f;
    m_halfHeight = 0.0f;
}

void SelectionBox::Draw() const {
    if (!m_active || m_bus == nullptr) return;
    auto command = MakeMessage<MsgQueueRenderCommand>();
    command.kind = 8;
    command.box = {m_halfWidth, m_halfHeight, m_centre.x, m_centre.y, m_centre.z,
                   m_color.x,   m_color.y,    m_color.z,  m_color.w,  0.0f,       2.0f};
    m_bus->Broadcast(command);
}
