#pragma once

#include "editor/RigidBodyTool.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"

class Character;

// Edits the playable character itself: it places nothing, stands the
// current character upright and opens the collision editing on it, so that
// its shapes and shape bases can be edited; for the frog the white circle
// of each basis's tongue position can be dragged too. When the tool stops,
// the character gets back the place and pose it had.
class RivudezizTool : public RigidBodyTool {
public:
    RivudezizTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    // The current character is borrowed; nothing is made.
    void CreateObject() override;
    void Stop() override;
    void DrawHelpers(Graphics& graphics) override;
    void Select(Object* object) override;
    bool PlacingUpdate() override;
    void InitNewObject() override;

    Character* GetCharacter() const;

    Vector4 m_poseSavedPosition;
    Vector4 m_poseSavedUp;
    Vector4 m_poseSavedDirection;
    // Whether the start saved a pose for Stop to give back: a character
    // picked in the scene was never turned.
    bool m_poseSaved = false;
    // The frog's tongue position of the basis being edited, from its centre.
    Vector3 m_tonguePoint;
    int m_rememberedBasis = 0;

private:
    void FollowTongue();
    ObjectPtr<Object> m_character;
};
