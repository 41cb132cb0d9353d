/*
 * Gives a placed object its list of logic items and passes start, update, reset and drawing on to
 * them. Items are created and destroyed by broadcasting messages, and the object keeps only
 * pointers to them. Start records the pose that Reset returns to. In the editor, moving or turning
 * the object takes its mover's path along, except during a reset. Links to triggers are held on
 * both sides, so destroying the object has to undo them there too.
 */
#include "objects/Interactable.h"

#include <algorithm>
#include <cmath>

#include "characters/Character.h"
#include "logic/CircleMoverItem.h"
#include "logic/CurveMoverItem.h"
#include "logic/LineMoverItem.h"
#include "logic/ParticleEffectItem.h"
#include "logic/PathEffect.h"
#include "logic/PolygonMoverItem.h"
#include "logic/TargetItem.h"
#include "objects/Trigger.h"

namespace {

constexpr float kRadiansToDegrees = 57.2957763671875f;

}  // namespace

Interactable::Interactable(GameEngine& engine) : RigidBody(engine) {
    m_flags |= ObjectFlags::Pickable | ObjectFlags::Interactable;
}

void Interactable::Init() {
    ComputeBoundingRadius();
    QueryPlayer();
    SetStatic(true);
    RemoveGravity();
}

void Interactable::Start() {
    m_startPosition = m_position;
    m_startUp = m_up;
    // Walked by index, so an item appended during the call does not invalidate the loop.
    for (std::size_t i = 0; i < m_items.size(); ++i) m_items[i]->Start();
}

void Interactable::Update(float dt) {
    for (std::size_t i = 0; i < m_items.size(); ++i) m_items[i]->Update(dt);
    if (m_proximityFadeOn) UpdateProximityFactor();
}

void Interactable::UpdateProximityFactor() {
    // Without a current character there is no distance to fade by.
    Character* player = GetPlayer();
    if (player == nullptr) return;
    float d = (player->m_position.Xyz() - m_position.Xyz()).Length();
    // Tested first, so the near distance wins if it is set beyond the far one.
    if (m_nearDistance > d) {
        m_proximityFactor = 1.0f;
    } else if (d > m_farDistance) {
        m_proximityFactor = 0.0f;
    } else if (m_farDistance > m_nearDistance) {
        // Falls in a straight line from 1 at near to 0 at far: near 100, far 300 and a distance of
        // 150 give 150 / 200 = 0.75.
        m_proximityFactor = (m_farDistance - d) / (m_farDistance - m_nearDistance);
    } else {
        // Near and far at one distance: the player stands exactly on it.
        m_proximityFactor = 1.0f;
    }
}

void Interactable::Reset() {
    // While this is set, Translate and Rotate leave the movers' paths alone; otherwise a reset in
    // the editor would drag the paths along with the object.
    m_resetting = 1;
    SetPosition(m_startPosition.x, m_startPosition.y, m_startPosition.z, m_startPosition.w);
    // Moved back by the way it went, in floats: the start itself is where it
    // stands, so that a level saved after a reset keeps its positions.
    if ((m_position.Xyz() - m_startPosition.Xyz()).LengthSquared() < kResetSnapSquared) {
        m_position.x = m_startPosition.x;
        m_position.y = m_startPosition.y;
        m_position.z = m_startPosition.z;
    }
    TurnToStartUp();
    m_velocity = Vector3();
    ClearAccumulators();
    // The items come last, so they reset against an owner that already has its start pose and no
    // velocity.
    for (std::size_t i = 0; i < m_items.size(); ++i) m_items[i]->Reset();
    m_resetting = 0;
}

void Interactable::TurnToStartUp() {
    // SetDirection leaves turns of a few degrees alone, and a turn and its
    // undoing in floats leave a trace: the start itself is what is kept. An
    // object never started has no start to turn to.
    if (m_startUp.x == 0.0f && m_startUp.y == 0.0f) return;
    const float cross = m_up.x * m_startUp.y - m_up.y * m_startUp.x;
    const float dot = m_up.x * m_startUp.x + m_up.y * m_startUp.y;
    // atan2 gives the signed turn: from up (1, 0) to start (0, 1) cross is 1 and dot is 0, so 90
    // degrees. Opposite vectors have a cross of 0, and the dot test catches them for a half turn.
    if (cross != 0.0f || dot < 0.0f) Rotate(std::atan2(cross, dot) * kRadiansToDegrees);
    m_up = m_startUp;
    // The up vector was written directly, so the angle has to be derived from it again to agree.
    UpdateAngleFromUp();
}

