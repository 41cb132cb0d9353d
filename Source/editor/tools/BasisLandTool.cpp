/*
 * Clicked lands join the current land set, one by one or by emptying another set into it, and a
 * chosen art entry becomes the top or front texture of that set, as the ground slot says.
 * Selecting and creating both leave the set coloured white and the art bar closed.
 */
#include "editor/tools/BasisLandTool.h"

#include <vector>

#include "objects/LandBasis.h"
#include "rendering/ArtEntry.h"

void BasisLandTool::LinkObject(Object* other) {
    if (other == nullptr) return;
    if (other->GetType() == ObjectType::Land) {
        AddMember(other);
    } else if (other->GetType() == ObjectType::LandBasis && other != GetCollection()) {
        // A copy: each addition takes the land out of the clicked set.
        const std::vector<Object*> lands = other->GetChildren();
        for (Object* land : lands) AddMember(land);
    }
}

void BasisLandTool::Select(Object* object) {
    BasisTool::Select(object);
    ShowGroundVars();
    if (Object* basis = GetCollection()) basis->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    ShowArtBar(false, 0);
}

void BasisLandTool::InitNewObject() {
    BasisTool::InitNewObject();
    if (Object* basis = GetCollection()) basis->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    ShowArtBar(false, 0);
}

// Without a land set or an entry this returns before the art bar is closed and the selection and
// right-click blocks are lifted.
void BasisLandTool::OnArtChosen(ArtEntry* entry) {
    auto* basis = dynamic_cast<LandBasis*>(GetCollection());
    if (basis == nullptr || entry == nullptr) return;
    if (m_groundSlot == 0) {
        basis->SetTopTexture(entry->folderName.c_str());
    } else {
        basis->SetFrontTexture(entry->folderName.c_str());
    }
    ShowArtBar(false, 0);
    m_artChoiceOpen = false;
    SetSelectionBlocked(false);
    SetRightClickBlocked(false);
}
