#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "logic/LogicItem.h"

struct FrameTimer;

// Makes its owner a lock-on target. A target that was just chosen is
// blocked for a few frames so the same one is not picked again at once.
class TargetItem : public LogicItem {
public:
    // How long a chosen target stays blocked.
    static constexpr unsigned int kBlockFrames = 15;

    TargetItem(GameEngine& engine, Interactable* owner) : LogicItem(engine, LogicItemType::Target, owner) {}

    // Borrows the block timer.
    void Init() override;
    // Unblocks once the block timer ran out.
    void Update(float dt) override;
    void Reset() override;
    // Gives the block timer back.
    void Release() override;

    // Blocks the target for kBlockFrames frames.
    void Block();
    // The lock-on test: the owner lies in the box (unrotated, 1 unit of
    // margin) and, unless keep is set, less than maxAngle degrees off the aim
    // direction seen from the eye. Stores the angle when it passes.
    bool IsCandidate(float halfWidth, float halfHeight, const Vector3& centre, const Vector3& eye, const Vector3& aim,
                     bool keep, float maxAngle);

    uint8_t m_blocked = 0;
    // Degrees off the aim, written by IsCandidate.
    float m_angle = 0.0f;
    // -1 when a file gives none.
    int32_t m_priority = 0;
    FrameTimer* m_timer = nullptr;
};
