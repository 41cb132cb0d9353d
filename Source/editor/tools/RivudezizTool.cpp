/*
 * Borrows the current character for shape editing and gives its pose back afterwards.
 * InitNewObject asks for the character by broadcast, saves its position, up and direction, stands
 * it upright and opens the shape editing; Stop restores what was saved. While placing,
 * FollowTongue keeps m_tonguePoint and the frog's list of tongue anchors in step with the shape
 * basis being edited, and DrawHelpers draws the circle at that point.
 */
#include "editor/tools/RivudezizTool.h"

#include "characters/Character.h"
#include "characters/Frog.h"
#include "editor/InputFlags.h"
#include "engine/Console.h"
#include "objects/ObjectType.h"
#include "rendering/Graphics.h"

namespace {

// The tongue circle's radius; the cursor grabs it strictly inside.
constexpr float kTongueGrabRadius = 5.0f;

}  // namespace

RivudezizTool::RivudezizTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : RigidBodyTool(engine, cursor, input) {
    m_toolPath = "Rivudeziz";
    m_objectType = ObjectType::Frog;
    m_flags |= ToolFlags::Collision;
}

Character* RivudezizTool::GetCharacter() const { return dynamic_cast<Character*>(m_character.Get()); }

void RivudezizTool::CreateObject() { InitNewObject(); }

void RivudezizTool::InitNewObject() {
    auto answer = MakeMessage<MsgGetCharacter>();
    answer.kind = 0;
    Broadcast(answer);
    Character* character = answer.character;
    if (character == nullptr) {
        ConsoleLine("RivudezizTool", "there is no current character to edit");
        // With no character there is nothing to edit, so the placing state is dropped too.
        m_placing = false;
        return;
    }
    const bool placing = m_placing;
    Select(character);
    // The character is only ever edited in the placing state.
    m_placing = placing;
    // The pose has to be saved before the turn below, or Stop would give back the upright pose.
    m_poseSavedPosition = character->m_position;
    m_poseSavedUp = character->m_up;
    m_poseSavedDirection = character->m_direction;
    m_poseSaved = true;
    character->m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    character->m_direction = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    RigidBodyTool::EditShape(this);
    character->Update(0.0f);
    if (auto* frog = dynamic_cast<Frog*>(character)) {
        // There must be one anchor at least: front() on an empty deque is undefined.
        if (frog->m_tongueAnchors.empty()) frog->m_tongueAnchors.push_back(Vector3());
        m_tonguePoint = frog->m_tongueAnchors.front();
        m_rememberedBasis = 0;
    }
}

void RivudezizTool::Select(Object* object) {
    RigidBodyTool::Select(object);
    m_character = object;
}

void RivudezizTool::Stop() {
    RigidBodyTool::Stop();
    Character* character = GetCharacter();
    if (!m_poseSaved || character == nullptr) return;
    // Cleared so that a second Stop does not move the character back again after it has gone on.
    m_poseSaved = false;
    const Vector4& p = m_poseSavedPosition;
    character->SetPosition(p.x, p.y, p.z, p.w);
    character->m_up = m_poseSavedUp;
    character->m_direction = m_poseSavedDirection;
}

bool RivudezizTool::PlacingUpdate() {
    const bool fired = RigidBodyTool::PlacingUpdate();
    if (Held(InputFlags::RightMouseReleased) && !m_collisionEditing) {
        // Returns right after the stop, so the tongue point is not followed on a character that
        // has just been given back. During collision editing a right release does not end the tool
        // here.
        Stop();
        return fired;
    }
    FollowTongue();
    return fired;
}

void RivudezizTool::FollowTongue() {
    auto* frog = dynamic_cast<Frog*>(GetCharacter());
    if (frog == nullptr) return;
    std::deque<Vector3>& anchors = frog->m_tongueAnchors;
    const int basis = m_shapeBasis;
    const int count = static_cast<int>(anchors.size());
    // Same basis as on the last call: the point is stored in its anchor. This comes before the
    // drag below, so a dragged point reaches the anchor on the next call.
    if (basis == m_rememberedBasis && basis < count) {
        anchors[static_cast<std::size_t>(basis)] = m_tonguePoint;
    } else if (basis >= 0 && basis <= count) {
        // A new basis starts with the point of the basis edited before it.
        if (basis == count) {
            anchors.push_back(m_tonguePoint);
        } else {
            m_tonguePoint = anchors[static_cast<std::size_t>(basis)];
        }
        // Going from basis 0 to 1 with one anchor appends a second one; going back to 0 loads the
        // first again. A basis beyond the count, such as 3 with one anchor, matches neither
        // branch, so the list gets no gaps.
        m_rememberedBasis = basis;
    }
    if (!Held(InputFlags::LeftMouseHeld)) return;
    const Vector3 offset = m_cursor->Xyz() - frog->m_position.Xyz();
    const Vector3 fromPoint = offset - m_tonguePoint;
    // Squared lengths save the root: a cursor off by (4, 2, 0) gives 20, below 25, and takes the
    // point along, while (4, 3, 0) gives exactly 25 and does not.
    if (fromPoint.Dot(fromPoint) < kTongueGrabRadius * kTongueGrabRadius) m_tonguePoint = offset;
}

void RivudezizTool::DrawHelpers(Graphics& graphics) {
    RigidBodyTool::DrawHelpers(graphics);
    Character* character = GetCharacter();
    if (character == nullptr || character->GetType() != ObjectType::Frog) return;
    // The tongue point is an offset from the character, so its position is added to get the place
    // in the world.
    const Vector3 p = character->m_position.Xyz() + m_tonguePoint;
    graphics.DrawCircle(p.x, p.y, p.z, 2.0f, kTongueGrabRadius, kTongueGrabRadius, 1.0f, 1.0f, 1.0f, 1.0f);
}
