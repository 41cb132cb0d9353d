#include "physics/Rod.h"

#include "objects/ObjectType.h"
#include "physics/RodConstraint.h"

Rod::Rod(GameEngine& engine) : Object(engine), m_constraintPool(sizeof(RodConstraint), 128) {
    m_type = ObjectType::Rod;
    SetFlag(ObjectFlags::Visible | ObjectFlags::Active, false);
}

Rod::~Rod() {
    if (m_constraint != nullptr) {
        m_constraint->~RodConstraint();
        m_constraintPool.Release(m_constraint);
        m_constraint = nullptr;
    }
    m_constraintPool.FreeAll();
}
