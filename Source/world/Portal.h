#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "objects/ObjectType.h"
#include "objects/Trigger.h"

// One end of a portal tunnel. It lets the player in from its front only: from
// behind it is solid. The sign of its direction picks its side.
class Portal : public Trigger {
public:
    explicit Portal(GameEngine& engine) : Trigger(engine) {
        m_type = ObjectType::Portal;
        m_mode = TriggerMode::Contact;
    }

    void Update(float dt) override;
    // The shapes, then the way out.
    void DebugDraw(Graphics& graphics) override;
    // The arrow of the way out.
    void EditorDraw(Graphics& graphics) override;
    // A portal acts through its tunnel; it calls no targets.
    void Fire() override {}

    void SetSide(float side);
    // The up vector turned by -90 degrees, times the side.
    Vector3 GetExitDirection() const;
    // The side as +1 or -1; 0 counts as +1.
    float SideSign() const { return m_portalDirection < 0.0f ? -1.0f : 1.0f; }
    // Only a contact of the player's own body enters the portal; the frog's
    // tongue tip reaching in does not.
    bool PlayerInside() const;

    float m_portalDirection = 0.0f;
};
