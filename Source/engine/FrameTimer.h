#pragma once

// The timer record that game objects borrow from GameLogic for delays and
// durations. GameLogic advances every borrowed timer once a frame; the borrower
// starts it in a mode and tests it. Time runs in frames of 16 ms, or in
// milliseconds of the tick clock in the stopwatch modes.
//
// A plain record: borrowers set fields directly where the operations below do
// not cover a mode (for example the lap counting of mode 3).
struct FrameTimer
{
    enum Mode : int
    {
        kOff = 0,
        kFrameCountdown = 1,
        kMilliseconds = 2,
        kStopwatch = 3,
        kCountToLimit = 4,
    };

    static constexpr unsigned int kFrameMs = 16;

    // Mode 1: the target frame count. Modes 2 and 3: the tick count at the start.
    int m_start = 0;
    // Frames since the start (modes 0, 1, 4) or milliseconds since m_start (2, 3).
    unsigned int m_elapsed = 0;
    // Two words the user of a mode-3 stopwatch keeps with it.
    int m_millisecondLimit = 0;
    int m_counter = 0;
    // The target count of mode 4.
    unsigned int m_limit = 0;
    // Set to 1 when GameLogic lends the timer, cleared whenever it is started.
    int m_inUse = 0;
    int m_mode = kOff;

    // A frame countdown of milliseconds / 16 frames, halves rounded up.
    void Start(unsigned int milliseconds);
    // Counts frames up to frames (mode 4); see StopAtLimit.
    void StartCountToLimit(unsigned int frames);
    // Measures milliseconds from currentTicks (mode 2 or 3).
    void StartMilliseconds(unsigned int currentTicks, int mode = kMilliseconds);
    // Target, elapsed and mode zeroed: idle, and never reports expiry.
    void Stop();

    bool IsIdle() const { return m_mode == kOff; }
    // True only for a frame countdown whose count has passed its target.
    bool HasExpired() const;
    // A mode-4 timer that has reached its limit switches off and answers true
    // once; false otherwise.
    bool StopAtLimit();

    // The per-frame advance GameLogic applies to every borrowed timer: the
    // stopwatch modes read the tick clock, every other mode counts one frame
    // (an idle timer too, though it never reports expiry).
    void Advance(unsigned int currentTicks);
    static void Advance(FrameTimer& timer, unsigned int currentTicks) { timer.Advance(currentTicks); }
};
