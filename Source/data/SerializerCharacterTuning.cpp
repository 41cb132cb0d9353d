#include <map>
#include <string>

#include "characters/Frog.h"
#include "characters/Pelican.h"
#include "characters/Snake.h"
#include "data/CharacterTuningKeys.h"
#include "data/Serializer.h"
#include "engine/Console.h"
#include "objects/ObjectType.h"
#include "platform/Paths.h"

// Data/Pelican.xml, Data/Frog.xml, Data/Snake.xml: the files of the three
// character bars. Each reader takes only the keys of its kind
// (CharacterTuningKeys); a missing element, or an attribute that is missing
// or does not parse, leaves the character's value alone. The writer walks the
// same keys, so a file is written in the shape it is read.

namespace {

// Reads every key from the first child of the root named after its group.
void ReadTuningKeys(const TiXmlElement* root, Character& character, const char* path) {
    std::map<std::string, const TiXmlElement*> elements;
    for (const CharacterTuningKey& key : CharacterTuningKeys(character)) {
        if (!key.ReadBack()) continue;
        auto known = elements.find(key.group);
        if (known == elements.end()) known = elements.emplace(key.group, xml::FirstChild(root, key.group)).first;
        const TiXmlElement* element = known->second;
        if (element == nullptr) continue;
        if (!key.isInt) {
            xml::QueryFloat(element, key.attribute, *static_cast<float*>(key.field));
            continue;
        }
        auto& field = *static_cast<int32_t*>(key.field);
        if (!key.IsBounded()) {
            xml::QueryInt(element, key.attribute, field);
            continue;
        }
        int64_t read = 0;
        if (xml::QueryIntInRange(element, key.attribute, key.low, key.high, field, read) != xml::IntRead::kOutside) {
            continue;
        }
        // The value in the field stays only when it is one the range allows.
        if (field < key.low || field > key.high) field = key.fallback;
        ConsoleLine(path, "%s %lld lies outside %d to %d; %d is kept", key.attribute, static_cast<long long>(read),
                    key.low, key.high, field);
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
    pelican.m_tuningRead = true;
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
    frog.m_tuningRead = true;
}

void Serializer::LoadSnakeTuning(Snake& snake) {
    TiXmlDocument document;
    if (!LoadCharacterRoot(document, "Data\\Snake.xml")) return;
    ReadTuningKeys(xml::FirstElement(&document), snake, "Data/Snake.xml");
    snake.m_tuningRead = true;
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

bool Serializer::SaveCharacterTuning(Character& character) {
    const std::string& name = character.m_tweakBar.Name();
    const std::string file = "Data/" + name + ".xml";
    if (character.m_tweakBar.Variables().empty()) {
        ConsoleLine("Serializer", "The %s tuning bar holds no values; %s is left as it is", name.c_str(), file.c_str());
        return false;
    }
    if (!character.m_tuningRead) {
        ConsoleLine("Serializer", "No %s tuning was read; %s is left as it is", name.c_str(), file.c_str());
        return false;
    }
    if (!CheckSafeFileName(name, "tuning bar") || !xml::IsXmlName(name)) return false;

    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, name);
    // Elements in the order of first use; a group met again (the frog's
    // closing "Explosion") is the element made first. A key of no group is
    // an attribute of the root.
    std::map<std::string, TiXmlElement*> elements;
    for (const CharacterTuningKey& key : CharacterTuningKeys(character)) {
        if (!key.OnBar()) continue;
        TiXmlElement*& element = elements[key.group];
        if (element == nullptr) element = key.group[0] == '\0' ? root : xml::AddElement(*root, key.group);
        if (key.isInt) {
            xml::WriteInt(*element, key.attribute, *static_cast<const int32_t*>(key.field));
        } else {
            xml::WriteFloat(*element, key.attribute, *static_cast<const float*>(key.field));
        }
    }
    return xml::SaveDocument(document, FilePath(file));
}
