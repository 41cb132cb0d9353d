#pragma once

#include <tinyxml.h>

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/BezierSegment.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"

// The conventions every XML file of the program shares, in one place, so that
// no reader dereferences a missing element and no number depends on the
// user's locale.
//
// Numbers: floats are written as "%f" of the value as a double (300 becomes
// "300.000000") and read as a double narrowed to float; ints are "%d"; bools
// are the int 1 or 0 and read any nonzero int as true. Reading accepts what
// "%lf" and "%d" accept (leading blanks, a sign, an exponent for floats,
// trailing text ignored) but always in the C locale.
//
// Every reader takes a possibly null element: a missing element reads exactly
// as an element whose attributes are all missing.
namespace xml {

// ---- Read-only documents ------------------------------------------------

// One attribute of a read-only element: name and value as TinyXML decodes
// them.
struct Attr {
    const char* name;
    const char* value;
};

// An element of a read-only document: the readers of the program's own
// files walk these. Its attributes lie in one array and its children follow
// it in document order, so a walk touches memory in the order it was read.
class Element {
public:
    const char* Value() const { return m_name; }
    std::string_view ValueStr() const { return {m_name, m_nameLength}; }
    const Attr* Attributes() const { return m_attributes; }
    uint32_t AttributeCount() const { return m_attributeCount; }
    // The first attribute of that name's value, or null.
    const char* Attribute(const char* name) const;
    const Element* FirstChildElement() const { return m_firstChild; }
    const Element* FirstChildElement(const char* name) const;
    const Element* NextSiblingElement() const { return m_nextSibling; }
    const Element* NextSiblingElement(const char* name) const;

private:
    friend class Document;
    const char* m_name = "";
    uint32_t m_nameLength = 0;
    uint32_t m_attributeCount = 0;
    const Attr* m_attributes = nullptr;
    const Element* m_firstChild = nullptr;
    const Element* m_nextSibling = nullptr;
};

// Fixed-size blocks handed out front to back; what is handed out never moves.
template <class T, std::size_t kBlock>
class Blocks {
public:
    // n consecutive items.
    T* Take(std::size_t n) {
        if (n > m_left) {
            const std::size_t size = n > kBlock ? n : kBlock;
            m_blocks.push_back(std::make_unique_for_overwrite<T[]>(size));
            m_next = m_blocks.back().get();
            m_left = size;
        }
        T* taken = m_next;
        m_next += n;
        m_left -= n;
        return taken;
    }
    void Clear() {
        m_blocks.clear();
        m_next = nullptr;
        m_left = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> m_blocks;
    T* m_next = nullptr;
    std::size_t m_left = 0;
};

// The elements and attributes of a whole document, held in blocks of
// elements, of attributes and of characters (or, for the plain reader, in
// its copy of the text). Only elements are kept: the program's readers never
// look at text, comments or declarations. A document is built by the plain
// reader straight from the text, or copied from the document TinyXML read
// where the plain reader gives way.
class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The document node: its children are the top-level elements.
    const Element* Node() const { return &m_node; }
    const Element* RootElement() const { return m_node.FirstChildElement(); }
    bool Empty() const { return RootElement() == nullptr; }
    void Clear();

    // The elements TinyXML's parser would build from the text, when the text
    // holds only declarations, elements and quoted attributes without
    // entities, with blanks between the tags (what the program writes);
    // false, and an empty document, for any other text, which TinyXML then
    // reads. It gives way also where elements nest deeper than the limit, and
    // says whether the text held a declaration.
    bool ParsePlain(std::string_view text, int depthLimit, bool& declared);
    // A copy of the elements under the node (the node itself when it is an
    // element; its child elements when it is a document).
    void CopyFrom(const TiXmlNode& node);

private:
    bool ParsePlainInto(char* p, char* end, int depthLimit, bool& declared);
    const char* Keep(const char* text, std::size_t length);
    void CopyChildren(const TiXmlNode& parent, Element& into);
    Element& AddChild(Element& parent, Element*& lastChild, const char* name, std::size_t length);
    void KeepAttributes(Element& element);

