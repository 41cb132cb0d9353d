// The game logic's reading of the pad for the character in play: the two
// sticks with their dead zones, the two triggers with their held and released
// edges, and the character's update each frame.

#include "logic/GameLogic.h"

#include <cstdlib>

#include "characters/Character.h"
#include "engine/Window.h"
#include "objects/ObjectType.h"

namespace {

// The stick's unit direction outside its dead zone; zero inside.
bool OutsideDeadZone(int x, int y, int deadZone) { return std::abs(x) > deadZone || std::abs(y) > deadZone; }

}  // namespace

// ---- Input ---------------------------------------------------------------------

const PadState* GameLogic::Pad() {
    auto pad = MakeMessage<MsgGetPadState>();
    Broadcast(pad);
    return pad.pad;
}

Character* GameLogic::CharacterOfKind(int32_t kind) const {
    switch (kind) {
        case ObjectType::Pelican: return m_pelican.Get();
        case ObjectType::Frog: return m_frog.Get();
        case ObjectType::Snake: return m_snake.Get();
        default: return nullptr;
    }
}

void GameLogic::StepHeldInput(const HeldInput& input, bool isHeld) {
    for (Character* character : {m_pelican.Get(), m_frog.Get(), m_snake.Get()}) {
        if (character == nullptr) continue;
        if (isHeld) {
            character->*input.pressed = !(character->*input.held);
            character->*input.held = true;
        } else {
            character->*input.released = character->*input.held;
            character->*input.held = false;
        }
    }
}

Vector3 GameLogic::ReadStick(int16_t RawPadState::*padX, int16_t RawPadState::*padY, int deadZone,
                             const HeldInput& input, bool recorded) {
    if (m_inputDisabled) return Vector3();
    // A record keeps one stick: played back, it drives both.
    int x = 0;
    int y = 0;
    if (const InputFrame* played = PlaybackFrame()) {
        x = played->stickX;
        y = played->stickY;
    } else if (const PadState* pad = Pad()) {
        x = pad->pad.*padX;
        y = pad->pad.*padY;
    }
    if (recorded && m_recording) {
        m_inputFrame.stickX = static_cast<int16_t>(x);
        m_inputFrame.stickY = static_cast<int16_t>(y);
    }
    const bool held = OutsideDeadZone(x, y, deadZone);
    StepHeldInput(input, held);
    if (!held) return Vector3();
    return Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f).Normalized();
}

void GameLogic::ReadTrigger(uint8_t RawPadState::*padValue, const HeldInput& input) {
    if (m_inputDisabled) return;
    // A record keeps one trigger: played back, it drives both.
    int value = 0;
    if (const InputFrame* played = PlaybackFrame()) {
        value = played->trigger;
    } else if (const PadState* pad = Pad()) {
        value = pad->pad.*padValue;
    }
    if (m_recording) m_inputFrame.trigger = static_cast<uint8_t>(value);
    StepHeldInput(input, value > kTriggerThreshold);
}

Vector3 GameLogic::ReadLeftStick() {
    return ReadStick(&RawPadState::leftStickX, &RawPadState::leftStickY, kLeftStickDeadZone,
                     {&Character::m_leftStickHeld, &Character::m_leftStickPressed, &Character::m_leftStickReleased},
                     true);
}

Vector3 GameLogic::ReadRightStick() {
    // Read first and left unrecorded: the record's stick is the left one.
    return ReadStick(&RawPadState::rightStickX, &RawPadState::rightStickY, kRightStickDeadZone,
                     {&Character::m_rightStickHeld, &Character::m_rightStickPressed, &Character::m_rightStickReleased},
                     false);
}

void GameLogic::ReadLeftTrigger() {
    ReadTrigger(&RawPadState::leftTrigger,
                {&Character::m_leftTriggerHeld, &Character::m_leftTriggerPressed, &Character::m_leftTriggerReleased});
}

void GameLogic::ReadRightTrigger() {
    // Read second, so a recorded frame keeps the right trigger's value.
    ReadTrigger(&RawPadState::rightTrigger, {&Character::m_rightTriggerHeld, &Character::m_rightTriggerPressed,
                                             &Character::m_rightTriggerReleased});
}

void GameLogic::UpdateCharacter(float dt) {
    ReadLeftTrigger();
    ReadRightTrigger();
    m_rightStick = ReadRightStick();
    m_leftStick = ReadLeftStick();
    Character* character = CharacterOfKind(m_playerKind);
    if (character == nullptr || character->IsDead()) return;
    if (m_rewind) {
        // Retraces the recorded path; the recorder winds the frame back.
        const Vector4& at = m_inputFrame.position;
        character->SetPosition(at.x, at.y, at.z, at.w);
    } else if (m_playerKilled) {
        character->UpdateRespawn();
    } else if (!m_shopMode) {
        character->Update(dt);
    }
    if (m_recording) m_inputFrame.position = character->m_position;
}
