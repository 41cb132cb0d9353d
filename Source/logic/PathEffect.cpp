#include "logic/PathEffect.h"

#include "logic/MoverItem.h"
#include "objects/Interactable.h"

int32_t PathEffect::MoverKind() const {
    switch (GetType()) {
        case LogicItemType::LinePathEffect:
            return LogicItemType::LineMover;
        case LogicItemType::CirclePathEffect:
            return LogicItemType::CircleMover;
        case LogicItemType::CurvePathEffect:
            return LogicItemType::CurveMover;
        default:
            return LogicItemType::PolygonMover;
    }
}

bool PathEffect::BindToMover() {
    Interactable* owner = GetOwner();
    auto* mover = owner != nullptr ? static_cast<MoverItem*>(owner->FindItem(MoverKind())) : nullptr;
    m_path = mover != nullptr ? mover->GetPath() : nullptr;
    return m_path != nullptr;
}