    Element m_node;
    // The plain reader's copy of the text, holding the names and values.
    std::unique_ptr<char[]> m_text;
    Blocks<Element, 4096> m_elements;
    Blocks<Attr, 8192> m_attributes;
    Blocks<char, 256 * 1024> m_characters;
    // The attributes of the element being read, before they are kept, and
    // their names once there are more than a few.
    std::vector<Attr> m_pending;
    std::unordered_set<std::string_view> m_pendingNames;
    static constexpr std::size_t kNamesSeenInSet = 16;
};

// ---- Numbers in the C locale -------------------------------------------

std::string FormatFloat(double value);
std::string FormatInt(int32_t value);

// False when the text is null or does not begin with a number; a value that
// is not finite (or too large for a float) counts as no number, so a broken
// file cannot put NaN into the game.
bool ParseDouble(const char* text, double& value);
bool ParseFloat(const char* text, float& value);
// Values outside the int range keep their low 32 bits, as "%d" does.
bool ParseInt(const char* text, int32_t& value);
// The whole number the text begins with; one past the 64-bit range reads as
// that range's end, so a range test still sees it as too large.
bool ParseInt64(const char* text, int64_t& value);

// ---- Names --------------------------------------------------------------

// True when TinyXML reads the text back as an element or attribute name:
// a letter (or any byte above 127) or '_' first, then letters, digits and
// "_-.:".
bool IsXmlName(std::string_view name);

// ---- Elements -----------------------------------------------------------

// Appends a new element as the last child of the parent and answers it.
TiXmlElement* AddElement(TiXmlNode& parent, const char* name);
inline TiXmlElement* AddElement(TiXmlNode& parent, const std::string& name) {
    return AddElement(parent, name.c_str());
}

// The first child element of that name, or null (also for a null parent).
const TiXmlElement* FirstChild(const TiXmlNode* parent, const char* name);
TiXmlElement* FirstChild(TiXmlNode* parent, const char* name);
// The first child element of any name, or null.
const TiXmlElement* FirstElement(const TiXmlNode* parent);
TiXmlElement* FirstElement(TiXmlNode* parent);
// The next sibling element of that name, or null.
const TiXmlElement* NextSibling(const TiXmlElement* element, const char* name);
// The next sibling that is an element, whatever its name, or null.
const TiXmlElement* NextElement(const TiXmlElement* element);

// The same for read-only elements.
inline const Element* FirstChild(const Element* parent, const char* name) {
    return parent != nullptr ? parent->FirstChildElement(name) : nullptr;
}
inline const Element* FirstElement(const Element* parent) {
    return parent != nullptr ? parent->FirstChildElement() : nullptr;
}
inline const Element* FirstElement(const Document* document) {
    return document != nullptr ? document->RootElement() : nullptr;
}
inline const Element* FirstChild(const Document* document, const char* name) {
    return document != nullptr ? document->Node()->FirstChildElement(name) : nullptr;
}
inline const Element* NextSibling(const Element* element, const char* name) {
    return element != nullptr ? element->NextSiblingElement(name) : nullptr;
}
inline const Element* NextElement(const Element* element) {
    return element != nullptr ? element->NextSiblingElement() : nullptr;
}

// The child elements of one name in document order, for range-for:
//   for (const TiXmlElement* skin : xml::Children(owned, "Skin")) ...
// A null parent or name == nullptr (any element) is allowed.
template <class ElementType, class NodeType>
class ChildrenOf {
public:
    class Iterator {
    public:
        Iterator(const ElementType* element, const char* name) : m_element(element), m_name(name) {}
        const ElementType* operator*() const { return m_element; }
        Iterator& operator++() {
            m_element = m_name != nullptr ? NextSibling(m_element, m_name) : NextElement(m_element);
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_element != other.m_element; }

    private:
        const ElementType* m_element;
        const char* m_name;
    };

