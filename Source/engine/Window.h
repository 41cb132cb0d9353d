#pragma once

#include <memory>
#include <vector>

#include <SDL_events.h>

#include "engine/System.h"
#include "platform/Pad.h"

struct SDL_Window;

// Program button bits of pad 0 (held bits, pressed bits and the pad button
// messages).
namespace PadBit {
constexpr uint32_t kLeft = 0x1;
constexpr uint32_t kRight = 0x2;
constexpr uint32_t kUp = 0x4;
constexpr uint32_t kDown = 0x8;
constexpr uint32_t kStart = 0x10;
constexpr uint32_t kA = 0x20;
constexpr uint32_t kB = 0x40;
constexpr uint32_t kX = 0x80;
constexpr uint32_t kRightTrigger = 0x100;
constexpr uint32_t kLeftTrigger = 0x200;
}  // namespace PadBit

// The pad block that other systems read directly.
struct PadState {
    RawPadState pad;
    uint32_t userIndex;
    uint32_t heldBits;
    uint32_t pressedBits;  // follows heldBits: the pad-bits query answers both words
    float mouseX;
    float mouseY;

    // The pad block's own bus callback: answers the pad-state query.
    static void AnswerQuery(void* padState, Message& message);
};

// The window with its OpenGL context, the full-screen state, pad 0 and every
// input event turned into a bus message. Without a pad connected, and outside
// edit mode, the keyboard plays pad 0 (KeyboardPad). A key or mouse button
// pressed and released between two frames is latched: its release is held
// back to the next frame, so every reader sees the press for one frame.
class Window : public System {
public:
    static constexpr int kTriggerThreshold = 30;
    static constexpr int kStickDeadZone = 8688;
    static constexpr float kStickDirection = 0.4f;

    explicit Window(GameEngine& engine);
    ~Window() override;

    void Init() override;
    void Update(float dt) override;
    void Shutdown() override;
    void HandleMessage(Message& message) override;

    void PollPad();
    // Dispatches an event, or holds it back to the next frame when it is the
    // release of a press made in this frame (or follows one held back).
    void OfferEvent(const SDL_Event& event);
    void DispatchEvent(const SDL_Event& event);
    bool ForwardToTweakBar(const SDL_Event& event);
    void SwapBuffers();

    // Replaces where pad 0's state comes from (tests give a fake).
    void SetPadSource(std::unique_ptr<PadSource> source) { m_padSource = std::move(source); }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsFullscreen() const { return m_fullscreen; }
    const PadState& GetPadState() const { return m_pad; }
    SDL_Window* GetSdlWindow() const { return m_window; }

private:
    void ButtonEdge(bool down, uint32_t bit);
    void PadDown(uint32_t bit);
    void PadUp(uint32_t bit);
    void ApplySize();
    void FeedKeyboardPad(const SDL_Event& event);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    int m_width = 1170;
    int m_height = 760;
    int m_desktopWidth = 1170;
    int m_desktopHeight = 760;
    bool m_fullscreen = false;
    PadState m_pad{};
    std::unique_ptr<PadSource> m_padSource;
    // The mouse buttons whose press reached the bus and whose release has not.
    uint32_t m_buttonsPressedOnBus = 0;
    KeyboardPad m_keyboard;
    bool m_editMode = false;
    // The latch: the keys (key code) and mouse buttons (-1 - button) pressed
    // in this frame's events, and the events held back to the next frame.
    std::vector<int32_t> m_pressedThisFrame;
    std::vector<SDL_Event> m_heldBack;
};
