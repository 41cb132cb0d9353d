/*
 * Stores the fog's colour, far value, volume and cap, and broadcasts each one in its own message
 * as it is set. Writing a field directly changes only the stored copy; nothing is sent until its
 * setter runs.
 */
#include "world/Fog.h"

#include "objects/ObjectType.h"

Fog::Fog(GameEngine& engine) : Object(engine) { m_type = ObjectType::Fog; }

void Fog::SetFogColor(float r, float g, float b) {
    m_color = Vector4(r, g, b, 0.0f);
    auto color = MakeMessage<MsgSetFogColor>();
    color.r = r;
    color.g = g;
    color.b = b;
    Broadcast(color);
}

void Fog::SetFar(float value) {
    m_far = value;
    auto message = MakeMessage<MsgSetFogFar>();
    message.value = value;
    Broadcast(message);
}

void Fog::SetVolume(float value) {
    m_volume = value;
    auto message = MakeMessage<MsgSetFogVolume>();
    message.value = value;
    Broadcast(message);
}

void Fog::SetCap(float value) {
    m_cap = value;
    auto message = MakeMessage<MsgSetFogCap>();
    message.value = value;
    Broadcast(message);
}
