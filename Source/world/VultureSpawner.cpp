/*
 * Fires vultures at intervals and gives each one a mover filled from the cannon's line or curve.
 * Update runs the shot clock; FireCannon starts the shot animation and marks the shot pending, and
 * CheckShot waits for the right moment in that animation before it calls SpawnVulture. The path
 * must be on the vulture before its Init, which reads the curve to choose a facing. The vulture's
 * own methods follow at the end: it banks with its velocity and kills itself once its mover has
 * counted a lap.
 */
#include "world/VultureSpawner.h"

#include <cmath>

#include "characters/Character.h"
#include "characters/Pelican.h"
#include "characters/Snake.h"
#include "engine/Console.h"
#include "engine/Matrix4.h"
#include "engine/Message.h"
#include "logic/CurveMoverItem.h"
#include "logic/LineMoverItem.h"
#include "logic/ParticleEffectItem.h"
#include "logic/SplashEffect.h"
#include "rendering/AnimationClip.h"
#include "rendering/Graphics.h"
#include "rendering/MeshRenderable.h"
#include "world/CheckPointTrigger.h"
#include "world/Vulture.h"

namespace {

bool CanDefeatCannon(const Pelican& pelican) { return pelican.m_isSwirling != 0 || pelican.m_isBursting != 0; }

// A point turned about a centre in the xy plane.
Vector3 TurnPointAbout(const Vector3& point, const Vector3& centre, float degrees) {
    const Matrix4 turn = Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), degrees);
    return turn.RotateVector(point - centre) + centre;
}

}  // namespace

VultureSpawner::VultureSpawner(GameEngine& engine) : Enemy(engine) {
    m_type = ObjectType::VultureSpawner;
    SetFlag(ObjectFlags::Solid, true);
    m_proximityFadeOn = 1;
}

Object* VultureSpawner::CreateActivationTrigger() {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::CheckPointTrigger;
    Broadcast(create);
    m_activationTrigger = create.object;
    auto* trigger = dynamic_cast<RigidBody*>(m_activationTrigger.Get());
    // An object that is no rigid body is still kept and returned, but gets no shapes, setup or
    // placement.
    if (trigger == nullptr) return m_activationTrigger.Get();
    trigger->BuildShapes();
    trigger->Init();
    // The trigger stands one cannon width along x from the cannon.
    trigger->SetPosition(m_position.x + GetWidth(), m_position.y, m_position.z, m_position.w);
    return trigger;
}

Shape* VultureSpawner::CurrentPath() {
    switch (m_vultureType) {
        case 0: return m_linePath;
        case 1: return m_curvePath;
        // For other types there is no path, and callers must expect null: no vulture is spawned,
        // nothing extra is moved or drawn, and the bounds come from the model alone.
        default: return nullptr;
    }
}

void VultureSpawner::Init() {
    Enemy::Init();
    // The clock starts full, so the first shot comes as soon as spawning begins: with a spawn time
    // of 3 and a step of 0.016 it reads 3.016 and fires.
    m_shotClock = m_spawnTime;
    m_nearDistance = m_innerSoundRadius;
    m_farDistance = m_outerSoundRadius;
    AddSound("VultureCannonShot");
    if (m_shootEffect == nullptr) m_shootEffect = FindItem(LogicItemType::ShootEffect);
    if (auto* shoot = dynamic_cast<ParticleEffectItem*>(m_shootEffect)) shoot->SetTexture("VultureCanonShoot");
}

void VultureSpawner::Reset() {
    Enemy::Reset();
    m_shotClock = m_spawnTime;
    m_isSpawning = false;
    // A shot whose animation was still running is forgotten, so no vulture comes out of it after
    // the reset.
    m_shotPending = false;
}

void VultureSpawner::OnDestroy() {
    Enemy::OnDestroy();
    // The trigger is an object of its own and would outlive the cannon if it were not killed here.
    if (Object* trigger = m_activationTrigger.Get()) trigger->Kill();
    m_activationTrigger.Reset();
}

