#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "logic/LogicItem.h"

class Shape;

// The base of the items that carry their owner along a path shape: the line,
// circle, curve and polygon movers. The mover writes the owner body's
// velocity every frame and the physics step moves it. The path is a
// free-standing shape in world coordinates; it stays where it is while the
// owner moves in play and moves with the owner only while the editor moves it.
class MoverItem : public LogicItem {
public:
    // The slow-down near the ends of a line or polygon edge.
    static constexpr float kEaseDistance = 20.0f;
    static constexpr float kEaseFactor = 0.95f;

    MoverItem(GameEngine& engine, int32_t kind, Interactable* owner) : LogicItem(engine, kind, owner) {}

    // The path shape; never null for the four movers.
    virtual Shape* GetPath() = 0;
    virtual void MovePath(float dx, float dy, float dz);
    virtual void RotatePath(float degrees);
    virtual void MoveWrapAround() {}
    virtual void MoveForward() {}
    virtual void MoveBackward() {}
    // Holds the owner still.
    virtual void Halt();

    // Dispatches on the movement type; nothing while paused.
    void Update(float dt) override;
    void Reset() override;
    void Draw(Graphics& graphics) override;
    // Unbinds the owner's path effects that show this mover's path.
    void Release() override;

    // Applies a travel type, marking a polygon path open or closed by it.
    void SetMovementType(int32_t type);
    // The path effect kind that shows this kind of mover's path; 0 for an
    // item that is not a mover.
    static int32_t GetPathEffectType(const LogicItem* item);

    // A MovementType; -1 when a file gives none.
    int32_t m_movementType = MovementType::Static;
    // 0 heading for the end, 1 once the end was reached.
    int32_t m_direction = 0;
    uint8_t m_paused = 0;
    float m_speed = 0.0f;
    int32_t m_laps = 0;
    // Set when the mover paused itself at the end of its path, so the
    // returning state can take it home again.
    uint8_t m_pausedAtEnd = 0;

protected:
    // One step of the movement type.
    void Travel();
    void SetOwnerVelocity(const Vector3& velocity);
    // The owner's position, or none when it is gone.
    bool OwnerPosition(Vector3& position) const;
    void PlaceOwner(const Vector3& position);
};
