#include "data/Serializer.h"
#include "engine/Console.h"
#include "platform/Paths.h"
#include "screens/Word.h"

// Assets/Words/<name>.xml: one stand-alone word. The root is named after the
// word and holds one "Word" element, as the overlay files write theirs.

namespace {

constexpr const char* kWordFolder = "Assets/Words/";

// A name that cannot be an element name (a word typed "Game Over") still
// gets a readable file; the reader never looks at the root's name.
constexpr const char* kFallbackRoot = "Word";

}  // namespace

bool Serializer::SaveWord(const Word& word) {
    if (!CheckSafeFileName(word.m_name, "word")) return false;
    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, xml::IsXmlName(word.m_name) ? word.m_name.c_str() : kFallbackRoot);
    WriteWordElement(*root, word);
    return xml::SaveDocument(document, FilePath(kWordFolder + word.m_name + ".xml"));
}

void Serializer::LoadWord(Word& word, const std::string& fileName) {
    if (!CheckSafeFileName(fileName, "word file")) return;
    const std::string file = kWordFolder + fileName;
    TiXmlDocument document;
    if (xml::LoadDocument(document, FilePath(file)) != xml::LoadResult::kLoaded) return;
    const TiXmlElement* element = xml::FirstChild(xml::FirstElement(&document), "Word");
    if (element == nullptr) {
        ConsoleLine(file.c_str(), "the file has no \"Word\" element; the word stays empty");
        return;
    }
    // A word file's name is taken whole: it carries no letter of an overlay.
    ReadWordElement(element, word, file);
}
