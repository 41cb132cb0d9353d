#pragma once

#include "engine/CheckedPtr.h"

#include <cstdint>
#include <vector>

#include "engine/CheckedPtr.h"
#include "physics/RigidBody.h"

class Character;
class LogicItem;
class MoverItem;
class ParticleEffectItem;
class PathEffect;
class Trigger;

// The body that takes part in the game's logic: it lists its logic items
// (movers, rotation, levitation, lock-on target, particle effects), is the
// target of triggers, remembers where a level restart puts it back, reads the
// player through GameLogic's slot and can fade a value with the player's
// distance. Every level object kind that is not a character stands on it.
//
// The items live in GameLogic's pool: this object asks for them and gives
// them back by message and never frees one itself.
class Interactable : public RigidBody {
public:
    // Bit of the item drawing flags: Draw draws the items in play too.
    static constexpr int32_t kDrawItemsInPlay = 0x2;

    explicit Interactable(GameEngine& engine);

    // Bounding radius, player slot, static and weightless: a kind's Init
    // says otherwise when it moves.
    void Init() override;
    // Saves the start placement, then starts every item.
    void Start() override;
    void Update(float dt) override;
    // Puts the object back where Start found it and resets every item; the
    // mover paths stay where they are, even in the editor.
    void Reset() override;
    // Turns the object onto its start orientation exactly, shapes and all.
    void TurnToStartUp();
    void Draw(Graphics& graphics) override;
    void EditorDraw(Graphics& graphics) override;
    void CopyTo(Object* clone) override;
    void OnDestroy() override;
    void SetDisabled(bool disabled) override;
    void Translate(float dx, float dy, float dz) override;
    void Rotate(float degrees) override;
    // An object that moves along a path gets bounds that cover the path.
    void ComputeBounds() override;
    void SetMesh(const char* artName) override;

    // Called by a trigger that fires on this object; the target kinds act.
    virtual void OnTriggered(Trigger* trigger);

    LogicItem* FindItem(int32_t kind) const;
    // The first mover of any of the four kinds, or null.
    MoverItem* FindMover() const;
    PathEffect* FindPathEffect() const;
    // The item of the kind, asked from GameLogic when there is none yet. A
    // kind GameLogic does not build answers null and appends nothing.
    LogicItem* GetOrAddItem(int32_t kind);
    void RemoveItem(int32_t kind);
    std::vector<LogicItem*> GetItems() const { return m_items; }
    // The triggers that are still alive.
    std::vector<Trigger*> GetTriggers() const;
    // Pauses or resumes the last mover; a pause also stops the body.
    void PauseMover(bool pause);
    bool PathsFollow() const { return m_editor != 0; }
    void SetPathsFollow(bool on) { m_editor = on ? 1 : 0; }

    // Links both ways: this object joins the trigger's targets.
    void AddTrigger(Trigger* trigger);
    void RemoveTrigger(Trigger* trigger);
    void RemoveTriggerId(int32_t id);

    void QueryPlayer();
    // The current character, or null before Init or while there is none.
    // The current character, read through the player slot; null when there is none.
    Character* GetPlayer() const;
    // The circle at the tip of the current character's tongue; null without
    // a current character or a tongue out.
    const Shape* PlayerTongueTip() const;

    // The copies CopyTo makes, each onto the clone from the source.
    static void CopyMoverSettings(int32_t kind, Interactable* clone, Interactable* source);
    static void CopyLineMover(Interactable* clone, Interactable* source);
    static void CopyCircleMover(Interactable* clone, Interactable* source);
    static void CopyCurveMover(Interactable* clone, Interactable* source);
    static void CopyEffectItem(int32_t kind, Interactable* clone, Interactable* source);

    int32_t m_itemDrawingFlags = 0;
    std::vector<LogicItem*> m_items;
    std::vector<ObjectPtr<Trigger>> m_triggers;
    // Trigger ids read from a level file and not linked yet.
    std::vector<int32_t> m_pendingTriggerIds;
    ObjectPtr<Character>* m_playerSlot = nullptr;
    Vector4 m_startPosition{};
    Vector4 m_startUp{};
    // The paths-follow flag: GameLogic's copy of the edit mode, while set
    // moving or turning the object also moves or turns its movers' paths.
    uint8_t m_editor = 0;
    uint8_t m_menu = 0;
    uint8_t m_resetting = 0;
    // A reset closer than this (squared) to the start lands on it exactly.
    static constexpr float kResetSnapSquared = 0.01f;
    float m_nearDistance = 0.0f;
    float m_farDistance = 0.0f;
    float m_proximityFactor = 0.0f;
    uint8_t m_proximityFadeOn = 0;
    // The radii of the object's sound fade: full inside the inner one, silent
    // beyond the outer one. The kinds that fade a sound take them as their
    // proximity range; the editor's sound section edits them.
    float m_innerSoundRadius = 0.0f;
    float m_outerSoundRadius = 0.0f;

protected:
    // 1 within the near distance of the player, 0 beyond the far one, linear
    // between; unchanged while there is no player.
    void UpdateProximityFactor();
};

// The first particle effect item of the object, or null.
ParticleEffectItem* FindParticleEffectItem(Interactable* interactable);
