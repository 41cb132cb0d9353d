/*
 * Keeps a row of member copies in step with the shape of a collection. Select and
 * InitNewCollection point m_shapeCollection and m_editedCollection at the object in hand; the
 * shape tools derived from this class then change the shape and call RebuildIfLive. RebuildMembers
 * does the real work: it makes one fresh member, replaces the old children with copies of it at
 * m_separation, and reconnects triggers by position. EndPlacing closes a drawing, and the slide
 * callbacks pass a slid member on.
 */
#include "editor/tools/CollectionShapeTool.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/Gizmo.h"
#include "engine/Audio.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "engine/SoundEntry.h"
#include "objects/Interactable.h"
#include "objects/ObjectType.h"
#include "objects/ShapeCollection.h"
#include "objects/Trigger.h"
#include "platform/BarLayer.h"
#include "world/ZepaBall.h"

namespace {

// Sounds are chosen by this prefix, and the match is case sensitive.
constexpr const char* kBallSoundPrefix = "Zepaball";

}  // namespace

CollectionShapeTool::CollectionShapeTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : CollectionTool(engine, cursor, input) {}

ShapeCollection* CollectionShapeTool::GetShapeCollection() const {
    return dynamic_cast<ShapeCollection*>(m_shapeCollection.Get());
}

// ---- Bars ----------------------------------------------------------------------

void CollectionShapeTool::BuildBars() {
    // The base goes first because the entries below index into m_bars.
    CollectionTool::BuildBars();
    // The land's bar shows its depth in its place.
    if (GetShortName() != "Land") m_bars[1]->AddFloat("Separation", &m_separation, "r");
    // Rows, rings and curves of balls sound their notes.
    if (m_memberType == ObjectType::ZepaBall) {
        bars::AddButton(m_bars[2]->GetBar(), "AssignNewSounds", &CollectionShapeTool::AssignNewSoundsButton, this, "");
    }
}

void CollectionShapeTool::AssignNewSoundsButton(void* clientData) {
    // The bar hands back the pointer registered with the button, which is this tool.
    static_cast<CollectionShapeTool*>(clientData)->AssignNewSounds();
}

// Collects the names of the loaded sounds that begin with the ball prefix and gives each ball
// child one of them at random. Names are drawn independently, so neighbours can share a note.
// Without a collection or a matching sound nothing changes.
void CollectionShapeTool::AssignNewSounds() {
    ShapeCollection* collection = GetShapeCollection();
    if (collection == nullptr) return;
    auto audio = MakeMessage<MsgGetAudio>();
    Broadcast(audio);
    std::vector<std::string> names;
    // The pointer stays null when no receiver answers the broadcast; the name list is then empty
    // and the message below is printed.
    if (audio.audio != nullptr) {
        for (const auto& [name, entry] : audio.audio->GetSounds()) {
            if (name.compare(0, std::char_traits<char>::length(kBallSoundPrefix), kBallSoundPrefix) == 0) {
                names.push_back(name);
            }
        }
    }
    if (names.empty()) {
        ConsoleLine("CollectionShapeTool", "no \"%s\" sound is loaded; the balls keep their sounds", kBallSoundPrefix);
        return;
    }
    // Seeding from the running time makes repeated presses give different notes.
    std::srand(SDL_GetTicks());
    // The last listed note is never given, as the row's notes were laid out;
    // a single note is the only one there is to give.
    const std::size_t choices = names.size() > 1 ? names.size() - 1 : 1;
    for (Object* child : collection->GetChildren()) {
        auto* ball = dynamic_cast<ZepaBall*>(child);
        // Children of other types are passed over.
        if (ball == nullptr) continue;
        ball->SetSound(names[static_cast<std::size_t>(std::rand()) % choices].c_str());
    }
}

// ---- Objects -------------------------------------------------------------------

void CollectionShapeTool::Select(Object* object) {
    CollectionTool::Select(object);
    m_shapeCollection = object;
    m_editedCollection = object;
    if (ShapeCollection* collection = GetShapeCollection()) {
        // The tool takes over the collection's values, so that a later rebuild lays the members
        // out at the separation the collection already has.
        m_travelType = collection->m_travelType;
        m_speed = collection->m_speed;
        m_separation = collection->m_separation;
    }
}

void CollectionShapeTool::TakeObject(Object*, Tool*) {}

// Resets the tool to its defaults and binds it to the object just made. The base call must come
// first, since CurrentObject is read right after it. The travel type and speed are written to the
// collection here, while the separation reaches it only through LayOutMembers.
void CollectionShapeTool::InitNewCollection() {
    CollectionTool::InitNewObject();
    m_speed = 20.0f;
    m_separation = kSmallestSeparation;
    m_travelType = 0;
    m_shapeCollection = CurrentObject();
    m_editedCollection = CurrentObject();
    if (ShapeCollection* collection = GetShapeCollection()) {
        collection->SetTravelType(m_travelType);
        collection->SetSpeed(m_speed);
    }
    // Only a collection this tool is placing is drawn; one set up through
    // the tool by message keeps its shape.
    m_drawingNew = m_placing && m_placingCreated;
}

