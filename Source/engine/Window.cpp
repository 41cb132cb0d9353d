/*
 * Opens an SDL window with an OpenGL context and turns SDL events and pad readings into bus
 * messages. Each Update polls the pad, then passes last frame's held events and the new ones
 * through OfferEvent, which keeps an event for the next frame or hands it to DispatchEvent. There
 * the tuning bars get the first look, and the bus messages are built from what they leave. Key
 * events also feed m_keyboard, which PollPad reads on a later Update when no pad answers. m_pad is
 * the state both paths write and the queries expose.
 */
#include "engine/Window.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/MessageBus.h"
#include "platform/BarLayer.h"
#include "platform/Display.h"

void PadState::AnswerQuery(void* padState, Message& message) {
    // Hands out the address of the live block, not a copy, so the asker sees later polls through
    // it.
    if (message.id == MsgGetPadState) As<MsgGetPadState>(message).pad = static_cast<PadState*>(padState);
}

Window::Window(GameEngine& engine) : System(engine) {
    // The bus gets the address of m_pad itself, so the destructor has to unsubscribe that same
    // address before the member goes away.
    Bus().Subscribe(&m_pad, &PadState::AnswerQuery);
}

Window::~Window() { Bus().Unsubscribe(&m_pad); }

void Window::Init() {
    const ScreenSize desktop = PrimaryScreenSize();
    m_width = desktop.width;
    m_height = desktop.height;

    SDL_ShowCursor(0);
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both calls.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
    // The renderer draws from client memory and with quads, which only a
    // compatibility context keeps.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);

    m_window = SDL_CreateWindow("Zepalune", 0, 0, m_width, m_height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (m_window != nullptr) m_context = SDL_GL_CreateContext(m_window);
    // Interval 0 makes buffer swaps return without waiting for the vertical retrace.
    if (m_context != nullptr) SDL_GL_SetSwapInterval(0);
    // The bars draw once there is a context to draw with.
    bars::AttachWindow(m_window, m_context);
    SDL_DisableScreenSaver();

    // Kept apart from m_width and m_height, which change with the resolution: a resolution request
    // of width 0 comes back to these.
    m_desktopWidth = desktop.width;
    m_desktopHeight = desktop.height;
    // A source given through SetPadSource before Init stays in place.
    if (!m_padSource) m_padSource = MakeDefaultPadSource();
}

void Window::Update(float) {
    // Polled before the events, so a key tapped within one frame is still down in m_keyboard at
    // the next poll; its held-back release is dispatched only after that.
    PollPad();
    // Last frame's held-back releases go first, through the same latch, so
    // two quick clicks in one frame are seen as two presses.
    m_pressedThisFrame.clear();
    std::vector<SDL_Event> held;
    // OfferEvent may push onto m_heldBack again during the loop, so the loop walks a list of its
    // own.
    held.swap(m_heldBack);
    for (const SDL_Event& event : held) OfferEvent(event);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) OfferEvent(event);
}

namespace {

// The key or mouse button an event presses or releases (mouse buttons as
// -1 - button), and whether it is a press; false for other events.
bool LatchCode(const SDL_Event& event, int32_t& code, bool& press) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            code = event.key.keysym.sym;
            press = event.type == SDL_KEYDOWN;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Negative codes keep buttons apart from key codes in the one list: button 1 becomes
            // -2.
            code = -1 - static_cast<int32_t>(event.button.button);
            press = event.type == SDL_MOUSEBUTTONDOWN;
            return true;
        default:
            return false;
    }
}

}  // namespace

// For down, up, down, up of one key in a single frame, the first down goes out and the other three
// wait. Next frame the up and the second down go out and the last up waits again; it goes out in
// the third frame.
void Window::OfferEvent(const SDL_Event& event) {
    int32_t code = 0;
    bool press = false;
    if (!LatchCode(event, code, press)) {
        DispatchEvent(event);
        return;
    }
    const bool pressedNow =
        std::find(m_pressedThisFrame.begin(), m_pressedThisFrame.end(), code) != m_pressedThisFrame.end();
    const bool heldBack = std::any_of(m_heldBack.begin(), m_heldBack.end(), [code](const SDL_Event& e) {
        int32_t other = 0;
        bool otherPress = false;
        return LatchCode(e, other, otherPress) && other == code;
    });
    // Events of one key keep their order: once one is held back, the rest wait too.
    if (heldBack || (!press && pressedNow)) {
        m_heldBack.push_back(event);
        return;
    }
    // Auto-repeat sends further presses of a held key; they are dispatched too, but the code is
    // listed once.
    if (press && !pressedNow) m_pressedThisFrame.push_back(code);
    DispatchEvent(event);
}

void Window::Shutdown() {
    // The bars let go while the context still exists; then the context goes before the window it
    // was made for.
    bars::DetachWindow();
    if (m_context != nullptr) SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    m_padSource.reset();
}

void Window::SwapBuffers() {
    if (m_window != nullptr) SDL_GL_SwapWindow(m_window);
}

