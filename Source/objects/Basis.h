#pragma once

#include <string>

#include "engine/CheckedPtr.h"
#include "objects/Collection.h"

class Land;

// Groups free-standing objects (art props or land pieces) into one unit that
// the editor moves, copies, scales and saves as a whole. The members are its
// children and its own box always encloses them.
class Basis : public Collection {
public:
    // How far below the group the outline land's bottom edge lies.
    static constexpr float kOutlineDrop = 15.0f;

    explicit Basis(GameEngine& engine);
    ~Basis() override;

    // As a shape collection's, then makes the hidden, disabled outline land.
    void Init() override;
    // Fits the box to the members and lays the outline land under them.
    void EditorUpdate() override;
    void CopyTo(Object* clone) override;
    // Resizes and spreads the members, only while grow members is set.
    void Grow(float dx, float dy, float dz) override;
    void AddChild(Object* member) override;
    // The group is left with no size at the origin.
    void KillChildren() override;
    // The outline land dies with the group.
    void OnDestroy() override;

    // The box around all members; with recentre the basis moves to its middle.
    void FitToChildren(bool recentre);
    // Grows the box to enclose one more (already appended) member; the side
    // the member does not pass stays where it was.
    void GrowToInclude(Object* member);

    ObjectPtr<Land> m_outlineLand;
    float m_outlineHeight = 0.0f;
    // The group's name, which is also its collection name.
    std::string m_basisName;
    uint8_t m_growMembers = 0;
};
