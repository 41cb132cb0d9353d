/*
 * Produces the state of pad 0 from an SDL controller, a timed script or held keys. Both PadSource
 * readers clear the caller's state first, then fill it and stamp a packet number. A script is
 * parsed whole before play, so its Read only steps through finished entries. KeyboardPad is no
 * PadSource: it keeps the held keys as bits, and Fill writes them over a state the caller already
 * has. MakeDefaultPadSource chooses between script and SDL.
 */
#include "platform/Pad.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>
#include <utility>

#include "engine/Console.h"

namespace {

// Negating -32768 gives 32768, one past the int16_t range, so the work is done in 32 bits and
// clamped to 32767.
int16_t InvertAxis(int16_t value) {
    // SDL's y axes grow downwards; the game reads up as positive.
    return static_cast<int16_t>(std::clamp(-static_cast<int32_t>(value), -32768, 32767));
}

// Multiplying before dividing keeps the precision: 16384 * 255 / 32767 gives 127. A negative
// reading clamps to 0.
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

bool SdlPadSource::Read(RawPadState& state) {
    state = RawPadState{};
    auto* controller = static_cast<SDL_GameController*>(m_controller);
    // An unplugged controller is closed here and the search below runs in the same call, so a
    // replacement that is already plugged in can be read at once.
    if (controller != nullptr && !SDL_GameControllerGetAttached(controller)) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    if (controller == nullptr) {
        for (int i = 0; i < SDL_NumJoysticks() && controller == nullptr; ++i) {
            if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
        }
    }
    // Stored before the early return, so that a closed controller leaves null behind; a stale
    // pointer would be used again by the next Read and by the destructor.
    m_controller = controller;
    if (controller == nullptr) return false;

    // Refreshes SDL's values, so it must come before the button and axis reads.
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
    // Counts successful reads, not changes: two identical states still get different numbers, and
    // the count stands still while no controller is found.
    state.packetNumber = ++m_packet;
    return true;
}

ScriptedPadSource ScriptedPadSource::FromText(const std::string& text) {
    ScriptedPadSource source;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::size_t hash = line.find('#');
        // Cut before parsing, so a line holding only a comment counts as blank and is skipped
        // silently.
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        long frames = 0;
        if (!(words >> frames)) {
            if (line.find_first_not_of(" \t\r") != std::string::npos) {
                ConsoleLine("PadScript", "line %d has no frame count; skipped", number);
            }
            continue;
        }
        long axes[6] = {0, 0, 0, 0, 0, 0};
        bool complete = true;
        // Once one value fails to parse the stream stays failed, so a short line or a word among
        // the numbers makes the whole line incomplete.
        for (long& axis : axes) {
            if (!(words >> axis)) complete = false;
        }
        if (!complete || frames < 0) {
            ConsoleLine("PadScript", "line %d needs a frame count, four stick values and two triggers; skipped",
                        number);
            continue;
        }
        Step step;
        step.frames = static_cast<int>(std::min(frames, 1000000L));
        // Values out of range are pulled to the nearest limit, not refused: 40000 becomes 32767 on
        // a stick and 255 on a trigger.
        auto axis = [](long v) { return static_cast<int16_t>(std::clamp(v, -32768L, 32767L)); };
        auto trigger = [](long v) { return static_cast<uint8_t>(std::clamp(v, 0L, 255L)); };
        step.state.leftStickX = axis(axes[0]);
        step.state.leftStickY = axis(axes[1]);
        step.state.rightStickX = axis(axes[2]);
        step.state.rightStickY = axis(axes[3]);
        step.state.leftTrigger = trigger(axes[4]);
        step.state.rightTrigger = trigger(axes[5]);
        std::string name;
        while (words >> name) {
            static const std::pair<const char*, uint16_t> kButtons[] = {
                {"A", PadButtons::kA},           {"B", PadButtons::kB},   {"X", PadButtons::kX},
                {"Y", PadButtons::kY},           {"Start", PadButtons::kStart}, {"Back", PadButtons::kBack},
                {"LB", PadButtons::kLeftShoulder}, {"RB", PadButtons::kRightShoulder}};
            bool known = false;
            for (const auto& [button, bit] : kButtons) {
                if (name == button) {
                    step.state.buttons = static_cast<uint16_t>(step.state.buttons | bit);
                    known = true;
                }
            }
            // Only the unknown name is dropped; the step keeps its sticks, triggers and other
            // buttons. Names must match in case too.
            if (!known) ConsoleLine("PadScript", "line %d names no button \"%s\"; ignored", number, name.c_str());
        }
        // A step of 0 frames must not be stored: Read hands out a step before counting it, so it
        // would still last one frame.
        if (step.frames > 0) source.m_steps.push_back(step);
    }
    return source;
}