void Window::ApplySize() {
    if (m_window == nullptr) return;
    if (!m_fullscreen) {
        SDL_SetWindowSize(m_window, m_width, m_height);
    } else {
        // SDL does not resize a fullscreen window through SDL_SetWindowSize, so the window leaves
        // fullscreen, takes the new size and goes back.
        SDL_SetWindowFullscreen(m_window, 0);
        SDL_SetWindowSize(m_window, m_width, m_height);
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN);
    }
}

void Window::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgSetFullscreen:
            m_fullscreen = true;
            if (m_window != nullptr) SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN);
            break;
        case MsgSetWindowed:
            if (m_window != nullptr) {
                SDL_SetWindowFullscreen(m_window, 0);
                SDL_SetWindowSize(m_window, m_width, m_height);
            }
            m_fullscreen = false;
            break;
        // The message carries answers back: the size before the change, and the size really used
        // when the request was 0.
        case MsgSetResolution: {
            auto& m = As<MsgSetResolution>(message);
            m.oldWidth = m_width;
            m.oldHeight = m_height;
            // Width alone decides: 0 replaces the height as well, whatever the sender put there.
            if (m.width == 0) {
                m.width = m_desktopWidth;
                m.height = m_desktopHeight;
            }
            m_width = m.width;
            m_height = m.height;
            ApplySize();
            break;
        }
        case MsgGetResolution: {
            auto& m = As<MsgGetResolution>(message);
            m.width = m_width;
            m.height = m_height;
            break;
        }
        case MsgGetPadBits:
            As<MsgGetPadBits>(message).bits = &m_pad.heldBits;
            break;
        case MsgSetEditorMode:
            // The editor's keys are its own: the keyboard pad lets go of
            // every key on the way in and out.
            m_editMode = As<MsgSetEditorMode>(message).on != 0;
            m_keyboard.ReleaseAll();
            break;
        // Motion the bars consume never reaches m_pad, so this is the last position that was
        // dispatched.
        case MsgGetMousePosition: {
            auto& m = As<MsgGetMousePosition>(message);
            m.x = m_pad.mouseX;
            m.y = m_pad.mouseY;
            break;
        }
        default:
            break;
    }
}

void Window::DispatchEvent(const SDL_Event& event) {
    // Quit and window events are not offered to the bars, so they cannot be swallowed here.
    if (ForwardToTweakBar(event)) {
        // A release over a bar whose press went to the game still reaches
        // it, so no button is left held in the game's input.
        const bool pressedOnBus = event.type == SDL_MOUSEBUTTONUP && event.button.button < 32 &&
                                  (m_buttonsPressedOnBus & (1u << event.button.button)) != 0;
        if (!pressedOnBus) return;
    }
    switch (event.type) {
        case SDL_QUIT: {
            auto m = MakeMessage<MsgQuit>();
            Broadcast(m);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Fed before the broadcast, so if a handler switches the editor mode, ReleaseAll also
            // covers this key.
            FeedKeyboardPad(event);
            auto m = MakeMessage<MsgKeyDown>();
            if (event.type == SDL_KEYUP) m.id = MsgKeyUp;
            // Only the low 16 bits fit: SDLK_RIGHT, 0x4000004F, goes out as 0x004F.
            m.key = static_cast<uint16_t>(event.key.keysym.sym & 0xFFFF);
            m.modifiers = static_cast<uint16_t>(event.key.keysym.mod);
            Broadcast(m);
            break;
        }
        case SDL_MOUSEMOTION: {
            m_pad.mouseX = static_cast<float>(event.motion.x);
            m_pad.mouseY = static_cast<float>(event.motion.y);
            auto m = MakeMessage<MsgMouseMotion>();
            m.buttonState = static_cast<int32_t>(event.motion.state);
            m.x = event.motion.x;
            m.y = event.motion.y;
            m.dx = event.motion.xrel;
            m.dy = event.motion.yrel;
            Broadcast(m);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            auto m = MakeMessage<MsgMouseButtonDown>();
            if (event.type == SDL_MOUSEBUTTONUP) m.id = MsgMouseButtonUp;
            m.button = event.button.button;
            m.x = event.button.x;
            m.y = event.button.y;
            // The mask has 32 bits, and a shift by 32 or more would be undefined. Button 1 uses
            // bit 0x2.
            if (event.button.button < 32) {
                const uint32_t bit = 1u << event.button.button;
                m_buttonsPressedOnBus = event.type == SDL_MOUSEBUTTONUP ? (m_buttonsPressedOnBus & ~bit)
                                                                        : (m_buttonsPressedOnBus | bit);
            }
            Broadcast(m);
            break;
        }
        case SDL_MOUSEWHEEL: {
            auto m = MakeMessage<MsgMouseWheel>();
            m.x = event.wheel.x;
            m.y = event.wheel.y;
            Broadcast(m);
            break;
        }
        case SDL_WINDOWEVENT:
            // Keys released while another window has the focus are never
            // seen: none may stay held.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) m_keyboard.ReleaseAll();
            break;
        default:
            break;
    }
}

