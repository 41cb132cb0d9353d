/*
 * Lays particles along a borrowed path: the path is bound from the owner's mover or passed in,
 * then Emit restarts the base effect, checks the path and spacing, and hands both to the kind's
 * LayAlong.
 */
#include "logic/PathEffect.h"

#include <cmath>

#include "logic/MoverItem.h"
#include "objects/Interactable.h"
#include "physics/Shape.h"

float PathAngleDegrees(const Vector3& direction) {
    float degrees = std::atan2(direction.y, direction.x) * 57.295776f;
    // Opposite directions share one angle: 135 becomes -45, and both 90 and -90 give 90.
    if (degrees > 90.0f) degrees -= 180.0f;
    if (degrees <= -90.0f) degrees += 180.0f;
    return degrees;
}

int32_t PathEffect::MoverKind() const {
    switch (GetType()) {
        case LogicItemType::LinePathEffect:
            return LogicItemType::LineMover;
        case LogicItemType::CirclePathEffect:
            return LogicItemType::CircleMover;
        case LogicItemType::CurvePathEffect:
        case LogicItemType::TubeLaneEffect:
            return LogicItemType::CurveMover;
        default:
            return LogicItemType::PolygonMover;
    }
}

bool PathEffect::BindToMover() {
    Interactable* owner = GetOwner();
    auto* mover = owner != nullptr ? static_cast<MoverItem*>(owner->FindItem(MoverKind())) : nullptr;
    // A failed bind also drops the path held before.
    m_path = mover != nullptr ? mover->GetPath() : nullptr;
    return m_path != nullptr;
}

void PathEffect::EmitAlongPath(Shape* shape) {
    m_path = shape;
    Emit();
}

void PathEffect::Emit() {
    ParticleEffectItem::Emit();
    if (m_path == nullptr) return;
    // A spacing that is not a positive number would never step along.
    const float spacing = m_scale.x;
    // Written as a negated comparison so that NaN is refused too.
    if (!(spacing > 0.0f) || !std::isfinite(spacing)) return;
    LayAlong(*m_path, spacing);
}