    ChildrenOf(const NodeType* parent, const char* name) : m_parent(parent), m_name(name) {}
    Iterator begin() const {
        return Iterator(m_name != nullptr ? FirstChild(m_parent, m_name) : FirstElement(m_parent), m_name);
    }
    Iterator end() const { return Iterator(nullptr, m_name); }

private:
    const NodeType* m_parent;
    const char* m_name;
};

inline ChildrenOf<TiXmlElement, TiXmlNode> Children(const TiXmlNode* parent, const char* name) {
    return ChildrenOf<TiXmlElement, TiXmlNode>(parent, name);
}
inline ChildrenOf<Element, Element> Children(const Element* parent, const char* name) {
    return ChildrenOf<Element, Element>(parent, name);
}

// ---- Attribute writers --------------------------------------------------

void WriteFloat(TiXmlElement& element, const char* name, double value);
void WriteInt(TiXmlElement& element, const char* name, int32_t value);
// Any nonzero byte is written as 1.
void WriteBool(TiXmlElement& element, const char* name, uint8_t value);
void WriteText(TiXmlElement& element, const char* name, const std::string& value);

// ---- Attribute readers --------------------------------------------------

// The attribute's text, or null when the element or the attribute is missing.
const char* AttributeText(const TiXmlElement* element, const char* name);

// The same for read-only elements.
inline const char* AttributeText(const Element* element, const char* name) {
    return element != nullptr ? element->Attribute(name) : nullptr;
}

// The readers below take either kind of element: the files the program
// writes are built as TinyXML documents, the files it loads are read-only.
template <class E>
concept AttributeElement = std::same_as<E, TiXmlElement> || std::same_as<E, Element>;

// A missing or unreadable attribute leaves the field as it is; true when it
// was set.
template <AttributeElement E>
bool QueryFloat(const E* element, const char* name, float& field) {
    return ParseFloat(AttributeText(element, name), field);
}
template <AttributeElement E>
bool QueryDouble(const E* element, const char* name, double& field) {
    return ParseDouble(AttributeText(element, name), field);
}
template <AttributeElement E>
bool QueryInt(const E* element, const char* name, int32_t& field) {
    return ParseInt(AttributeText(element, name), field);
}
template <AttributeElement E>
bool QueryBool(const E* element, const char* name, bool& field) {
    int32_t value = 0;
    if (!ParseInt(AttributeText(element, name), value)) return false;
    field = value != 0;
    return true;
}
template <AttributeElement E>
bool QueryText(const E* element, const char* name, std::string& field) {
    const char* text = AttributeText(element, name);
    if (text == nullptr) return false;
    field = text;
    return true;
}

// An int that its use holds to [low, high]: kInRange sets the field;
// kOutside leaves it and gives the number read (a number past the int's own
// range included, which "%d" would wrap into it); kMissing leaves it.
enum class IntRead { kMissing, kInRange, kOutside };
template <AttributeElement E>
IntRead QueryIntInRange(const E* element, const char* name, int32_t low, int32_t high, int32_t& field,
                        int64_t& read) {
    if (!ParseInt64(AttributeText(element, name), read)) return IntRead::kMissing;
    if (read < low || read > high) return IntRead::kOutside;
    field = static_cast<int32_t>(read);
    return IntRead::kInRange;
}

// A missing or unreadable attribute gives the default the file kind names.
template <AttributeElement E>
float ReadFloat(const E* element, const char* name, float missing = 0.0f) {
    float value = missing;
    QueryFloat(element, name, value);
    return value;
}
template <AttributeElement E>
int32_t ReadInt(const E* element, const char* name, int32_t missing) {
    int32_t value = missing;
    QueryInt(element, name, value);
    return value;
}
template <AttributeElement E>
bool ReadBool(const E* element, const char* name, bool missing = false) {
    bool value = missing;
    QueryBool(element, name, value);
    return value;
}
template <AttributeElement E>
std::string ReadText(const E* element, const char* name, const std::string& missing = {}) {
    const char* text = AttributeText(element, name);
    return text != nullptr ? std::string(text) : missing;
}

// ---- Vectors and curves -------------------------------------------------

// A child element of that name with float attributes "x", "y", "z" (and "w").
TiXmlElement* WriteVector3(TiXmlElement& parent, const char* name, float x, float y, float z);
TiXmlElement* WriteVector3(TiXmlElement& parent, const char* name, const Vector3& v);
TiXmlElement* WriteVector4(TiXmlElement& parent, const char* name, float x, float y, float z, float w);
TiXmlElement* WriteVector4(TiXmlElement& parent, const char* name, const Vector4& v);

// With a child name, the first child element of that name (missing: zeros);
// with none, the element's own attributes. A missing component reads 0.
Vector3 ReadVector3(const TiXmlElement* element, const char* child);
Vector4 ReadVector4(const TiXmlElement* element, const char* child);
Vector3 ReadVector3(const Element* element, const char* child);
Vector4 ReadVector4(const Element* element, const char* child);

// A "Curve" element of four control points "ControlPointA" to "D".
TiXmlElement* WriteCurve(TiXmlElement& parent, const BezierSegment& segment);
// Missing control points read as the origin; the segment's box and unit
// step are computed from what was read.
BezierSegment ReadCurve(const TiXmlElement* curve);
BezierSegment ReadCurve(const Element* curve);

// ---- Documents ----------------------------------------------------------

enum class LoadResult { kLoaded, kMissing, kUnparsable };

// The deepest nesting of elements a document may have: the parser recurses
// once per level, and the shipped files nest fewer than ten deep.
constexpr int kMaxDepth = 256;

// True when the elements of the text nest deeper than the limit (comments,
// declarations, character data and quoted attribute values are skipped).
bool NestsDeeperThan(std::string_view text, int limit);

// Loads a document from a path (either separator). A file that is not there
// answers kMissing quietly, since many data files are optional; one that is
// not a regular file, is larger than the cap for XML files, nests deeper than
// kMaxDepth or does not parse prints a console line with the reason (the
// parser's error and line) and answers kUnparsable. TinyXML reads it.
LoadResult LoadDocument(TiXmlDocument& document, const std::string& path);
// The same into a read-only document: the plain reader builds it straight
// from the file; where it gives way, TinyXML reads the file as above and its
// elements are copied. Answers and console lines as above.
LoadResult LoadDocument(Document& document, const std::string& path);

// The bytes TinyXML's printer gives for the document: the byte-order mark
// first only when the document was loaded from a file that had one, then the
// nodes one per line, indented by depth.
std::string PrintDocument(const TiXmlDocument& document);

// Prints the document and writes it atomically (temporary file in the same
// folder, checked close, rename). A failure leaves the old file whole and
// prints a console line; false is answered.
bool SaveDocument(const TiXmlDocument& document, const std::string& path);

}  // namespace xml
