#pragma once

namespace msg {
struct LockOnTarget;
}
class GameLogic;

// The lock-on choice: the characters ask with MsgLockOnTarget for the best
// target in front of them. Every active, visible listed object with a
// target item that passes the item's test is a candidate; one pass over
// them picks by priority, angle and distance, the choice goes to the current
// character and is blocked for a few frames.
struct LockOn {
    // The angle limit of the frog and the pelican; the snake sends its own.
    static constexpr float kDefaultMaxAngle = 90.0f;
    // A candidate this many degrees above the best angle so far is skipped.
    static constexpr float kAngleSlack = 15.0f;

    static void FindLockOnTarget(GameLogic& logic, const msg::LockOnTarget& request);
};