void VultureSpawner::Update(float dt) {
    Enemy::Update(dt);
    if (IsDead()) return;
    Object* trigger = m_activationTrigger.Get();
    auto* checkpoint = dynamic_cast<Trigger*>(trigger);
    // Without a trigger the cannon starts at once. The flag stays on until Reset, even if the
    // trigger's own state changes later.
    if (checkpoint == nullptr || checkpoint->m_triggered) m_isSpawning = true;
    if (!m_isSpawning) return;
    SetCannonShotFade(m_proximityFactor);
    m_shotClock += dt;
    // A new shot waits until the pending one has let its vulture out.
    if (m_shotClock > m_spawnTime && !m_shotPending) {
        FireCannon();
        if (m_menu == 0) PlaySound("VultureCannonShot");
        // Time beyond the spawn time is dropped, not carried over, so the gap between shots can
        // run up to a frame longer than m_spawnTime.
        m_shotClock = 0.0f;
    }
    // This also runs in the update that fired the shot, so a shot without a clip releases its
    // vulture at once.
    if (m_shotPending) CheckShot();
    SetContactMode();
}

void VultureSpawner::FireCannon() {
    if (MeshRenderable* mesh = GetMeshRenderable()) {
        mesh->PlayAnimationIndex(0, 0.0f);
        // The clip has to stop at its end, because CheckShot reads m_finished as the shot having
        // played through.
        if (mesh->m_currentClip != nullptr) mesh->m_currentClip->m_loop = false;
    }
    m_shotPending = true;
}

void VultureSpawner::CheckShot() {
    float time = 0.0f;
    if (MeshRenderable* mesh = GetMeshRenderable(); mesh != nullptr && mesh->m_currentClip != nullptr) {
        const float length = mesh->m_currentClip->m_duration;
        // A clip of no length has no time into it.
        time = length > 0.0f ? std::fmod(mesh->GetAnimationTime(), length) : 0.0f;
        // A clip that stops at its end still let the vulture out.
        if (mesh->m_finished) time = length;
    } else {
        // Without a shot clip the vulture comes out on the shot's own frame.
        time = m_shootTime + 1.0f;
    }
    // With a shoot time of 0.4, a clip at 0.3 keeps waiting and one at 0.45 releases the vulture.
    // The second half covers a shoot time of zero while the clip still stands at its start, where
    // the strict comparison fails.
    if (time > m_shootTime || (time == 0.0f && m_shootTime <= 0.0f)) {
        SpawnVulture();
        // The shot is spent even if no vulture could be made, so the cannon goes on firing.
        m_shotPending = false;
    }
}

Object* VultureSpawner::SpawnVulture() {
    // Checked before anything is created, so no vulture is left without a path. It also means the
    // type below is 0 or 1 and the matching path is not null.
    if (CurrentPath() == nullptr) return nullptr;
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Vulture;
    Broadcast(create);
    auto* vulture = dynamic_cast<Vulture*>(create.object);
    if (vulture == nullptr) {
        ConsoleLine("VultureSpawner", "no vulture could be made; the shot is empty");
        return nullptr;
    }
    // The offset runs along the up vector turned a quarter: with up (0, 1) and an offset of 2 the
    // vulture appears 2 units towards negative x.
    vulture->SetPosition(m_position.x - m_vultureOffset * m_up.y, m_position.y + m_vultureOffset * m_up.x,
                         m_position.z, m_position.w);
    vulture->m_position.w = m_position.w;
    vulture->m_scale = m_scale;
    if (auto* splash = dynamic_cast<ParticleEffectItem*>(vulture->GetOrAddItem(LogicItemType::SplashEffect))) {
        vulture->m_splashEffect = splash;
        vulture->m_ballCount = 0;
        CopyEffectItem(LogicItemType::SplashEffect, vulture, this);
        // Set after the copy, which could otherwise replace it with the cannon's own count.
        splash->m_count = 5.0f;
    }
    vulture->m_ballCount = 0;
    if (auto* shoot = dynamic_cast<ParticleEffectItem*>(m_shootEffect)) shoot->Emit();
    if (m_vultureType == 0) {
        if (auto* mover = dynamic_cast<LineMoverItem*>(vulture->GetOrAddItem(LogicItemType::LineMover))) {
            mover->m_line.CopyFrom(*m_linePath);
            mover->SetMovementType(MovementType::WrapAround);
            mover->m_speed = m_speed;
        }
    } else {
        if (auto* mover = dynamic_cast<CurveMoverItem*>(vulture->GetOrAddItem(LogicItemType::CurveMover))) {
            // Any points already in the mover's curve are removed before the cannon's are copied
            // in.
            mover->m_curve.Clear();
            mover->m_curve.CopyFrom(*m_curvePath);
            mover->SetMovementType(MovementType::WrapAround);
            mover->m_speed = m_speed;
        }
    }
    // Has to follow the mover setup, because Vulture::Init looks for the curve mover and its first
    // two points.
    vulture->Init();
    vulture->Start();
    ++m_vulturesFired;
    m_lastVulture = vulture;
    return vulture;
}