void Interactable::Draw(Graphics& graphics) {
    // In play the items are drawn only when this bit is set; EditorDraw shows them regardless.
    if ((m_itemDrawingFlags & kDrawItemsInPlay) == 0) return;
    for (LogicItem* item : m_items) item->Draw(graphics);
}

void Interactable::EditorDraw(Graphics& graphics) {
    for (LogicItem* item : m_items) item->Draw(graphics);
}

void Interactable::CopyTo(Object* clone) {
    RigidBody::CopyTo(clone);
    auto* target = dynamic_cast<Interactable*>(clone);
    if (target == nullptr) return;
    // Index walk: a copy asks GameLogic for items on the clone, never on this
    // object, but stays safe if a handler appends here.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        LogicItem* item = m_items[i];
        switch (item->GetType()) {
            case LogicItemType::LineMover:
                CopyLineMover(target, this);
                break;
            case LogicItemType::CircleMover:
                CopyCircleMover(target, this);
                break;
            case LogicItemType::CurveMover:
                CopyCurveMover(target, this);
                break;
            case LogicItemType::Target:
                // The item may not be created, in which case there is nothing to give the priority
                // to.
                if (auto* copy = static_cast<TargetItem*>(target->GetOrAddItem(LogicItemType::Target))) {
                    copy->m_priority = static_cast<TargetItem*>(item)->m_priority;
                }
                break;
            case LogicItemType::PopEffect:
                // CopyEffectItem only looks the item up, so it has to exist on the clone first.
                target->GetOrAddItem(LogicItemType::PopEffect);
                CopyEffectItem(LogicItemType::PopEffect, target, this);
                break;
            default:
                // The polygon mover, rotation, levitation and the other
                // effects are the kinds' own and are not carried over.
                break;
        }
    }
    target->m_leftOffset = m_leftOffset;
    target->m_rightOffset = m_rightOffset;
    // Comes after the items because the bounds take in the path of the mover just copied.
    target->ComputeBounds();
}

void Interactable::OnDestroy() {
    Model::OnDestroy();
    for (LogicItem* item : m_items) {
        auto destroy = MakeMessage<MsgDestroyLogicItem>();
        destroy.kind = item->GetType();
        destroy.owner = this;
        destroy.item = item;
        Broadcast(destroy);
    }
    // The items are gone: nothing may reach them through this dying object.
    m_items.clear();
    // The live triggers are taken into a separate list and m_triggers is emptied first, so a
    // trigger that calls back into this object while removing it cannot disturb the walk.
    std::vector<Trigger*> triggers = GetTriggers();
    m_triggers.clear();
    for (Trigger* trigger : triggers) {
        if (!trigger->IsDead()) trigger->RemoveTarget(this);
    }
}

void Interactable::SetDisabled(bool disabled) {
    RigidBody::SetDisabled(disabled);
    // The flag changes before the message goes out, so a handler already sees the new state.
    SetFlag(ObjectFlags::Pickable, !disabled);
    if (disabled) {
        auto message = MakeMessage<MsgInteractableDisabled>();
        message.object = this;
        Broadcast(message);
    } else {
        auto message = MakeMessage<MsgInteractableEnabled>();
        message.object = this;
        Broadcast(message);
    }
}

void Interactable::Translate(float dx, float dy, float dz) {
    RigidBody::Translate(dx, dy, dz);
    // Outside the editor the path stays where it is while the object moves. In the editor the
    // whole arrangement is being moved, so the path follows.
    if (!m_editor || m_resetting) return;
    for (LogicItem* item : m_items) {
        if (LogicItemType::IsMover(item->GetType())) static_cast<MoverItem*>(item)->MovePath(dx, dy, dz);
    }
}

void Interactable::Rotate(float degrees) {
    RigidBody::Rotate(degrees);
    if (!m_editor || m_resetting) return;
    for (LogicItem* item : m_items) {
        if (LogicItemType::IsMover(item->GetType())) static_cast<MoverItem*>(item)->RotatePath(degrees);
    }
}

// With a mover the size starts from its path's box, and an object edge that sticks out adds its
// overhang, measured against the size reached so far. A path 100 wide centred on 0 with an object
// reaching from 50 to 70 gives 120, stored as a half extent of 60.
void Interactable::ComputeBounds() {
    MoverItem* mover = FindMover();
    Shape* path = mover != nullptr ? mover->GetPath() : nullptr;
    if (path == nullptr) {
        Model::ComputeBounds();
        return;
    }
    Vector4 centre = path->GetPosition();
    float h = path->GetHeight();
    float w = path->GetWidth();
    float top = m_position.y + GetHeight() / 2.0f;
    float right = m_position.x + GetWidth() / 2.0f;
    float bottom = m_position.y - GetHeight() / 2.0f;
    float left = m_position.x - GetWidth() / 2.0f;
    if (centre.y + h / 2.0f < top) h += std::fabs(top - (centre.y + h / 2.0f));
    if (centre.x + w / 2.0f < right) w += std::fabs(right - (centre.x + w / 2.0f));
    if (centre.y - h / 2.0f > bottom) h += std::fabs((centre.y - h / 2.0f) - bottom);
    if (centre.x - w / 2.0f > left) w += std::fabs((centre.x - w / 2.0f) - left);
    m_bounds = Vector4(w / 2.0f, h / 2.0f, GetDepth() / 2.0f, 0.0f);
}

