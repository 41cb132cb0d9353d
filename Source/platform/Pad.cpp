#include "platform/Pad.h"

#include <SDL.h>

#include <algorithm>

namespace {

int16_t InvertAxis(int16_t value) {
    // SDL's y axes grow downwards; the game reads up as positive.
    return static_cast<int16_t>(std::clamp(-static_cast<int32_t>(value), -32768, 32767));
}

uint8_t TriggerByte(int16_t value) {
    // SDL triggers run 0 to 32767.
    return static_cast<uint8_t>(std::clamp(static_cast<int32_t>(value) * 255 / 32767, 0, 255));
}

}  // namespace

SdlPadSource::SdlPadSource() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlPadSource::~SdlPadSource() {
    if (m_controller != nullptr) SDL_GameControllerClose(static_cast<SDL_GameController*>(m_controller));
}

void SdlPadSource::Read(RawPadState& state) {
    state = RawPadState{};
    auto* controller = static_cast<SDL_GameController*>(m_controller);
    if (controller != nullptr && !SDL_GameControllerGetAttached(controller)) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    if (controller == nullptr) {
        for (int i = 0; i < SDL_NumJoysticks() && controller == nullptr; ++i) {
            if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
        }
    }
    m_controller = controller;
    if (controller == nullptr) return;

    SDL_GameControllerUpdate();
    struct Map {
        SDL_GameControllerButton button;
        uint16_t bit;
    };
    static const Map kMap[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButtons::kDpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButtons::kDpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButtons::kDpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButtons::kDpadRight},
        {SDL_CONTROLLER_BUTTON_START, PadButtons::kStart},
        {SDL_CONTROLLER_BUTTON_BACK, PadButtons::kBack},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButtons::kLeftThumb},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButtons::kRightThumb},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButtons::kLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButtons::kRightShoulder},
        {SDL_CONTROLLER_BUTTON_A, PadButtons::kA},
        {SDL_CONTROLLER_BUTTON_B, PadButtons::kB},
        {SDL_CONTROLLER_BUTTON_X, PadButtons::kX},
        {SDL_CONTROLLER_BUTTON_Y, PadButtons::kY},
    };
    for (const Map& m : kMap) {
        if (SDL_GameControllerGetButton(controller, m.button)) state.buttons |= m.bit;
    }
    state.leftTrigger = TriggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state.rightTrigger = TriggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    state.leftStickX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    state.leftStickY = InvertAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    state.rightStickX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    state.rightStickY = InvertAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
    state.packetNumber = ++m_packet;
}

std::unique_ptr<PadSource> MakeDefaultPadSource() { return std::make_unique<SdlPadSource>(); }
