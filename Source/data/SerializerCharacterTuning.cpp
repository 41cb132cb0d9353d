#include <map>
#include <string>

#include "characters/Frog.h"
#include "characters/Pelican.h"
#include "characters/Snake.h"
#include "data/CharacterTuningKeys.h"
#include "data/Serializer.h"
#include "engine/Console.h"
#include "objects/ObjectType.h"

// Data/Pelican.xml, Data/Frog.xml, Data/Snake.xml: the tuning-bar files of the
// three character bars, read back by fixed readers. Each reader takes only
// the keys of its kind (CharacterTuningKeys); a missing element, or an
// attribute that is missing or does not parse, leaves the character's value
// alone.

namespace {

// Reads every key from the first child of the root named after its group.
void ReadTuningKeys(const TiXmlElement* root, Character& character, const char* path) {
    std::map<std::string, const TiXmlElement*> elements;
    for (const CharacterTuningKey& key : CharacterTuningKeys(character)) {
        auto known = elements.find(key.group);
        if (known == elements.end()) known = elements.emplace(key.group, xml::FirstChild(root, key.group)).first;
        const TiXmlElement* element = known->second;
        if (element == nullptr) continue;
        if (!key.isInt) {
            xml::QueryFloat(element, key.attribute, *static_cast<float*>(key.field));
            continue;
        }
        auto& field = *static_cast<int32_t*>(key.field);
        int32_t value = field;
        if (!xml::QueryInt(element, key.attribute, value)) continue;
        if (key.IsBounded() && (value < key.low || value > key.high)) {
            ConsoleLine(path, "%s %d lies outside %d to %d; %d is kept", key.attribute, value, key.low, key.high,
                        field);
            continue;
        }
        field = value;
    }
}

}  // namespace

bool Serializer::LoadCharacterRoot(TiXmlDocument& document, const char* path) {
    return xml::LoadDocument(document, FilePath(path)) == xml::LoadResult::kLoaded && xml::FirstElement(&document);
}

void Serializer::LoadPelicanTuning(Pelican& pelican) {
    TiXmlDocument document;
    if (!LoadCharacterRoot(document, "Data\\Pelican.xml")) return;
    ReadTuningKeys(xml::FirstElement(&document), pelican, "Data/Pelican.xml");
}

void Serializer::LoadFrogTuning(Frog& frog) {
    TiXmlDocument document;
    if (!LoadCharacterRoot(document, "Data\\Frog.xml")) return;
    const TiXmlElement* root = xml::FirstElement(&document);
    ReadTuningKeys(root, frog, "Data/Frog.xml");

    // Two anchors are appended on every read and the first two are set, so a
    // frog that reads its file twice holds four.
    frog.m_tongueAnchors.push_back(Vector3());
    frog.m_tongueAnchors.push_back(Vector3());
    Vector3& a = frog.m_tongueAnchors[0];
    Vector3& b = frog.m_tongueAnchors[1];
    const TiXmlElement* shape = xml::FirstChild(root, "Shape");
    xml::QueryFloat(shape, "TonguePosAX", a.x);
    xml::QueryFloat(shape, "TonguePosAY", a.y);
    xml::QueryFloat(shape, "TonguePosAZ", a.z);
    xml::QueryFloat(shape, "TonguePosBX", b.x);
    xml::QueryFloat(shape, "TonguePosBY", b.y);
    xml::QueryFloat(shape, "TonguePosBZ", b.z);
}

void Serializer::LoadSnakeTuning(Snake& snake) {
    TiXmlDocument document;
    if (!LoadCharacterRoot(document, "Data\\Snake.xml")) return;
    ReadTuningKeys(xml::FirstElement(&document), snake, "Data/Snake.xml");
}

void Serializer::LoadCharacterTuning(Character& character) {
    // The kind decides the reader; a type id outside 1 to 3, or a class that
    // does not match its id, reads nothing.
    switch (character.GetType()) {
        case ObjectType::Pelican:
            if (auto* pelican = dynamic_cast<Pelican*>(&character)) LoadPelicanTuning(*pelican);
            break;
        case ObjectType::Frog:
            if (auto* frog = dynamic_cast<Frog*>(&character)) LoadFrogTuning(*frog);
            break;
        case ObjectType::Snake:
            if (auto* snake = dynamic_cast<Snake*>(&character)) LoadSnakeTuning(*snake);
            break;
        default:
            break;
    }
}
