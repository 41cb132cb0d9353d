/*
 * Drives FrameTimer through its modes by hand, with one Advance call standing for one frame. A
 * countdown converts milliseconds to frames of 16 ms and expires once it has counted more than
 * that, the count to a limit is polled with StopAtLimit, and the millisecond modes measure from a
 * start tick. The order is always to set the mode, advance, then ask, since the answers depend on
 * the elapsed count.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/FrameTimer.h"

namespace
{
void AdvanceFrames(FrameTimer& timer, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        // The tick can stay 0 because the modes driven through this helper count calls, not clock
        // time.
        FrameTimer::Advance(timer, 0);
    }
}
} // namespace

TEST(FrameTimer, StartRoundsMillisecondsToFrames)
{
    struct Case
    {
        unsigned int milliseconds;
        int frames;
    };
    // Frames are milliseconds / 16 with halves rounded up: 1000 / 16 = 62.5 gives 63, 24 / 16 =
    // 1.5 gives 2, but 23 / 16 = 1.44 gives 1.
    const Case cases[] = {
        {1000, 63}, {1008, 63}, {1007, 63}, {8, 1}, {0, 0}, {7, 0}, {16, 1}, {24, 2}, {23, 1}, {100, 6},
    };
    for (const Case& c : cases)
    {
        FrameTimer timer;
        // Stale values go in first, to show that Start resets them.
        timer.m_inUse = 1;
        timer.m_elapsed = 99;
        timer.Start(c.milliseconds);
        EXPECT_EQ(c.frames, timer.m_start) << c.milliseconds << " ms";
        EXPECT_EQ(FrameTimer::kFrameCountdown, timer.m_mode);
        EXPECT_EQ(0u, timer.m_elapsed);
        EXPECT_EQ(0, timer.m_inUse);
    }
}

TEST(FrameTimer, CountdownExpiresOnceElapsedPassesTarget)
{
    FrameTimer zero;
    // Even a target of 0 frames needs one advance, as elapsed has to be greater than the target,
    // not equal to it.
    zero.Start(0);
    EXPECT_FALSE(zero.HasExpired());
    AdvanceFrames(zero, 1);
    EXPECT_TRUE(zero.HasExpired());

    FrameTimer timer;
    timer.Start(48); // 3 frames
    for (int advance = 1; advance <= 3; ++advance)
    {
        AdvanceFrames(timer, 1);
        EXPECT_FALSE(timer.HasExpired()) << "after advance " << advance;
    }
    AdvanceFrames(timer, 1);
    EXPECT_TRUE(timer.HasExpired());
    AdvanceFrames(timer, 1);
    EXPECT_TRUE(timer.HasExpired());
}

TEST(FrameTimer, ExpiryComparesWithoutOverflow)
{
    FrameTimer timer;
    timer.m_mode = FrameTimer::kFrameCountdown;
    // Elapsed equals the target here, and computing target + 1 as a signed int would overflow. The
    // next advance takes the unsigned count to INT_MAX + 1.
    timer.m_start = INT_MAX;
    timer.m_elapsed = static_cast<unsigned int>(INT_MAX);
    EXPECT_FALSE(timer.HasExpired());
    AdvanceFrames(timer, 1);
    EXPECT_TRUE(timer.HasExpired());
}

TEST(FrameTimer, OnlyCountdownEverExpires)
{
    for (int mode : {FrameTimer::kOff, FrameTimer::kMilliseconds, FrameTimer::kStopwatch, FrameTimer::kCountToLimit})
    {
        FrameTimer timer;
        timer.m_mode = mode;
        timer.m_limit = 2;
        for (int i = 0; i < 10; ++i)
        {
            FrameTimer::Advance(timer, 1000u + static_cast<unsigned int>(i) * 16u);
            EXPECT_FALSE(timer.HasExpired()) << "mode " << mode;
        }
    }
}

TEST(FrameTimer, StopAtLimitAnswersOnceAtLimit)
{
    FrameTimer timer;
    timer.m_inUse = 1;
    timer.StartCountToLimit(50);
    EXPECT_EQ(0, timer.m_inUse);
    for (int advance = 1; advance < 50; ++advance)
    {
        AdvanceFrames(timer, 1);
        EXPECT_FALSE(timer.StopAtLimit()) << "after advance " << advance;
    }
    AdvanceFrames(timer, 1);
    // The first true answer also makes the timer idle, so later calls return false however many
    // frames pass.
    EXPECT_TRUE(timer.StopAtLimit());
    EXPECT_TRUE(timer.IsIdle());
    EXPECT_FALSE(timer.StopAtLimit());
    AdvanceFrames(timer, 5);
    EXPECT_FALSE(timer.StopAtLimit());

    // Elapsed is 3 and the limit 0, but a countdown is not the mode that StopAtLimit answers for.
    FrameTimer countdown;
    countdown.Start(0);
    countdown.m_limit = 0;
    AdvanceFrames(countdown, 3);
    EXPECT_FALSE(countdown.StopAtLimit());
}

TEST(FrameTimer, MillisecondModesReadTheTickClock)
{
    for (int mode : {FrameTimer::kMilliseconds, FrameTimer::kStopwatch})
    {
        FrameTimer timer;
        timer.StartMilliseconds(5000, mode);
        EXPECT_EQ(mode, timer.m_mode);
        timer.Advance(5000);
        EXPECT_EQ(0u, timer.m_elapsed);
        timer.Advance(5123);
        EXPECT_EQ(123u, timer.m_elapsed);
        timer.Advance(5124);
        EXPECT_EQ(124u, timer.m_elapsed);
    }

    // Ticks counted across the wrap of the 32-bit clock.
    FrameTimer wrapped;
    // Unsigned subtraction carries over the wrap: 0x10 - 0xFFFFFFF0 is 0x20, or 32 ms.
    wrapped.StartMilliseconds(0xFFFFFFF0u);
    wrapped.Advance(0x10u);
    EXPECT_EQ(0x20u, wrapped.m_elapsed);
}

TEST(FrameTimer, IdleTimerKeepsCountingFrames)
{
    FrameTimer timer;
    timer.m_inUse = 1;
    AdvanceFrames(timer, 7);
    EXPECT_EQ(7u, timer.m_elapsed);
    EXPECT_FALSE(timer.HasExpired());

    // 160 ms is 10 frames, so the 11th advance expires it. The 7 frames counted while idle do not
    // carry over.
    timer.Start(160);
    AdvanceFrames(timer, 11);
    EXPECT_TRUE(timer.HasExpired());
    timer.Stop();
    EXPECT_TRUE(timer.IsIdle());
    EXPECT_EQ(0, timer.m_start);
    EXPECT_EQ(0u, timer.m_elapsed);
    EXPECT_FALSE(timer.HasExpired());
}