void Interactable::SetMesh(const char* artName) {
    Model::SetMesh(artName);
    auto read = MakeMessage<MsgReadTileOffset>();
    read.object = this;
    Broadcast(read);
}

void Interactable::OnTriggered(Trigger*) {}

// Returns the first item of the kind. GetOrAddItem looks here before it creates, so it adds no
// second one.
LogicItem* Interactable::FindItem(int32_t kind) const {
    for (LogicItem* item : m_items) {
        if (item->GetType() == kind) return item;
    }
    return nullptr;
}

MoverItem* Interactable::FindMover() const {
    for (LogicItem* item : m_items) {
        if (LogicItemType::IsMover(item->GetType())) return static_cast<MoverItem*>(item);
    }
    return nullptr;
}

PathEffect* Interactable::FindPathEffect() const {
    for (LogicItem* item : m_items) {
        if (LogicItemType::IsPathEffect(item->GetType())) return static_cast<PathEffect*>(item);
    }
    return nullptr;
}

ParticleEffectItem* FindParticleEffectItem(Interactable* interactable) {
    if (interactable == nullptr) return nullptr;
    for (LogicItem* item : interactable->m_items) {
        if (LogicItemType::IsParticleEffect(item->GetType())) return static_cast<ParticleEffectItem*>(item);
    }
    return nullptr;
}

LogicItem* Interactable::GetOrAddItem(int32_t kind) {
    if (LogicItem* item = FindItem(kind)) return item;
    auto create = MakeMessage<MsgCreateLogicItem>();
    create.kind = kind;
    create.owner = this;
    // The handler fills in create.item during the call; it is still null below if none did, and
    // callers must expect a null result.
    Broadcast(create);
    // A kind nobody builds leaves no empty entry behind for every later walk
    // of the list to trip over.
    if (create.item != nullptr) m_items.push_back(create.item);
    return create.item;
}

void Interactable::RemoveItem(int32_t kind) {
    auto found = std::find_if(m_items.begin(), m_items.end(), [kind](LogicItem* item) { return item->GetType() == kind; });
    if (found == m_items.end()) return;
    LogicItem* item = *found;
    // The entry leaves the list before the message is sent, so nothing can find the item here
    // while it is being destroyed.
    m_items.erase(found);
    auto destroy = MakeMessage<MsgDestroyLogicItem>();
    destroy.kind = kind;
    destroy.owner = this;
    destroy.item = item;
    Broadcast(destroy);
}

void Interactable::PauseMover(bool pause) {
    // Walks from the back and stops at the first hit, so with several movers the one added last is
    // paused, whereas FindMover returns the earliest.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (!LogicItemType::IsMover((*it)->GetType())) continue;
        // Clears the speed the mover left behind, so the object does not drift on while paused.
        // Resuming leaves the velocity alone.
        if (pause) m_velocity = Vector3();
        static_cast<MoverItem*>(*it)->m_paused = pause ? 1 : 0;
        return;
    }
}

void Interactable::AddTrigger(Trigger* trigger) {
    if (trigger == nullptr) return;
    // Both lists get an entry, with no check for duplicates: linking the same trigger twice takes
    // two removals.
    trigger->m_targets.push_back(this);
    m_triggers.push_back(trigger);
}

// Returns a copy without the entries whose trigger is gone, so a caller can change the links while
// walking it.
std::vector<Trigger*> Interactable::GetTriggers() const {
    std::vector<Trigger*> live;
    live.reserve(m_triggers.size());
    for (const ObjectPtr<Trigger>& trigger : m_triggers) {
        if (trigger) live.push_back(trigger.Get());
    }
    return live;
}

void Interactable::RemoveTrigger(Trigger* trigger) {
    auto found = std::find_if(m_triggers.begin(), m_triggers.end(),
                              [&](const ObjectPtr<Trigger>& entry) { return entry.Get() == trigger; });
    // A null argument would match an expired entry, so it is left to the sweep below. For a live
    // trigger one entry is removed per call.
    if (found != m_triggers.end() && trigger != nullptr) m_triggers.erase(found);
    // A trigger that is dying already reads null.
    std::erase_if(m_triggers, [](const ObjectPtr<Trigger>& entry) { return !entry; });
}

