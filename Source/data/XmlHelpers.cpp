/*
 * Turns numbers, vectors and curves into XML attributes and elements and back, and moves whole
 * documents between memory and disk. Reading runs from the attribute's text through a parser into
 * a Query function, which writes its field only on success; the Read functions build on that by
 * filling in a fallback first. The lookups accept a null element and answer null, so they can be
 * chained without a test at each step. Numbers are formatted and parsed without regard to the
 * locale, so a file reads the same everywhere.
 */
#include "data/XmlHelpers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace xml {

namespace {

// The blanks "%d" and "%lf" skip, whatever the locale says.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Skips blanks and one '+', as scanf does; from_chars takes only a '-'.
const char* SkipToNumber(const char* text) {
    while (IsBlank(*text)) ++text;
    // "+5" is read as 5, but a second sign, as in "+-5", is no number and answers null.
    if (*text == '+') {
        ++text;
        if (*text == '-' || *text == '+') return nullptr;
    }
    return text;
}

// Bytes from 128 up count as letters, which lets the bytes of a UTF-8 name through without
// decoding them.
bool IsNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 128; }

bool IsNameChar(unsigned char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

}  // namespace

// Six decimals in fixed notation: 0.5 gives "0.500000". The largest double needs 309 digits before
// the point, so with sign, point and decimals it still fits the buffer.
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

// Reads the number at the start of the text and ignores what follows it: "1.5abc" gives 1.5. On
// failure `value` is left untouched, which the Query and Read functions rely on.
bool ParseDouble(const char* text, double& value) {
    if (text == nullptr) return false;
    const char* start = SkipToNumber(text);
    if (start == nullptr) return false;
    double parsed = 0.0;
    auto result = std::from_chars(start, start + std::strlen(start), parsed, std::chars_format::general);
    // from_chars also accepts "inf" and "nan"; the finite test turns them away.
    if (result.ec != std::errc() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool ParseFloat(const char* text, float& value) {
    double parsed = 0.0;
    if (!ParseDouble(text, parsed)) return false;
    // The range is tested before the cast, because converting a double beyond the float range is
    // undefined.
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
    // Parsing in 64 bits and keeping the low 32 lets unsigned values through: "4294967295" becomes
    // -1. A number beyond 64 bits has already failed above. Parsing stops at a decimal point, so
    // "3.7" gives 3.
    value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(parsed)));
    return true;
}