void VultureSpawner::SetContactMode() {
    Character* player = GetPlayer();
    if (player == nullptr) return;
    bool passes = false;
    if (player->GetType() == ObjectType::Pelican) {
        // A swirling or bursting pelican, like a snake in the air, meets a sensor instead of a
        // solid body. For other characters the flags stay as they were.
        passes = CanDefeatCannon(static_cast<Pelican&>(*player));
    } else if (player->GetType() == ObjectType::Snake) {
        passes = static_cast<Snake&>(*player).m_inAir;
    } else {
        return;
    }
    // The two flags are set as opposites, so after this step the cannon is either solid or a
    // sensor and not both.
    SetFlag(ObjectFlags::Sensor, passes);
    SetFlag(ObjectFlags::Solid, !passes);
}

void VultureSpawner::Translate(float dx, float dy, float dz) {
    Enemy::Translate(dx, dy, dz);
    // Only the path in use follows the cannon.
    if (Shape* path = CurrentPath()) path->Move(dx, dy, dz);
}

void VultureSpawner::Rotate(float degrees) {
    Enemy::Rotate(degrees);
    RotatePath(degrees);
}

void VultureSpawner::RotatePath(float degrees) {
    const Vector3 centre = m_position.Xyz();
    if (m_vultureType == 0 && m_linePath != nullptr) {
        const Vector3 reference = m_linePath->m_midpoint;
        m_linePath->Rotate(degrees);
        // The line turns about its own midpoint first, then shifts to where that midpoint lands
        // when swung about the cannon: a midpoint at (3, 0) with the cannon at (1, 0) and a half
        // turn lands at (-1, 0), a move of -4 in x.
        const Vector3 moved = TurnPointAbout(reference, centre, degrees) - reference;
        m_linePath->Move(moved.x, moved.y, moved.z);
    } else if (m_vultureType == 1 && m_curvePath != nullptr && !m_curvePath->m_controlPoints.empty()) {
        const Vector3 reference = m_curvePath->m_controlPoints.front();
        m_curvePath->Rotate(degrees);
        if (m_curvePath->m_controlPoints.empty()) return;
        // The shift is measured from where the first point lies after the curve's own turn, since
        // that turn may have moved it.
        const Vector3 moved = TurnPointAbout(reference, centre, degrees) - m_curvePath->m_controlPoints.front();
        m_curvePath->Move(moved.x, moved.y, moved.z);
    }
}