void Interactable::RemoveTriggerId(int32_t id) {
    // Removes one occurrence only: taking 4 out of 4, 7, 4 leaves 7, 4.
    auto found = std::find(m_pendingTriggerIds.begin(), m_pendingTriggerIds.end(), id);
    if (found != m_pendingTriggerIds.end()) m_pendingTriggerIds.erase(found);
}

Character* Interactable::GetPlayer() const { return m_playerSlot != nullptr ? m_playerSlot->Get() : nullptr; }

const Shape* Interactable::PlayerTongueTip() const {
    const Character* player = GetPlayer();
    return player != nullptr ? player->TongueTip() : nullptr;
}

void Interactable::QueryPlayer() {
    auto query = MakeMessage<MsgGetPlayerSlot>();
    Broadcast(query);
    // The slot is kept and not the character in it, so GetPlayer follows a change of character
    // without asking again. No answer leaves it null, which GetPlayer reads as no player.
    m_playerSlot = query.slot;
}

void Interactable::CopyMoverSettings(int32_t kind, Interactable* clone, Interactable* source) {
    auto* to = static_cast<MoverItem*>(clone->FindItem(kind));
    auto* from = static_cast<MoverItem*>(source->FindItem(kind));
    // Creates nothing itself: both items must already exist, which is why the callers add the
    // clone's item first.
    if (to == nullptr || from == nullptr) return;
    to->m_speed = from->m_speed;
    to->SetMovementType(from->m_movementType);
}

void Interactable::CopyLineMover(Interactable* clone, Interactable* source) {
    auto* to = static_cast<LineMoverItem*>(clone->GetOrAddItem(LogicItemType::LineMover));
    auto* from = static_cast<LineMoverItem*>(source->FindItem(LogicItemType::LineMover));
    if (to == nullptr || from == nullptr) return;
    CopyMoverSettings(LogicItemType::LineMover, clone, source);
    to->m_line.m_begin = from->m_line.m_begin;
    to->m_line.Recompute();
    to->m_line.m_end = from->m_line.m_end;
    // Recomputed once more after the end is set, so the line's derived values match both points.
    to->m_line.Recompute();
}

void Interactable::CopyCircleMover(Interactable* clone, Interactable* source) {
    auto* to = static_cast<CircleMoverItem*>(clone->GetOrAddItem(LogicItemType::CircleMover));
    auto* from = static_cast<CircleMoverItem*>(source->FindItem(LogicItemType::CircleMover));
    if (to == nullptr || from == nullptr) return;
    CopyMoverSettings(LogicItemType::CircleMover, clone, source);
    // The path circle's width is its diameter, so a width of 80 gives a radius of 40.
    to->m_circle.m_radius = from->m_circle.GetWidth() / 2.0f;
}

void Interactable::CopyCurveMover(Interactable* clone, Interactable* source) {
    auto* to = static_cast<CurveMoverItem*>(clone->GetOrAddItem(LogicItemType::CurveMover));
    auto* from = static_cast<CurveMoverItem*>(source->FindItem(LogicItemType::CurveMover));
    if (to == nullptr || from == nullptr) return;
    CopyMoverSettings(LogicItemType::CurveMover, clone, source);
    // Segments are appended, so the copy equals the source only if the clone's curve was empty
    // before.
    for (const BezierSegment& segment : from->m_curve.m_segments) to->m_curve.AddSegment(segment);
}

void Interactable::CopyEffectItem(int32_t kind, Interactable* clone, Interactable* source) {
    auto* to = static_cast<ParticleEffectItem*>(clone->FindItem(kind));
    auto* from = static_cast<ParticleEffectItem*>(source->FindItem(kind));
    if (to == nullptr || from == nullptr || !LogicItemType::IsParticleEffect(kind)) return;
    if (!from->m_textureName.empty()) {
        to->SetTexture(from->m_textureName.c_str());
    } else if (!from->m_missingTextureName.empty()) {
        to->SetTexture(from->m_missingTextureName.c_str());
    }
    to->m_lifeTime = from->m_lifeTime;
    to->m_count = from->m_count;
    to->m_offset = from->m_offset;
    to->m_scale = from->m_scale;
    to->m_color = from->m_color;
    to->m_gravity = from->m_gravity;
    to->m_force = from->m_force;
    to->m_damping = from->m_damping;
    // A bloom of 0 counts as unset and becomes 1 on the copy; other values, such as 0.5, carry
    // over unchanged.
    to->m_bloom = from->m_bloom == 0.0f ? 1.0f : from->m_bloom;
}
