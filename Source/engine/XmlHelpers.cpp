#include "engine/XmlHelpers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Console.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

namespace xml {

namespace {

// The blanks "%d" and "%lf" skip, whatever the locale says.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Skips blanks and one '+', as scanf does; from_chars takes only a '-'.
const char* SkipToNumber(const char* text) {
    while (IsBlank(*text)) ++text;
    if (*text == '+') {
        ++text;
        if (*text == '-' || *text == '+') return nullptr;
    }
    return text;
}

bool IsNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 128; }

bool IsNameChar(unsigned char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

}  // namespace

std::string FormatFloat(double value) {
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::string FormatInt(int32_t value) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {

// The plain decimals the program writes ("-12.500000"): at most 15 digits,
// no exponent. Their digits as a whole number N and the count k of digits
// after the point are both exact in a double, and so is 10^k (k <= 22), so
// one division gives the correctly rounded value of the decimal, which is
// what from_chars gives. False, to leave the text to from_chars, for anything
// else.
bool ParsePlainDecimal(const char* text, double& value) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    // The digits before the point, then those after it, as one whole number;
    // past 15 digits the sum may wrap, but the text is then left to
    // from_chars.
    uint64_t whole = 0;
    const char* first = p;
    for (; static_cast<unsigned>(*p - '0') < 10u; ++p) whole = whole * 10 + static_cast<uint64_t>(*p - '0');
    int digits = static_cast<int>(p - first);
    int fraction = 0;
    if (*p == '.') {
        const char* after = ++p;
        for (; static_cast<unsigned>(*p - '0') < 10u; ++p) whole = whole * 10 + static_cast<uint64_t>(*p - '0');
        fraction = static_cast<int>(p - after);
        digits += fraction;
    }
    if (digits > 15) return false;
    if (digits == 0 || *p == 'e' || *p == 'E') return false;
    double parsed = static_cast<double>(whole);
    if (fraction > 0) parsed /= kPowersOfTen[fraction];
    value = negative ? -parsed : parsed;
    return true;
}

}  // namespace

bool ParseDouble(const char* text, double& value) {
    if (text == nullptr) return false;
    const char* start = SkipToNumber(text);
    if (start == nullptr) return false;
    if (ParsePlainDecimal(start, value)) return true;
    double parsed = 0.0;
    auto result = std::from_chars(start, start + std::strlen(start), parsed, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool ParseFloat(const char* text, float& value) {
    double parsed = 0.0;
    if (!ParseDouble(text, parsed)) return false;
    if (std::fabs(parsed) > std::numeric_limits<float>::max()) return false;
    value = static_cast<float>(parsed);
    return true;
}

bool ParseInt(const char* text, int32_t& value) {
    if (text == nullptr) return false;
    const char* start = SkipToNumber(text);
    if (start == nullptr) return false;
    int64_t parsed = 0;
    auto result = std::from_chars(start, start + std::strlen(start), parsed);
    if (result.ec != std::errc()) return false;
    value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(parsed)));
    return true;
}

bool ParseInt64(const char* text, int64_t& value) {
    if (text == nullptr) return false;
    const char* start = SkipToNumber(text);
    if (start == nullptr) return false;
    int64_t parsed = 0;
    auto result = std::from_chars(start, start + std::strlen(start), parsed);
    if (result.ec == std::errc::result_out_of_range) {
        value = *start == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        return true;
    }
    if (result.ec != std::errc()) return false;
    value = parsed;
    return true;
}

bool IsXmlName(std::string_view name) {
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name) {
        if (!IsNameChar(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

TiXmlElement* AddElement(TiXmlNode& parent, const char* name) {
    return parent.LinkEndChild(new TiXmlElement(name))->ToElement();
}

const TiXmlElement* FirstChild(const TiXmlNode* parent, const char* name) {
    return parent != nullptr ? parent->FirstChildElement(name) : nullptr;
}

TiXmlElement* FirstChild(TiXmlNode* parent, const char* name) {
    return parent != nullptr ? parent->FirstChildElement(name) : nullptr;
}

const TiXmlElement* FirstElement(const TiXmlNode* parent) {
    return parent != nullptr ? parent->FirstChildElement() : nullptr;
}

TiXmlElement* FirstElement(TiXmlNode* parent) { return parent != nullptr ? parent->FirstChildElement() : nullptr; }

const TiXmlElement* NextSibling(const TiXmlElement* element, const char* name) {
    return element != nullptr ? element->NextSiblingElement(name) : nullptr;
}

const TiXmlElement* NextElement(const TiXmlElement* element) {
    return element != nullptr ? element->NextSiblingElement() : nullptr;
}

void WriteFloat(TiXmlElement& element, const char* name, double value) {
    element.SetAttribute(name, FormatFloat(value).c_str());
}

void WriteInt(TiXmlElement& element, const char* name, int32_t value) {
    element.SetAttribute(name, FormatInt(value).c_str());
}

void WriteBool(TiXmlElement& element, const char* name, uint8_t value) { WriteInt(element, name, value != 0 ? 1 : 0); }

void WriteText(TiXmlElement& element, const char* name, const std::string& value) {
    element.SetAttribute(name, value.c_str());
}

const char* AttributeText(const TiXmlElement* element, const char* name) {
    return element != nullptr ? element->Attribute(name) : nullptr;
}

TiXmlElement* WriteVector3(TiXmlElement& parent, const char* name, float x, float y, float z) {
    TiXmlElement* element = AddElement(parent, name);
    WriteFloat(*element, "x", x);
    WriteFloat(*element, "y", y);
    WriteFloat(*element, "z", z);
    return element;
}

TiXmlElement* WriteVector3(TiXmlElement& parent, const char* name, const Vector3& v) {
    return WriteVector3(parent, name, v.x, v.y, v.z);
}

TiXmlElement* WriteVector4(TiXmlElement& parent, const char* name, float x, float y, float z, float w) {
    TiXmlElement* element = WriteVector3(parent, name, x, y, z);
    WriteFloat(*element, "w", w);
    return element;
}

TiXmlElement* WriteVector4(TiXmlElement& parent, const char* name, const Vector4& v) {
    return WriteVector4(parent, name, v.x, v.y, v.z, v.w);
}

namespace {

// The components "x", "y", "z" and "w" of one element, gathered in one walk
// over its attributes (up to the last wanted one found); each takes the first
// attribute of its name, as a search by name would, and a missing or
// unreadable one reads 0.
class Components {
public:
    explicit Components(int wanted) : m_wanted(wanted) {}

    bool Complete() const { return m_found >= m_wanted; }

    void Offer(const char* name, const char* value) {
        if (name == nullptr || name[0] == '\0' || name[1] != '\0') return;
        int index = -1;
        switch (name[0]) {
            case 'x': index = 0; break;
            case 'y': index = 1; break;
            case 'z': index = 2; break;
            case 'w': index = 3; break;
            default: break;
        }
        if (index >= 0 && index < m_wanted && m_texts[index] == nullptr) {
            m_texts[index] = value;
            ++m_found;
        }
    }

    void Read(float (&components)[4]) const {
        for (int i = 0; i < 4; ++i) {
            components[i] = 0.0f;
            ParseFloat(m_texts[i], components[i]);
        }
    }

private:
    const char* m_texts[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_wanted;
    int m_found = 0;
};

void ReadComponents(const TiXmlElement* source, int wanted, float (&components)[4]) {
    Components gathered(wanted);
    for (const TiXmlAttribute* attribute = source != nullptr ? source->FirstAttribute() : nullptr;
         attribute != nullptr && !gathered.Complete(); attribute = attribute->Next()) {
        gathered.Offer(attribute->Name(), attribute->Value());
    }
    gathered.Read(components);
}

void ReadComponents(const Element* source, int wanted, float (&components)[4]) {
    Components gathered(wanted);
    const uint32_t count = source != nullptr ? source->AttributeCount() : 0;
    for (uint32_t i = 0; i < count && !gathered.Complete(); ++i) {
        gathered.Offer(source->Attributes()[i].name, source->Attributes()[i].value);
    }
    gathered.Read(components);
}

template <class E>
Vector3 Vector3Of(const E* element, const char* child) {
    const E* source = child != nullptr ? FirstChild(element, child) : element;
    float c[4];
    ReadComponents(source, 3, c);
    return Vector3(c[0], c[1], c[2]);
}

template <class E>
Vector4 Vector4Of(const E* element, const char* child) {
    const E* source = child != nullptr ? FirstChild(element, child) : element;
    float c[4];
    ReadComponents(source, 4, c);
    return Vector4(c[0], c[1], c[2], c[3]);
}

constexpr const char* kControlPointNames[4] = {"ControlPointA", "ControlPointB", "ControlPointC", "ControlPointD"};

template <class E>
BezierSegment CurveOf(const E* curve) {
    BezierSegment segment;
    segment.SetControlPoints(ReadVector3(curve, kControlPointNames[0]), ReadVector3(curve, kControlPointNames[1]),
                             ReadVector3(curve, kControlPointNames[2]), ReadVector3(curve, kControlPointNames[3]));
    return segment;
}

}  // namespace

Vector3 ReadVector3(const TiXmlElement* element, const char* child) { return Vector3Of(element, child); }
Vector3 ReadVector3(const Element* element, const char* child) { return Vector3Of(element, child); }
Vector4 ReadVector4(const TiXmlElement* element, const char* child) { return Vector4Of(element, child); }
Vector4 ReadVector4(const Element* element, const char* child) { return Vector4Of(element, child); }

TiXmlElement* WriteCurve(TiXmlElement& parent, const BezierSegment& segment) {
    TiXmlElement* curve = AddElement(parent, "Curve");
    for (int i = 0; i < 4; ++i) WriteVector3(*curve, kControlPointNames[i], segment.m_controlPoints[i]);
    return curve;
}

BezierSegment ReadCurve(const TiXmlElement* curve) { return CurveOf(curve); }
BezierSegment ReadCurve(const Element* curve) { return CurveOf(curve); }

// ---- Read-only elements -------------------------------------------------

// Most names differ from the one looked for in their first byte: that byte
// is compared before the whole name.
namespace {
inline bool SameName(const char* a, const char* b) { return a[0] == b[0] && std::strcmp(a, b) == 0; }
}  // namespace

const char* Element::Attribute(const char* name) const {
    for (uint32_t i = 0; i < m_attributeCount; ++i) {
        if (SameName(m_attributes[i].name, name)) return m_attributes[i].value;
    }
    return nullptr;
}

const Element* Element::FirstChildElement(const char* name) const {
    for (const Element* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        if (SameName(child->m_name, name)) return child;
    }
    return nullptr;
}

const Element* Element::NextSiblingElement(const char* name) const {
    for (const Element* sibling = m_nextSibling; sibling != nullptr; sibling = sibling->m_nextSibling) {
        if (SameName(sibling->m_name, name)) return sibling;
    }
    return nullptr;
}



namespace {

// Skips past the first occurrence of the terminator, or to the end.
std::size_t SkipPast(std::string_view text, std::size_t from, std::string_view terminator) {
    const std::size_t found = text.find(terminator, from);
    return found == std::string_view::npos ? text.size() : found + terminator.size();
}

// The end of a start tag: the '>' after its attributes, quoted values skipped.
std::size_t SkipTag(std::string_view text, std::size_t from, bool& selfClosing) {
    char quote = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = i > from && text[i - 1] == '/';
            return i + 1;
        }
    }
    selfClosing = true;
    return text.size();
}

}  // namespace

bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('<', i);
        if (open == std::string_view::npos) break;
        const std::string_view rest = text.substr(open);
        if (rest.starts_with("<!--")) {
            i = SkipPast(text, open + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = SkipPast(text, open + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            i = SkipPast(text, open + 2, "?>");
        } else if (rest.starts_with("<!")) {
            i = SkipPast(text, open + 2, ">");
        } else if (rest.starts_with("</")) {
            if (depth > 0) --depth;
            i = SkipPast(text, open + 2, ">");
        } else {
            bool selfClosing = false;
            i = SkipTag(text, open + 1, selfClosing);
            if (!selfClosing && ++depth > limit) return true;
        }
    }
    return false;
}

namespace {

constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsPlainNameStart(char c) { return IsAsciiLetter(c) || c == '_'; }
constexpr bool IsPlainNameCharByRule(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ':';
}

// The rule above for every byte, looked up: names are most of the bytes.
struct PlainNameChars {
    bool of[256] = {};
    constexpr PlainNameChars() {
        for (int c = 0; c < 128; ++c) of[c] = IsPlainNameCharByRule(static_cast<char>(c));
    }
};
constexpr PlainNameChars kPlainNameChars;

inline bool IsPlainNameChar(char c) { return kPlainNameChars.of[static_cast<unsigned char>(c)]; }

// Whether the text holds a byte the plain reader leaves to TinyXML: one
// above 127 (encodings, a byte-order mark), a carriage return (line endings)
// or a zero. Eight bytes at a time; the tail byte by byte.
bool HoldsBytesForTinyXml(std::string_view text) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    auto hasZeroByte = [](uint64_t word) { return ((word - kOnes) & ~word & kHighs) != 0; };
    const char* p = text.data();
    const char* end = p + text.size();
    for (; end - p >= 8; p += 8) {
        uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        if ((word & kHighs) != 0 || hasZeroByte(word) || hasZeroByte(word ^ (kOnes * '\r'))) return true;
    }
    for (; p < end; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 128 || byte == '\r' || byte == 0) return true;
    }
    return false;
}

// The blanks between tags and attributes, looked up as the name bytes are.
struct PlainBlanks {
    bool of[256] = {};
    constexpr PlainBlanks() {
        for (const char c : {' ', '\t', '\n', '\v', '\f'}) of[static_cast<unsigned char>(c)] = true;
    }
};
constexpr PlainBlanks kPlainBlanks;

inline const char* SkipPlainBlanks(const char* p, const char* end) {
    while (p < end && kPlainBlanks.of[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

inline char* SkipPlainBlanks(char* p, const char* end) {
    while (p < end && kPlainBlanks.of[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

// After "</": the open element's name, blanks and '>'. The place after the
// '>', or null when the tag does not close that element.
template <class Char>
Char* SkipCloseTag(Char* p, const char* end, const char* name, std::size_t length) {
    if (static_cast<std::size_t>(end - p) < length || std::memcmp(p, name, length) != 0) return nullptr;
    p = SkipPlainBlanks(p + length, end);
    if (p >= end || *p != '>') return nullptr;
    return p + 1;
}

bool StartsWithXmlDeclaration(const char* p, const char* end) {
    static constexpr char kHeader[] = "<?xml";
    if (end - p < 5) return false;
    for (int i = 0; i < 5; ++i) {
        const char c = p[i] >= 'A' && p[i] <= 'Z' ? static_cast<char>(p[i] - 'A' + 'a') : p[i];
        if (c != kHeader[i]) return false;
    }
    return true;
}

}  // namespace

// ---- Read-only documents ---------------------------------------------------

void Document::Clear() {
    m_node = Element();
    m_text.reset();
    m_elements.Clear();
    m_attributes.Clear();
    m_characters.Clear();
    m_pending.clear();
    m_pendingNames.clear();
}

const char* Document::Keep(const char* text, std::size_t length) {
    char* kept = m_characters.Take(length + 1);
    std::memcpy(kept, text, length);
    kept[length] = '\0';
    return kept;
}

Element& Document::AddChild(Element& parent, Element*& lastChild, const char* name, std::size_t length) {
    Element& element = *m_elements.Take(1);
    element = Element();
    element.m_name = name;
    element.m_nameLength = static_cast<uint32_t>(length);
    if (lastChild != nullptr) {
        lastChild->m_nextSibling = &element;
    } else {
        parent.m_firstChild = &element;
    }
    lastChild = &element;
    return element;
}

void Document::KeepAttributes(Element& element) {
    element.m_attributeCount = static_cast<uint32_t>(m_pending.size());
    if (!m_pending.empty()) {
        Attr* kept = m_attributes.Take(m_pending.size());
        std::copy(m_pending.begin(), m_pending.end(), kept);
        element.m_attributes = kept;
    }
    m_pending.clear();
    m_pendingNames.clear();
}

bool Document::ParsePlain(std::string_view text, int depthLimit, bool& declared) {
    Clear();
    declared = false;
    // Bytes the plain reader leaves to TinyXML: a byte-order mark or any byte
    // above 127 (encodings), carriage returns (line endings) and zeros.
    if (HoldsBytesForTinyXml(text)) return false;
    // The names and values stay where they are in a copy of the text, each
    // ended by a zero written over the byte after it once that byte is read.
    m_text = std::make_unique_for_overwrite<char[]>(text.size() + 1);
    std::memcpy(m_text.get(), text.data(), text.size());
    m_text[text.size()] = '\0';
    if (ParsePlainInto(m_text.get(), m_text.get() + text.size(), depthLimit, declared)) return true;
    Clear();
    return false;
}

// Only blanks between tags, elements with quoted attributes that hold no
// entity, and declarations (read by TinyXML's own reader); anything else is
// given way on, and TinyXML reads the text.
bool Document::ParsePlainInto(char* p, char* const end, int depthLimit, bool& declared) {
    struct Open {
        Element* element;
        Element* lastChild;
    };
    std::vector<Open> open{{&m_node, nullptr}};
    p = SkipPlainBlanks(p, end);
    while (p < end) {
        if (*p != '<' || end - p < 2) return false;
        if (StartsWithXmlDeclaration(p, end)) {
            if (open.size() != 1) return false;
            // Read by TinyXML's own reader, for where it ends and whether it
            // reads at all; only elements are kept. The text from here on is
            // as it was, and ends with a zero.
            TiXmlDeclaration declaration;
            const char* after = declaration.Parse(p, nullptr, TIXML_DEFAULT_ENCODING);
            if (after == nullptr || after > end) return false;
            p += after - p;
            declared = true;
        } else if (IsPlainNameStart(p[1])) {
            char* start = ++p;
            while (p < end && IsPlainNameChar(*p)) ++p;
            char* const nameEnd = p;
            Element& element = AddChild(*open.back().element, open.back().lastChild, start,
                                        static_cast<std::size_t>(p - start));
            m_pending.clear();
            m_pendingNames.clear();
            for (;;) {
                p = SkipPlainBlanks(p, end);
                if (p >= end) return false;
                if (*p == '/') {
                    if (p + 1 >= end || p[1] != '>') return false;
                    p += 2;
                    *nameEnd = '\0';
                    KeepAttributes(element);
                    break;
                }
                if (*p == '>') {
                    ++p;
                    *nameEnd = '\0';
                    KeepAttributes(element);
                    open.push_back({&element, nullptr});
                    if (static_cast<int>(open.size()) - 1 > depthLimit) return false;
                    break;
                }
                if (!IsPlainNameStart(*p)) return false;
                char* const nameStart = p;
                while (p < end && IsPlainNameChar(*p)) ++p;
                const std::size_t nameLength = static_cast<std::size_t>(p - nameStart);
                p = SkipPlainBlanks(p, end);
                if (p >= end || *p != '=') return false;
                p = SkipPlainBlanks(p + 1, end);
                if (p >= end || (*p != '"' && *p != '\'')) return false;
                const char quote = *p++;
                start = p;
                auto* closing = static_cast<char*>(std::memchr(p, quote, static_cast<std::size_t>(end - p)));
                if (closing == nullptr) return false;
                // An entity is decoded by TinyXML's reader.
                if (std::memchr(p, '&', static_cast<std::size_t>(closing - p)) != nullptr) return false;
                p = closing;
                // A second attribute of one name is a fault TinyXML reports.
                // Past a few attributes the names seen are kept in a set, so
                // that an element of many attributes is read in linear time.
                const std::string_view attributeName(nameStart, nameLength);
                if (m_pending.size() < kNamesSeenInSet) {
                    for (const Attr& seen : m_pending) {
                        if (attributeName == seen.name) return false;
                    }
                } else {
                    if (m_pendingNames.empty()) {
                        for (const Attr& seen : m_pending) m_pendingNames.insert(seen.name);
                    }
                    if (!m_pendingNames.insert(attributeName).second) return false;
                }
                nameStart[nameLength] = '\0';
                *closing = '\0';
                m_pending.push_back({nameStart, start});
                ++p;
            }
        } else if (p[1] == '/') {
            if (open.size() < 2) return false;
            const Element& tag = *open.back().element;
            p = SkipCloseTag(p + 2, end, tag.m_name, tag.m_nameLength);
            if (p == nullptr) return false;
            open.pop_back();
        } else {
            return false;
        }
        p = SkipPlainBlanks(p, end);
    }
    return open.size() == 1 && (m_node.m_firstChild != nullptr || declared);
}

void Document::CopyChildren(const TiXmlNode& parent, Element& into) {
    Element* lastChild = nullptr;
    for (const TiXmlElement* child = parent.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        Element& element =
            AddChild(into, lastChild, Keep(child->ValueStr().data(), child->ValueStr().size()), child->ValueStr().size());
        m_pending.clear();
        for (const TiXmlAttribute* a = child->FirstAttribute(); a != nullptr; a = a->Next()) {
            const char* name = Keep(a->NameTStr().data(), a->NameTStr().size());
            const char* value = Keep(a->ValueStr().data(), a->ValueStr().size());
            m_pending.push_back({name, value});
        }
        KeepAttributes(element);
        CopyChildren(*child, element);
    }
}

void Document::CopyFrom(const TiXmlNode& node) {
    Clear();
    if (node.ToElement() != nullptr) {
        // The element itself is the one top-level element: copied as the
        // only child of a node that holds it.
        TiXmlElement holder("holder");
        holder.InsertEndChild(node);
        CopyChildren(holder, m_node);
    } else {
        CopyChildren(node, m_node);
    }
}

namespace {

// What LoadDocument does with a file's bytes once read, for TinyXML.
LoadResult LoadTinyXml(TiXmlDocument& document, const std::string& file, const std::vector<uint8_t>& bytes);

// The file's bytes, read whole; false, with the answer to give, when there
// is nothing to parse.
bool ReadXmlFile(const std::string& file, std::vector<uint8_t>& bytes, LoadResult& result) {
    std::string reason;
    if (regular_file::Read(file, regular_file::kXmlCap, bytes, reason)) return true;
    // Many data files are optional: only one that is there but cannot be
    // read is worth a line.
    std::string missing;
    if (regular_file::CheckPath(file, regular_file::kXmlCap, missing) == regular_file::Check::kMissing) {
        result = LoadResult::kMissing;
        return false;
    }
    ConsoleLine(file.c_str(), "the file %s", reason.c_str());
    result = LoadResult::kUnparsable;
    return false;
}

}  // namespace

LoadResult LoadDocument(Document& document, const std::string& path) {
    document.Clear();
    const std::string file = NormalizePath(path);
    std::vector<uint8_t> bytes;
    LoadResult result = LoadResult::kLoaded;
    if (!ReadXmlFile(file, bytes, result)) return result;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The program's own files take the plain reader, which keeps what
    // TinyXML would and gives way to it for anything else. It does not
    // recurse, and it gives way where elements nest too deep; it counts the
    // nesting as the scan below does, so that scan is needed after it only
    // where a declaration (which TinyXML's reader read) may have hidden tags.
    bool declared = false;
    if (!bytes.empty() && document.ParsePlain(text, kMaxDepth, declared)) {
        if (!declared || !NestsDeeperThan(text, kMaxDepth)) return LoadResult::kLoaded;
        document.Clear();
        ConsoleLine(file.c_str(), "elements nest deeper than %d levels", kMaxDepth);
        return LoadResult::kUnparsable;
    }
    TiXmlDocument tiny;
    result = LoadTinyXml(tiny, file, bytes);
    if (result == LoadResult::kLoaded) document.CopyFrom(tiny);
    return result;
}

// The documents the program edits and writes back are small: TinyXML reads
// them whole, so the plain reader has one tree to build.
LoadResult LoadDocument(TiXmlDocument& document, const std::string& path) {
    const std::string file = NormalizePath(path);
    std::vector<uint8_t> bytes;
    LoadResult result = LoadResult::kLoaded;
    if (!ReadXmlFile(file, bytes, result)) return result;
    return LoadTinyXml(document, file, bytes);
}

namespace {

LoadResult LoadTinyXml(TiXmlDocument& document, const std::string& file, const std::vector<uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // TinyXML's parser recurses once per level of nesting; a hostile file
    // must not reach the end of the stack.
    if (NestsDeeperThan(text, kMaxDepth)) {
        ConsoleLine(file.c_str(), "elements nest deeper than %d levels", kMaxDepth);
        return LoadResult::kUnparsable;
    }
    // The library's own file reader decides the byte-order mark and the line
    // endings; it reads the bytes already checked, from memory.
    // An empty file gets the parser's own "document empty" error.
    if (bytes.empty()) {
        document.Parse("");
    } else {
        // Without a tab size the parser keeps no row and column for every
        // node (nothing reads them), which is a good part of its time; a file
        // that does not parse is parsed again with them, for the error's line.
        const int tabSize = document.TabSize();
        document.SetTabSize(0);
        std::FILE* memory = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
        bool loaded = memory != nullptr && document.LoadFile(memory);
        if (memory != nullptr) std::fclose(memory);
        document.SetTabSize(tabSize);
        if (loaded) return LoadResult::kLoaded;
        memory = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
        loaded = memory != nullptr && document.LoadFile(memory);
        if (memory != nullptr) std::fclose(memory);
        if (loaded) return LoadResult::kLoaded;
    }
    ConsoleLine("Xml", "Could not read %s: %s (line %d, column %d)", file.c_str(), document.ErrorDesc(),
                document.ErrorRow(), document.ErrorCol());
    return LoadResult::kUnparsable;
}

}  // namespace

std::string PrintDocument(const TiXmlDocument& document) {
    // The library's own file printer decides the byte-order mark and the
    // layout; it prints into memory so the file can be replaced atomically.
    char* bytes = nullptr;
    std::size_t size = 0;
    FILE* memory = open_memstream(&bytes, &size);
    if (memory == nullptr) return {};
    document.SaveFile(memory);
    std::fclose(memory);
    std::string text(bytes, size);
    std::free(bytes);
    return text;
}

bool SaveDocument(const TiXmlDocument& document, const std::string& path) {
    const std::string text = PrintDocument(document);
    if (text.empty()) {
        ConsoleLine("Xml", "Could not write %s: the document printed nothing", NormalizePath(path).c_str());
        return false;
    }
    return WriteFileAtomically(path, text);
}

}  // namespace xml
