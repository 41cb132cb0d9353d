#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The raw state of pad 0 in the layout the game reads: the button word of the
// classic Windows pad layout, triggers 0 to 255, sticks -32768 to 32767 with
// up positive.
struct RawPadState {
    uint32_t packetNumber;
    uint16_t buttons;
    uint8_t leftTrigger;
    uint8_t rightTrigger;
    int16_t leftStickX;
    int16_t leftStickY;
    int16_t rightStickX;
    int16_t rightStickY;
};

namespace PadButtons {
constexpr uint16_t kDpadUp = 0x0001;
constexpr uint16_t kDpadDown = 0x0002;
constexpr uint16_t kDpadLeft = 0x0004;
constexpr uint16_t kDpadRight = 0x0008;
constexpr uint16_t kStart = 0x0010;
constexpr uint16_t kBack = 0x0020;
constexpr uint16_t kLeftThumb = 0x0040;
constexpr uint16_t kRightThumb = 0x0080;
constexpr uint16_t kLeftShoulder = 0x0100;
constexpr uint16_t kRightShoulder = 0x0200;
constexpr uint16_t kA = 0x1000;
constexpr uint16_t kB = 0x2000;
constexpr uint16_t kX = 0x4000;
constexpr uint16_t kY = 0x8000;
}  // namespace PadButtons

// Where the state of pad 0 comes from. The game reads SDL's game controllers;
// tests give a fake.
class PadSource {
public:
    virtual ~PadSource() = default;
    // Fills the state of pad 0 and answers whether a pad is connected; a
    // missing pad reads as all zero.
    virtual bool Read(RawPadState& state) = 0;
};

// Pad 0 through SDL's game-controller API: the first controller that is
// attached, opened on demand and dropped when it goes away.
class SdlPadSource : public PadSource {
public:
    SdlPadSource();
    ~SdlPadSource() override;
    bool Read(RawPadState& state) override;

private:
    void* m_controller = nullptr;
    uint32_t m_packet = 0;
};

// A pad played from a script, one step a line: a frame count, the left stick
// x and y, the right stick x and y (-32768 to 32767, up positive), the left
// and right triggers (0 to 255), then the names of the buttons held (A, B, X,
// Y, Start, Back, LB, RB; none or several). '#' starts a comment. Each Read is
// one frame; after the last step the pad reads zero. The script is a
// connected pad all along, so the keyboard never stands in for it.
class ScriptedPadSource : public PadSource {
public:
    struct Step {
        int frames = 0;
        RawPadState state{};
    };

    // Parses the text; a line that cannot be read is named on the console and
    // skipped.
    static ScriptedPadSource FromText(const std::string& text);
    // Null when the file cannot be opened (with one console line).
    static std::unique_ptr<ScriptedPadSource> FromFile(const std::string& path);

    bool Read(RawPadState& state) override;
    const std::vector<Step>& Steps() const { return m_steps; }

private:
    std::vector<Step> m_steps;
    std::size_t m_step = 0;
    int m_frameInStep = 0;
    uint32_t m_packet = 0;
};

// Pad 0 played on the keyboard, for a player without a pad: the keys held
// fill the pad state in the layout below, as a pad's sticks, buttons and
// triggers would. None of its keys is one the game reads as a key in play
// (Escape, Enter and the arrows drive the menus, 'q', '1', F1, F2, backquote
// and Alt+F4 the engine), so one press acts once. Keys are key codes (the
// letters as typed), the ones the bus messages carry.
class KeyboardPad {
public:
    enum class Field { StickLeft, StickRight, StickUp, StickDown, Button, LeftTrigger, RightTrigger };
    struct Binding {
        int32_t key;        // SDL key code
        const char* name;   // as the README names it
        Field field;
        uint16_t button;    // PadButtons bit, for Field::Button
    };
    static const std::vector<Binding>& Layout();

    // A key of the layout goes down or up; other keys change nothing.
    void Press(int32_t key);
    void Release(int32_t key);
    void ReleaseAll() { m_held = 0; }
    // Adds the keys held to the state: a stick key pushes its axis fully
    // (opposite keys cancel), a trigger key pulls its trigger fully.
    void Fill(RawPadState& state) const;

private:
    uint32_t m_held = 0;  // a bit per binding of the layout
};

// SDL's pad, or the scripted pad of the file ZEPALUNE_PAD_SCRIPT names.
std::unique_ptr<PadSource> MakeDefaultPadSource();