// The first character has the stricter rule: "a1" passes, "1a" does not. An empty name fails
// before name[0] is read.
bool IsXmlName(std::string_view name) {
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name) {
        if (!IsNameChar(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

TiXmlElement* AddElement(TiXmlNode& parent, const char* name) {
    // LinkEndChild takes ownership of the new element, so the caller must not delete the returned
    // pointer.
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

// The fallback stands both for an absent attribute and for text that does not parse.
float ReadFloat(const TiXmlElement* element, const char* name, float missing) {
    float value = missing;
    QueryFloat(element, name, value);
    return value;
}

int32_t ReadInt(const TiXmlElement* element, const char* name, int32_t missing) {
    int32_t value = missing;
    QueryInt(element, name, value);
    return value;
}

bool ReadBool(const TiXmlElement* element, const char* name, bool missing) {
    bool value = missing;
    QueryBool(element, name, value);
    return value;
}

std::string ReadText(const TiXmlElement* element, const char* name, const std::string& missing) {
    const char* text = AttributeText(element, name);
    return text != nullptr ? std::string(text) : missing;
}

bool QueryFloat(const TiXmlElement* element, const char* name, float& field) {
    return ParseFloat(AttributeText(element, name), field);
}

bool QueryDouble(const TiXmlElement* element, const char* name, double& field) {
    return ParseDouble(AttributeText(element, name), field);
}

bool QueryInt(const TiXmlElement* element, const char* name, int32_t& field) {
    return ParseInt(AttributeText(element, name), field);
}

bool QueryBool(const TiXmlElement* element, const char* name, bool& field) {
    int32_t value = 0;
    if (!ParseInt(AttributeText(element, name), value)) return false;
    // Any integer but 0 is true. Text written by WriteFloat works too, since "1.000000" parses as
    // 1; a word such as "true" fails and leaves the field as it was.
    field = value != 0;
    return true;
}

bool QueryText(const TiXmlElement* element, const char* name, std::string& field) {
    const char* text = AttributeText(element, name);
    if (text == nullptr) return false;
    field = text;
    return true;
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

Vector3 ReadVector3(const TiXmlElement* element, const char* child) {
    // Without a child name the components are read from the element itself. A named child that is
    // absent makes the source null, and each component then takes ReadFloat's default.
    const TiXmlElement* source = child != nullptr ? FirstChild(element, child) : element;
    return Vector3(ReadFloat(source, "x"), ReadFloat(source, "y"), ReadFloat(source, "z"));
}

Vector4 ReadVector4(const TiXmlElement* element, const char* child) {
    const TiXmlElement* source = child != nullptr ? FirstChild(element, child) : element;
    return Vector4(ReadFloat(source, "x"), ReadFloat(source, "y"), ReadFloat(source, "z"), ReadFloat(source, "w"));
}

namespace {
// Shared by WriteCurve and ReadCurve, so the names and their order cannot drift apart between
// writing and reading.
constexpr const char* kControlPointNames[4] = {"ControlPointA", "ControlPointB", "ControlPointC", "ControlPointD"};
}

TiXmlElement* WriteCurve(TiXmlElement& parent, const BezierSegment& segment) {
    TiXmlElement* curve = AddElement(parent, "Curve");
    for (int i = 0; i < 4; ++i) WriteVector3(*curve, kControlPointNames[i], segment.m_controlPoints[i]);
    return curve;
}

BezierSegment ReadCurve(const TiXmlElement* curve) {
    BezierSegment segment;
    // The points go in through SetControlPoints rather than straight into the array, as one
    // complete set.
    segment.SetControlPoints(ReadVector3(curve, kControlPointNames[0]), ReadVector3(curve, kControlPointNames[1]),
                             ReadVector3(curve, kControlPointNames[2]), ReadVector3(curve, kControlPointNames[3]));
    return segment;
}

LoadResult LoadDocument(TiXmlDocument& document, const std::string& path) {
    const std::string file = NormalizePath(path);
    std::error_code error;
    // The error_code overload does not throw. A folder or an unreachable path counts as missing
    // and prints nothing; the message below is for a file that exists but does not load.
    if (!std::filesystem::is_regular_file(file, error)) return LoadResult::kMissing;
    if (document.LoadFile(file.c_str())) return LoadResult::kLoaded;
    std::printf("Could not read %s: %s (line %d, column %d)\n", file.c_str(), document.ErrorDesc(),
                document.ErrorRow(), document.ErrorCol());
    return LoadResult::kUnparsable;
}

std::string PrintDocument(const TiXmlDocument& document) {
    // The library's own file printer decides the byte-order mark and the
    // layout; it prints into memory so the file can be replaced atomically.
    char* bytes = nullptr;
    std::size_t size = 0;
    FILE* memory = open_memstream(&bytes, &size);
    if (memory == nullptr) return {};
    document.SaveFile(memory);
    // The stream brings `bytes` and `size` up to date when it is flushed or closed, so the close
    // must come before the copy. The buffer then belongs to this function, which frees it.
    std::fclose(memory);
    std::string text(bytes, size);
    std::free(bytes);
    return text;
}

bool SaveDocument(const TiXmlDocument& document, const std::string& path) {
    const std::string text = PrintDocument(document);
    // An empty print means failure; stopping here keeps an existing file from being replaced by an
    // empty one.
    if (text.empty()) {
        std::printf("Could not write %s: the document printed nothing\n", NormalizePath(path).c_str());
        return false;
    }
    return WriteFileAtomically(path, text);
}

}  // namespace xml