void VultureSpawner::ComputeBounds() {
    Shape* path = CurrentPath();
    if (path == nullptr) {
        Model::ComputeBounds();
        return;
    }
    const float halfW = GetWidth() / 2.0f, halfH = GetHeight() / 2.0f;
    const Vector4 centre = path->GetPosition();
    const float pathW = path->GetWidth() / 2.0f, pathH = path->GetHeight() / 2.0f;
    // The box must hold both cannon and path but stay centred on the cannon, so the farther side
    // sets the half extent. A cannon at x 0 of width 2 and a path centred at 10 of width 8 span -1
    // to 14, which gives 14.
    const float left = std::fmin(m_position.x - halfW, centre.x - pathW);
    const float right = std::fmax(m_position.x + halfW, centre.x + pathW);
    const float bottom = std::fmin(m_position.y - halfH, centre.y - pathH);
    const float top = std::fmax(m_position.y + halfH, centre.y + pathH);
    // Bounds are half extents about the object's position.
    m_bounds = Vector4(std::fmax(right - m_position.x, m_position.x - left),
                       std::fmax(top - m_position.y, m_position.y - bottom), GetDepth() / 2.0f, 0.0f);
}

void VultureSpawner::EditorDraw(Graphics& graphics) {
    Enemy::EditorDraw(graphics);
    if (Shape* path = CurrentPath()) path->DebugDraw(graphics, Vector4(0.0f, 0.0f, 1.0f, 1.0f));
}

void VultureSpawner::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    auto* other = dynamic_cast<VultureSpawner*>(clone);
    if (other == nullptr) return;
    other->m_vultureType = m_vultureType;
    other->m_vultureSpeed = m_vultureSpeed;
    other->m_spawnTime = m_spawnTime;
    other->m_vultureOffset = m_vultureOffset;
    other->m_shootTime = m_shootTime;
    // Only the path that the type selects is copied; the clone's other path is left alone.
    if (m_vultureType == 0) other->m_linePath->CopyFrom(*m_linePath);
    if (m_vultureType == 1) {
        other->m_curvePath->Clear();
        other->m_curvePath->CopyFrom(*m_curvePath);
    }
    other->Integrate(0.016f);
}

// ---- Vulture ----------------------------------------------------------------

void Vulture::Init() {
    Enemy::Init();
    SetMesh("Vulture");
    // The shapes are replaced after the mesh is set, and the bounding radius is worked out last,
    // from the new shapes.
    RemoveAllShapes();
    BuildShapes();
    ComputeBoundingRadius();
    GetOrAddItem(LogicItemType::Target);
    if (MeshRenderable* mesh = GetMeshRenderable()) mesh->PlayAnimation("flying", 0.0f);
    SetFlag(ObjectFlags::Culled, false);
    m_fliesLeft = true;
    if (auto* curve = dynamic_cast<CurveMoverItem*>(FindItem(LogicItemType::CurveMover))) {
        const std::vector<Vector3>& points = curve->m_curve.m_controlPoints;
        // A curve that sets off towards positive x makes a vulture that flies right; with fewer
        // than two points no heading can be read and it counts as flying left.
        if (points.size() >= 2 && points[1].x - points[0].x > 0.0f) {
            m_direction = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
            m_fliesLeft = false;
        }
    }
}

void Vulture::Update(float dt) {
    Enemy::Update(dt);
    if (IsDead()) return;
    const float speed = m_velocity.Length();
    // At rest there is no flight to bank with: the last banking stays.
    if (speed > 0.0f && std::isfinite(speed)) {
        // The velocity turned a quarter gives the up vector. Flying left, (-1, 0) gives (0, 1);
        // flying right, (1, 0) gives (0, -1), which the next line flips so that the bird stays
        // upright.
        Vector3 u(m_velocity.y / speed, -m_velocity.x / speed, m_velocity.z / speed);
        if (!m_fliesLeft) u = u * -1.0f;
        SetDirection(u.x, u.y, u.z, 0.0f);
    }
    MoverItem* mover = dynamic_cast<MoverItem*>(FindItem(LogicItemType::LineMover));
    if (mover == nullptr) mover = dynamic_cast<MoverItem*>(FindItem(LogicItemType::CurveMover));
    // The mover wraps around and would start again, so the first completed lap ends the flight;
    // Reset kills the vulture.
    if (mover != nullptr && mover->m_laps > 0) Reset();
}

void Vulture::Reset() { Kill(); }

void Vulture::SetCulled(bool) { SetFlag(ObjectFlags::Culled, false); }
