#include "engine/Audio.h"

Audio::Audio(GameEngine& engine) : System(engine) {}

void Audio::HandleMessage(Message& message) {
    if (message.id == MsgSetMuted) m_muted = As<MsgSetMuted>(message).on != 0;
}
