#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"

class GameEngine;
class Graphics;
class Interactable;
struct Message;

// The number that names every kind of logic item: the kind of
// MsgCreateLogicItem, of the level files' item elements and of FindItem.
// 5 and 14 name no kind.
namespace LogicItemType {
enum : int32_t {
    LineMover = 0,
    CircleMover = 1,
    CurveMover = 2,
    PolygonMover = 3,
    Target = 4,
    Rotation = 6,
    Levitation = 7,
    DeathSpiritEffect = 8,
    ExplosionEffect = 9,
    ImpactEffect = 10,
    SplashEffect = 11,
    ShootEffect = 12,
    LinePathEffect = 13,
    CirclePathEffect = 15,
    CurvePathEffect = 16,
    PopEffect = 17,
    TrailEffect = 18,
    ShieldEffect = 19,
    PolygonPathEffect = 20,
    TubeLaneEffect = 21,
};

constexpr int32_t kFirst = 0;
constexpr int32_t kLast = 21;

constexpr bool IsMover(int32_t kind) { return kind >= LineMover && kind <= PolygonMover; }
constexpr bool IsPathEffect(int32_t kind) {
    return kind == LinePathEffect || kind == CirclePathEffect || kind == CurvePathEffect || kind == PolygonPathEffect;
}
// The kinds that move or turn their owner's body.
constexpr bool MovesOwner(int32_t kind) { return IsMover(kind) || kind == Rotation || kind == Levitation; }
constexpr bool IsParticleEffect(int32_t kind) { return kind >= DeathSpiritEffect && kind <= TubeLaneEffect && kind != 14; }
}  // namespace LogicItemType

// How a mover travels its path: the "TravelType" of the files.
namespace MovementType {
// Returning is the movers' own state: a released pole heading home. Files
// never hold it, and Reset turns it back into ForthBack.
enum : int32_t {
    Static = 0,
    ForthBack = 1,
    ForthStop = 2,
    ForthContinue = 3,
    BackForth = 4,
    WrapAround = 5,
    Returning = 6,
};

// Travel types 1 to 4 run a polygon path as an open line whose closing edge
// is never used; 5 runs it as a closed loop; anything else leaves it alone.
constexpr bool OpensPolygon(int32_t type) { return type >= ForthBack && type <= BackForth; }
constexpr bool ClosesPolygon(int32_t type) { return type == WrapAround; }
}  // namespace MovementType

// The base of the behaviours attached to an interactable: path movers,
// rotation, levitation, lock-on target and particle effects. Items live in
// GameLogic's item pool; their owner only lists them and asks GameLogic by
// message to build and release them.
class LogicItem {
public:
    LogicItem(GameEngine& engine, int32_t kind, Interactable* owner);
    LogicItem(const LogicItem&) = delete;
    LogicItem& operator=(const LogicItem&) = delete;
    virtual ~LogicItem() = default;

    // Called once by GameLogic right after the item is built.
    virtual void Init() {}
    virtual void Start() {}
    virtual void Update(float) {}
    virtual void Draw(Graphics&) {}
    virtual void Reset() {}
    // Gives back what the item borrowed from other systems; GameLogic calls
    // it before the item goes back to the pool. Every override ends here, so
    // a released item no longer reaches its owner.
    virtual void Release() { m_owner.Reset(); }

    int32_t GetType() const { return m_kind; }
    // The owner, or null once it was killed or the item released.
    Interactable* GetOwner() const;
    GameEngine& Engine() const { return *m_engine; }

protected:
    void Broadcast(Message& message) const;
    // Physics steps only solid and sensor bodies. An owner it does not step
    // (scenery such as an art prop) is stepped here, once a frame by the
    // first of its items that moves it, so movers, swings and bobs work on
    // scenery too. It runs before the item sets this frame's velocity, as
    // the physics step runs before the game rules.
    void StepOwnerOutsidePhysics();

private:
    GameEngine* m_engine;
    int32_t m_kind;
    ObjectPtr<Interactable> m_owner;
};
