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
    // Fills the state of pad 0; a missing pad reads as all zero.
    virtual void Read(RawPadState& state) = 0;
};

// Pad 0 through SDL's game-controller API: the first controller that is
// attached, opened on demand and dropped when it goes away.
class SdlPadSource : public PadSource {
public:
    SdlPadSource();
    ~SdlPadSource() override;
    void Read(RawPadState& state) override;

private:
    void* m_controller = nullptr;
    uint32_t m_packet = 0;
};

// A pad played from a script, one step a line: a frame count, the left stick
// x and y, the right stick x and y (-32768 to 32767, up positive), the left
// and right triggers (0 to 255), then the names of the buttons held (A, B, X,
// Y, Start, Back, LB, RB; none or several). '#' starts a comment. Each Read is
// one frame; after the last step the pad reads zero.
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

    void Read(RawPadState& state) override;
    const std::vector<Step>& Steps() const { return m_steps; }

private:
    std::vector<Step> m_steps;
    std::size_t m_step = 0;
    int m_frameInStep = 0;
    uint32_t m_packet = 0;
};

// SDL's pad, or the scripted pad of the file ZEPALUNE_PAD_SCRIPT names.
std::unique_ptr<PadSource> MakeDefaultPadSource();
