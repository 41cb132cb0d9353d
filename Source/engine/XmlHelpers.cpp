#include "engine/XmlHelpers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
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

bool ParseDouble(const char* text, double& value) {
    if (text == nullptr) return false;
    const char* start = SkipToNumber(text);
    if (start == nullptr) return false;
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
    const TiXmlElement* source = child != nullptr ? FirstChild(element, child) : element;
    return Vector3(ReadFloat(source, "x"), ReadFloat(source, "y"), ReadFloat(source, "z"));
}

Vector4 ReadVector4(const TiXmlElement* element, const char* child) {
    const TiXmlElement* source = child != nullptr ? FirstChild(element, child) : element;
    return Vector4(ReadFloat(source, "x"), ReadFloat(source, "y"), ReadFloat(source, "z"), ReadFloat(source, "w"));
}

namespace {
constexpr const char* kControlPointNames[4] = {"ControlPointA", "ControlPointB", "ControlPointC", "ControlPointD"};
}

TiXmlElement* WriteCurve(TiXmlElement& parent, const BezierSegment& segment) {
    TiXmlElement* curve = AddElement(parent, "Curve");
    for (int i = 0; i < 4; ++i) WriteVector3(*curve, kControlPointNames[i], segment.m_controlPoints[i]);
    return curve;
}

BezierSegment ReadCurve(const TiXmlElement* curve) {
    BezierSegment segment;
    segment.SetControlPoints(ReadVector3(curve, kControlPointNames[0]), ReadVector3(curve, kControlPointNames[1]),
                             ReadVector3(curve, kControlPointNames[2]), ReadVector3(curve, kControlPointNames[3]));
    return segment;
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

LoadResult LoadDocument(TiXmlDocument& document, const std::string& path) {
    const std::string file = NormalizePath(path);
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!regular_file::Read(file, regular_file::kXmlCap, bytes, reason)) {
        // Many data files are optional: only one that is there but cannot be
        // read is worth a line.
        std::string missing;
        if (regular_file::CheckPath(file, regular_file::kXmlCap, missing) == regular_file::Check::kMissing) {
            return LoadResult::kMissing;
        }
        ConsoleLine(file.c_str(), "the file %s", reason.c_str());
        return LoadResult::kUnparsable;
    }
    // The parser recurses once per level of nesting; a hostile file must not
    // reach the end of the stack.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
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
        std::FILE* memory = fmemopen(bytes.data(), bytes.size(), "rb");
        const bool loaded = memory != nullptr && document.LoadFile(memory);
        if (memory != nullptr) std::fclose(memory);
        if (loaded) return LoadResult::kLoaded;
    }
    ConsoleLine("Xml", "Could not read %s: %s (line %d, column %d)", file.c_str(), document.ErrorDesc(),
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
