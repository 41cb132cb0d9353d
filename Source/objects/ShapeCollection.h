#pragma once

#include <cstdint>

#include "objects/Collection.h"

class Shape;

// A collection whose own shape is a path (a line, a circle, a curve or a
// polygon) and whose children, its members, are copies of one object laid
// out along it. It moves its members with it and can make them all travel
// its path by giving each a mover of its path's kind.
class ShapeCollection : public Collection {
public:
    explicit ShapeCollection(GameEngine& engine);

    // A collection itself never collides; its members do.
    void Init() override;
    // The members and the path turn; the collection keeps angle 0.
    void Rotate(float degrees) override;
    // The path's extent plus half that of the largest member.
    float GetHeight() override;
    float GetWidth() override;
    // Makes the object a member: parented, flagged, given a mover when the
    // collection travels, locked while lock members is set.
    void AddChild(Object* member) override;

    // Lays out the member and copies of it along the path.
    virtual void LayOutMembers(Object* member, float separation);
    // The member itself for the first place, a clone of it for the others.
    virtual Object* MakeMember(Object* member, bool first);

    // Stores the type and gives it to every member's mover of the path's kind.
    void SetTravelType(int32_t type);
    void SetSpeed(float speed);
    float MaxMemberHeight();
    float MaxMemberWidth();

    uint8_t m_lockMembers = 1;
    int32_t m_moverKind = 0;
    int32_t m_travelType = 0;
    float m_speed = 0.0f;
    float m_separation = 0.0f;
    Shape* m_path = nullptr;

protected:
    // Adds the path shape of the kind and puts it at the collection's position.
    void BuildPath(int32_t shapeKind);
    // The collection's position follows its path's (a moved path carries it).
    void FollowPath();
    void ApplyMovementType(Object* member, int32_t type);
};