std::unique_ptr<ScriptedPadSource> ScriptedPadSource::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ConsoleLine("PadScript", "cannot open %s; the pad reads as SDL's", path.c_str());
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return std::make_unique<ScriptedPadSource>(FromText(text.str()));
}

// The step's state is copied before the counter moves, so a step lasts exactly its frame count:
// with steps of 2 and 1 frames, reads 1 and 2 give the first, read 3 the second, and read 4 is
// zero but for the packet number.
bool ScriptedPadSource::Read(RawPadState& state) {
    state = RawPadState{};
    if (m_step < m_steps.size()) {
        state = m_steps[m_step].state;
        if (++m_frameInStep >= m_steps[m_step].frames) {
            ++m_step;
            m_frameInStep = 0;
        }
    }
    state.packetNumber = ++m_packet;
    return true;
}

// An entry's index is its bit in m_held, so Press, Release and Fill rely on one fixed order and on
// at most 32 entries.
const std::vector<KeyboardPad::Binding>& KeyboardPad::Layout() {
    // W A S D move as a platformer's keys do; Space is the right trigger,
    // every character's action (the tongue, the charge, the snake's jump);
    // the face buttons sit on I J K L as they sit on a pad (Y top, X left,
    // B right, A bottom); P is Start, which pauses.
    static const std::vector<Binding> kLayout = {
        {SDLK_w, "W", Field::StickUp, 0},
        {SDLK_a, "A", Field::StickLeft, 0},
        {SDLK_s, "S", Field::StickDown, 0},
        {SDLK_d, "D", Field::StickRight, 0},
        {SDLK_SPACE, "Space", Field::RightTrigger, 0},
        {SDLK_LSHIFT, "Left Shift", Field::LeftTrigger, 0},
        {SDLK_k, "K", Field::Button, PadButtons::kA},
        {SDLK_l, "L", Field::Button, PadButtons::kB},
        {SDLK_j, "J", Field::Button, PadButtons::kX},
        {SDLK_i, "I", Field::Button, PadButtons::kY},
        {SDLK_p, "P", Field::Button, PadButtons::kStart},
    };
    return kLayout;
}

void KeyboardPad::Press(int32_t key) {
    const std::vector<Binding>& layout = Layout();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].key == key) m_held |= 1u << i;
    }
}

void KeyboardPad::Release(int32_t key) {
    const std::vector<Binding>& layout = Layout();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].key == key) m_held &= ~(1u << i);
    }
}

// Held buttons join those already in the state, while a held trigger or a pushed axis replaces the
// old value. With A and D both down, x is -32767 + 32767 = 0.
void KeyboardPad::Fill(RawPadState& state) const {
    if (m_held == 0) return;
    constexpr int32_t kFull = 32767;
    int32_t x = 0;
    int32_t y = 0;
    const std::vector<Binding>& layout = Layout();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if ((m_held & (1u << i)) == 0) continue;
        switch (layout[i].field) {
            case Field::StickLeft: x -= kFull; break;
            case Field::StickRight: x += kFull; break;
            case Field::StickUp: y += kFull; break;
            case Field::StickDown: y -= kFull; break;
            case Field::Button: state.buttons = static_cast<uint16_t>(state.buttons | layout[i].button); break;
            case Field::LeftTrigger: state.leftTrigger = 255; break;
            case Field::RightTrigger: state.rightTrigger = 255; break;
        }
    }
    // A zero sum leaves the axis as the caller passed it, so cancelled or unpressed keys do not
    // erase a value already there.
    if (x != 0) state.leftStickX = static_cast<int16_t>(x);
    if (y != 0) state.leftStickY = static_cast<int16_t>(y);
}

std::unique_ptr<PadSource> MakeDefaultPadSource() {
    if (const char* script = std::getenv("ZEPALUNE_PAD_SCRIPT"); script != nullptr && script[0] != '\0') {
        // A script that cannot be opened falls through to SDL, as FromFile's console line
        // announces.
        if (auto scripted = ScriptedPadSource::FromFile(script)) return scripted;
    }
    return std::make_unique<SdlPadSource>();
}