// Releases pass in edit mode too; only presses are kept out.
void Window::FeedKeyboardPad(const SDL_Event& event) {
    if (event.type == SDL_KEYUP) {
        m_keyboard.Release(event.key.keysym.sym);
    } else if (!m_editMode) {
        m_keyboard.Press(event.key.keysym.sym);
    }
}

bool Window::ForwardToTweakBar(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:  // the bars see it to release the key, and never consume it
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_TEXTINPUT:
            break;
        default:
            return false;
    }
    const bool consumed = bars::HandleEvent(event);
    // The bars' own drawing state must never trip the frame loop's error checks.
    if (m_context != nullptr) {
        // glGetError reports one error flag per call and clears it, so it is called until none is
        // left.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    return consumed;
}

// The message goes out before the bits change, so a handler that reads the pad block during the
// broadcast finds heldBits as they were. PadUp keeps the same order.
void Window::PadDown(uint32_t bit) {
    auto m = MakeMessage<MsgPadButtonDown>();
    m.bit = static_cast<int32_t>(bit);
    Broadcast(m);
    m_pad.heldBits |= bit;
    m_pad.pressedBits |= bit;
}

void Window::PadUp(uint32_t bit) {
    auto m = MakeMessage<MsgPadButtonUp>();
    m.bit = static_cast<int32_t>(bit);
    Broadcast(m);
    m_pad.heldBits &= ~bit;
}

// Sends a message only when the state differs from heldBits, so a button held over many polls
// gives one down and one up.
void Window::ButtonEdge(bool down, uint32_t bit) {
    const bool held = (m_pad.heldBits & bit) != 0;
    if (down && !held) {
        PadDown(bit);
    } else if (!down && held) {
        PadUp(bit);
    }
}

void Window::PollPad() {
    m_pad.pad = RawPadState{};
    // Cleared at each poll, so it holds only the bits PadDown sets in this one.
    m_pad.pressedBits = 0;
    const bool connected = m_padSource && m_padSource->Read(m_pad.pad);
    // In edit mode without a pad the state stays all zero, and the checks below then release
    // whatever was still held.
    if (!connected && !m_editMode) m_keyboard.Fill(m_pad.pad);
    const RawPadState& raw = m_pad.pad;

    // With the threshold at 30, a value of 31 presses and 30 releases. Each repeated PadDown also
    // sets the bit in pressedBits again, unlike a button held through ButtonEdge.
    auto triggerEdge = [this](uint8_t value, uint32_t bit) {
        // A trigger held down repeats its down message every poll.
        if (value > kTriggerThreshold) {
            PadDown(bit);
        } else if ((m_pad.heldBits & bit) != 0) {
            PadUp(bit);
        }
    };

    ButtonEdge((raw.buttons & PadButtons::kA) != 0, PadBit::kA);
    triggerEdge(raw.leftTrigger, PadBit::kLeftTrigger);
    triggerEdge(raw.rightTrigger, PadBit::kRightTrigger);
    ButtonEdge((raw.buttons & PadButtons::kB) != 0, PadBit::kB);
    ButtonEdge((raw.buttons & PadButtons::kX) != 0, PadBit::kX);
    ButtonEdge((raw.buttons & PadButtons::kStart) != 0, PadBit::kStart);

    const int x = raw.leftStickX;
    const int y = raw.leftStickY;
    // The dead zone is a square, tested per axis: (8688, -8688) is inside, (8689, 0) is outside.
    // Inside it all held directions are released, and their bits are cleared together after the
    // last message.
    if (x >= -kStickDeadZone && x <= kStickDeadZone && y >= -kStickDeadZone && y <= kStickDeadZone) {
        for (uint32_t bit : {PadBit::kDown, PadBit::kUp, PadBit::kLeft, PadBit::kRight}) {
            if ((m_pad.heldBits & bit) != 0) {
                auto m = MakeMessage<MsgPadButtonUp>();
                m.bit = static_cast<int32_t>(bit);
                Broadcast(m);
            }
        }
        m_pad.heldBits &= ~(PadBit::kDown | PadBit::kUp | PadBit::kLeft | PadBit::kRight);
        return;
    }

    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // Outside the dead zone at least one axis is not 0, so the length is never 0 in the divisions.
    const float length = std::sqrt(fx * fx + fy * fy);
    const float nx = fx / length;
    const float ny = fy / length;
    // The tests use the unit vector, so the angle of the stick counts and not how far it is
    // pushed. (10000, 10000) gives 0.71 on both axes and holds up and right; (20000, 5000) gives
    // 0.97 and 0.24 and holds right alone. A value exactly on the threshold changes nothing.
    auto direction = [this](bool downEdge, bool upEdge, uint32_t bit) {
        const bool held = (m_pad.heldBits & bit) != 0;
        if (downEdge && !held) {
            PadDown(bit);
        } else if (upEdge && held) {
            PadUp(bit);
        }
    };
    direction(ny > kStickDirection, ny < kStickDirection, PadBit::kUp);
    direction(ny < -kStickDirection, ny > -kStickDirection, PadBit::kDown);
    direction(nx > kStickDirection, nx < kStickDirection, PadBit::kRight);
    direction(nx < -kStickDirection, nx > -kStickDirection, PadBit::kLeft);
}
