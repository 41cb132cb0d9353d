#include "world/ZepaBall.h"

#include "characters/Character.h"
#include "engine/GameEngine.h"
#include "engine/Matrix4.h"
#include "logic/LogicItem.h"
#include "logic/ParticleEffectItem.h"
#include "physics/CircleShape.h"
#include "rendering/MeshRenderable.h"

ZepaBall::ZepaBall(GameEngine& engine) : Interactable(engine) {
    m_type = ObjectType::ZepaBall;
    SetFlag(ObjectFlags::Sensor, true);
    SetFlag(ObjectFlags::ShadowCaster, false);
}

void ZepaBall::SetSound(const char* name) {
    m_soundName = name != nullptr ? name : "";
    m_sounds.clear();
    AddSound(m_soundName.c_str());
}

namespace {

// The mesh of each kind. The ball meshes are made at their world size, so a
// kind's size is its mesh's own and the scale stays as the level or the
// per-kind globals give it.
const char* MeshOfKind(int32_t kind) {
    switch (kind) {
        case 0: return "ZepaNormal";
        case 1: return "ZepaGold";
        case 2: return "ZepaDiamond";
        default: return nullptr;
    }
}

}  // namespace

void ZepaBall::SetBallType(int32_t kind) {
    m_ballKind = kind;
    const char* mesh = MeshOfKind(kind);
    if (mesh == nullptr) return;
    const MeshRenderable* current = GetMeshRenderable();
    if (current == nullptr || current->GetArtName() != mesh) SetMesh(mesh);
}

void ZepaBall::Init() {
    Interactable::Init();
    AddSound("ZepaballCollect");
    DressDiamond();
}

void ZepaBall::DressDiamond() {
    if (m_ballKind != 2) return;
    // A diamond taken before wears its collected look; an art set without
    // that mesh keeps the plain diamond rather than drawing nothing.
    const char* mesh = "ZepaDiamond";
    if (m_diamondCollected) {
        auto art = MakeMessage<MsgGetArt>();
        art.name = kCollectedDiamondMesh;
        Broadcast(art);
        if (art.entry != nullptr) mesh = kCollectedDiamondMesh;
    }
    const MeshRenderable* current = GetMeshRenderable();
    if (current == nullptr || current->GetArtName() != mesh) SetMesh(mesh);
    if (MeshRenderable* renderable = GetMeshRenderable()) renderable->m_glow = 0.77f;
}

void ZepaBall::StartAttraction() {
    if (!m_shapes.empty()) {
        if (auto* circle = dynamic_cast<CircleShape*>(m_shapes.front())) {
            m_keptSensorRadius = circle->m_radius;
            circle->m_radius = GetHeight() / 2.0f;
        }
    }
    m_attracting = true;
}

void ZepaBall::RestoreSensorRadius() {
    if (m_shapes.empty()) return;
    if (auto* circle = dynamic_cast<CircleShape*>(m_shapes.front())) {
        if (m_keptSensorRadius > 0.0f) circle->m_radius = m_keptSensorRadius;
    }
}

bool ZepaBall::TouchedByPlayer() const {
    if (m_inSensorContact == 0) return false;
    const Character* player = GetPlayer();
    for (const Shape* shape : m_sensorContacts) {
        if (Character::IsPlayerContact(player, shape)) return true;
    }
    return false;
}

void ZepaBall::Update(float dt) {
    Interactable::Update(dt);
    if (!HasFlag(ObjectFlags::Active)) return;
    if (!m_attracting) {
        // A resting diamond spins until its flight starts.
        if (m_ballKind == 2) {
            const Vector3 turned =
                Matrix4::AxisAngle(Vector4(0.0f, 1.0f, 0.0f, 0.0f), 4.0f).RotateVector(m_direction.Xyz());
            m_direction = Vector4(turned.x, turned.y, turned.z, 0.0f);
        }
        if (TouchedByPlayer()) StartAttraction();
        return;
    }
    Character* player = GetPlayer();
    if (player != nullptr) {
        const Vector3 d = player->m_position.Xyz() - m_position.Xyz();
        const float distance = d.Length();
        // A ball already at the player's centre keeps its velocity.
        if (distance > 0.0f) m_velocity = d * (FlightSpeed(player->LeadBody().GetSpeed()) / distance);
    }
    if (TouchedByPlayer()) Collect();
}

void ZepaBall::Collect() {
    SetActive(false);
    SetVisible(false);
    RestoreSensorRadius();
    if (m_menu == 0) PlaySound("ZepaballCollect");
    if (auto* pop = dynamic_cast<ParticleEffectItem*>(FindItem(LogicItemType::PopEffect))) pop->Emit();
    m_attracting = false;
    m_velocity = Vector3();
    if (m_ballKind == 2 && !m_diamondCollected) {
        auto diamond = MakeMessage<MsgAddDiamond>();
        Broadcast(diamond);
        m_diamondCollected = true;
        return;
    }
    auto balls = MakeMessage<MsgAddBalls>();
    balls.value = m_ballKind == 1 ? 5 : 1;
    Broadcast(balls);
    auto show = MakeMessage<MsgShowBallCounter>();
    Broadcast(show);
}

void ZepaBall::Reset() {
    Interactable::Reset();
    if (m_spawned) {
        Kill();
        return;
    }
    if (m_ballKind == 2) {
        m_direction = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
        DressDiamond();
    }
    SetActive(true);
    SetVisible(true);
    if (m_attracting) {
        m_attracting = false;
        RestoreSensorRadius();
    }
    m_velocity = Vector3();
    ClearAccumulators();
}

void ZepaBall::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    auto* ball = dynamic_cast<ZepaBall*>(clone);
    if (ball == nullptr) return;
    // The copy already carries the mesh and the size, which the per-kind
    // globals may have scaled; dressing it by kind again would lose them.
    ball->m_ballKind = m_ballKind;
    ball->m_attractionForce = m_attractionForce;
    ball->m_inBoosterTube = m_inBoosterTube;
}