// Drops the current object without killing it. m_shapeCollection is left as it is, so the tool can
// still reach the collection's shape afterwards.
void CollectionShapeTool::EndPlacing() {
    m_drawingNew = false;
    m_placing = false;
    m_placingCopy = false;
    m_placingCreated = false;
    m_currentObject.Reset();
}

void CollectionShapeTool::PlaceCollectionAt(const Vector3& point) {
    Object* collection = m_shapeCollection.Get();
    if (collection == nullptr) return;
    collection->m_position = Vector4(point.x, point.y, point.z, 0.0f);
}

void CollectionShapeTool::RebuildIfLive() {
    if (m_liveRebuild) RebuildMembers();
}

// Replaces all members with copies of one new object. The trigger links are saved before the old
// children die and restored by index afterwards, because the new members share nothing with the
// old ones but their place in the row.
void CollectionShapeTool::RebuildMembers() {
    ShapeCollection* collection = GetShapeCollection();
    if (collection == nullptr) return;
    // The new member is made before anything is removed, so a failed creation leaves the old row
    // untouched.
    ObjectPtr<Object> member = CreateThroughItsTool(m_memberType);
    if (member.Get() == nullptr) return;
    // The triggers of each old member, by its place in the row.
    std::vector<std::vector<ObjectPtr<Trigger>>> links;
    for (Object* child : collection->GetChildren()) {
        // Every child gets an entry, even one that cannot have triggers, so that the index into
        // links stays equal to the place in the row.
        links.emplace_back();
        if (auto* old = dynamic_cast<Interactable*>(child)) {
            // Held through ObjectPtr, because a trigger may be gone by the time the links are
            // restored; Get is tested for null below.
            for (Trigger* trigger : old->GetTriggers()) links.back().emplace_back(trigger);
        }
    }
    // The old children must go first, or the layout below would add to them and the indices would
    // no longer match.
    collection->KillChildren();
    collection->LayOutMembers(member.Get(), m_separation);
    collection->ComputeBoundingRadius();
    const std::vector<Object*>& members = collection->GetChildren();
    // The shorter list sets the limit. With five old members and three new ones, the links of the
    // last two are dropped; with three old and five new, the last two start without triggers.
    for (std::size_t i = 0; i < links.size() && i < members.size(); ++i) {
        auto* rebuilt = dynamic_cast<Interactable*>(members[i]);
        if (rebuilt == nullptr) continue;
        for (const ObjectPtr<Trigger>& trigger : links[i]) {
            // The HasTarget test keeps a trigger from being linked twice to the same member.
            if (Trigger* live = trigger.Get(); live != nullptr && !live->HasTarget(rebuilt)) rebuilt->AddTrigger(live);
        }
    }
}

// ---- Tweaks, drawing and slides ------------------------------------------------------

void CollectionShapeTool::TweakCtrlKeyMouseWheelUp() {
    // The step is clamped: 348 becomes 350, not 353. From the smallest separation, 60 notches
    // reach the largest.
    m_separation = std::min(m_separation + kSeparationStep, kLargestSeparation);
    // The value changes even with nothing selected; the members follow only with a selection and
    // live rebuilding on.
    if (m_selected) RebuildIfLive();
}

void CollectionShapeTool::TweakCtrlKeyMouseWheelDown() {
    // Clamped at the lower end in the same way: 52 becomes 50.
    m_separation = std::max(m_separation - kSeparationStep, kSmallestSeparation);
    if (m_selected) RebuildIfLive();
}

void CollectionShapeTool::Draw(Graphics& graphics) {
    CollectionTool::Draw(graphics);
    if (Object* collection = m_shapeCollection.Get()) collection->DebugDraw(graphics);
}

// Returns null when the gizmo is not available, so callers must test the result before setting up
// the shape to slide along.
Gizmo* CollectionShapeTool::StartSlide(int32_t gizmoKind, Object* object) {
    Gizmo* gizmo = GetGizmo(gizmoKind);
    if (gizmo == nullptr) return nullptr;
    gizmo->Start(GizmoMode::Slide);
    gizmo->SetAttachedObject(object);
    return gizmo;
}

void CollectionShapeTool::HandOverSlidMember(int32_t gizmoKind) {
    Gizmo* gizmo = FindGizmo(gizmoKind);
    // A missing gizmo and a gizmo with nothing attached end the same way: no member is handed
    // over.
    Object* member = gizmo != nullptr ? gizmo->AttachedObject() : nullptr;
    if (member == nullptr) return;
    HandOverObject(true, member);
}

void CollectionShapeTool::OnLineSlideDone(GizmoStatus&) { HandOverSlidMember(GizmoType::Line); }
void CollectionShapeTool::OnCircleSlideDone(GizmoStatus&) { HandOverSlidMember(GizmoType::Circle); }
void CollectionShapeTool::OnCurveSlideDone(GizmoStatus&) { HandOverSlidMember(GizmoType::Curve); }
