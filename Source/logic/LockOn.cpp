/*
 * Answers a lock-on request by filtering the listed objects, sorting the survivors and choosing
 * one in a single pass. The request supplies the eye, aim and limits, while the current character,
 * if there is one, supplies the point distances are measured from and receives the result. Sorting
 * has to come before the pass, because each choice changes what the next candidate is compared
 * with. Nothing is kept here between calls.
 */
#include "logic/LockOn.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "characters/Character.h"
#include "engine/MessagePayloads.h"
#include "logic/GameLogic.h"
#include "logic/TargetItem.h"
#include "objects/Interactable.h"
#include "objects/ObjectType.h"

namespace {

struct Candidate {
    TargetItem* item;
    Interactable* object;
};

constexpr float kNoAngle = 1000000.0f;
constexpr float kNoDistance = 10000000.0f;

}  // namespace

void LockOn::FindLockOnTarget(GameLogic& logic, const msg::LockOnTarget& request) {
    Character* character = logic.GetCurrentCharacter();
    // The request's angle counts only for a snake; another character, or none, gets the default
    // whatever was sent.
    const float maxAngle = character != nullptr && character->GetType() == ObjectType::Snake ? request.angle
                                                                                            : kDefaultMaxAngle;
    const Vector3 eye(request.offsetX, request.offsetY, request.offsetZ);
    const Vector3 aim(request.directionX, request.directionY, 0.0f);
    const Vector3 centre(request.centreX, request.centreY, request.centreZ);
    const bool priorityOnly = request.keep != 0;

    // A copy: handing the choice to the character may list or unlist objects.
    const std::vector<Interactable*> listed = logic.Interactables();
    std::vector<Candidate> candidates;
    for (Interactable* object : listed) {
        if (object == nullptr || object->IsDead()) continue;
        if (!object->HasFlag(ObjectFlags::Active) || !object->HasFlag(ObjectFlags::Visible)) continue;
        auto* item = static_cast<TargetItem*>(object->FindItem(LogicItemType::Target));
        if (item == nullptr) continue;
        if (item->IsCandidate(request.halfWidth, request.halfHeight, centre, eye, aim, priorityOnly, maxAngle)) {
            candidates.push_back({item, object});
        }
    }

    // The choice keeps the first of equals: the candidates go in the order
    // they were listed, whatever objects have left the list since.
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
        return logic.ListingOrder(a.object) < logic.ListingOrder(b.object);
    });

    const Vector3 from = character != nullptr ? character->m_position.Xyz() : eye;
    float bestAngle = kNoAngle;
    float bestDistance = kNoDistance;
    int32_t bestPriority = -1;
    const Candidate* choice = nullptr;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& candidate = candidates[i];
        const int32_t priority = candidate.item->m_priority;
        if (priorityOnly) {
            // Strictly greater, so priorities 2, 5, 5 pick the first 5; as the best starts at -1,
            // a negative priority is not chosen.
            if (priority > bestPriority) {
                bestPriority = priority;
                choice = &candidate;
            }
            continue;
        }
        const float angle = candidate.item->m_angle;
        const float distance = (candidate.object->m_position.Xyz() - from).Length();
        // With a best angle of 10, a candidate at 24 is still compared and one at 25 is skipped.
        // The limit follows the last choice, not the smallest angle seen.
        if (angle >= bestAngle + kAngleSlack) continue;
        // A higher priority wins at any distance; otherwise the candidate must be nearer than
        // bestDistance.
        if (priority > bestPriority) {
            bestPriority = priority;
        } else if (distance < bestDistance) {
            bestDistance = distance;
        } else {
            continue;
        }
        bestAngle = angle;
        choice = &candidate;
        // The first candidate can enter through the priority branch, which stores no distance;
        // without this line the second would be compared with kNoDistance instead.
        if (i == 0) bestDistance = distance;
    }

    if (choice == nullptr) {
        if (character != nullptr) character->SetTarget(nullptr, 0.0f, 0.0f, 0.0f);
        return;
    }
    Vector3 direction = choice->object->m_position.Xyz() - eye;
    const float length = direction.Length();
    // An object exactly at the eye keeps the zero vector instead of dividing by zero.
    if (length > 0.0f) direction = direction * (1.0f / length);
    choice->item->Block();
    if (character != nullptr) character->SetTarget(choice->object, direction.x, direction.y, direction.z);
}
