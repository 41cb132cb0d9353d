#include "data/SaveFile.h"
#include "data/FileRanges.h"
#include "data/Serializer.h"
#include "engine/Console.h"

// Data/SaveFile.xml: the player's progress, rebuilt whole from the SaveFile on
// every write.

namespace {

constexpr const char* kSaveFilePath = "Data/SaveFile.xml";
// The current-skin elements of character kinds 1, 2 and 3.
constexpr const char* kSkinElements[SaveFile::kCharacterKinds] = {"PelicanSkin", "FrogSkin", "SnakeSkin"};

}  // namespace

void Serializer::LoadSaveFile(SaveFile& saveFile) {
    TiXmlDocument document;
    if (xml::LoadDocument(document, FilePath(kSaveFilePath)) != xml::LoadResult::kLoaded) return;
    const TiXmlElement* root = xml::FirstChild(&document, "SaveFile");
    if (root == nullptr) {
        ConsoleLine("Serializer", "%s has no SaveFile element; the save is not read", kSaveFilePath);
        return;
    }

    // Owned skins append to what is there; reading twice lists them twice.
    for (const TiXmlElement* skin : xml::Children(xml::FirstChild(root, "OwnedSkins"), "Skin")) {
        const char* name = xml::AttributeText(skin, "Name");
        if (name != nullptr) saveFile.AddOwnedSkin(name);
    }

    // A save without current skins stops here: its medals, flag, pod and
    // diamonds are not taken.
    const TiXmlElement* current = xml::FirstChild(root, "CurrentSkins");
    if (current == nullptr) return;
    for (int kind = 1; kind <= SaveFile::kCharacterKinds; ++kind) {
        const TiXmlElement* pair = xml::FirstChild(current, kSkinElements[kind - 1]);
        if (pair == nullptr) continue;
        std::string name;
        if (xml::QueryText(pair, "GlowSkin", name)) saveFile.SetGlowSkin(kind, name);
        if (xml::QueryText(pair, "DiffuseSkin", name)) saveFile.SetDiffuseSkin(kind, name);
    }

    for (const TiXmlElement* medal : xml::Children(xml::FirstChild(root, "Medals"), "Medal")) {
        saveFile.AddMedal(xml::ReadText(medal, "Level"), xml::ReadInt(medal, "Type", -1));
    }

    // Any save that loads counts as a play-through, whatever the file says.
    saveFile.SetFirstPlay(true);
    std::string pod;
    if (xml::QueryText(root, "LevelPod", pod)) saveFile.SetLevelPod(pod);
    saveFile.SetDiamonds(ReadIntInRange(root, "Diamonds", -1, FileRange::kMaxDiamonds, -1, kSaveFilePath));
}

bool Serializer::SaveSaveFile() {
    // A fresh record of its own: the sender's record keeps the id it was sent
    // with, so listeners after the Serializer in the same broadcast still see
    // MsgWriteSaveFile.
    auto query = MakeMessage<MsgGetSaveFile>();
    Broadcast(query);
    if (query.saveFile == nullptr) {
        ConsoleLine("Serializer", "No save file answered; %s is not written", kSaveFilePath);
        return false;
    }
    return SaveSaveFile(*query.saveFile);
}

bool Serializer::SaveSaveFile(const SaveFile& saveFile) {
    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, "SaveFile");
    xml::WriteInt(*root, "FirstPlayThrough", saveFile.FirstPlay() ? 1 : 0);
    xml::WriteText(*root, "LevelPod", saveFile.LevelPod());
    xml::WriteInt(*root, "Diamonds", saveFile.Diamonds());

    TiXmlElement* owned = xml::AddElement(*root, "OwnedSkins");
    for (const std::string& name : saveFile.OwnedSkins()) xml::WriteText(*xml::AddElement(*owned, "Skin"), "Name", name);

    TiXmlElement* current = xml::AddElement(*root, "CurrentSkins");
    for (int kind = 1; kind <= SaveFile::kCharacterKinds; ++kind) {
        TiXmlElement* pair = xml::AddElement(*current, kSkinElements[kind - 1]);
        xml::WriteText(*pair, "GlowSkin", saveFile.GlowSkin(kind));
        xml::WriteText(*pair, "DiffuseSkin", saveFile.DiffuseSkin(kind));
    }

    TiXmlElement* medals = xml::AddElement(*root, "Medals");
    for (const Medal& medal : saveFile.Medals()) {
        TiXmlElement* element = xml::AddElement(*medals, "Medal");
        xml::WriteInt(*element, "Type", medal.m_type);
        xml::WriteText(*element, "Level", medal.m_level);
    }
    return xml::SaveDocument(document, FilePath(kSaveFilePath));
}
