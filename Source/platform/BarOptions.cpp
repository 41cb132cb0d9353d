/*
 * Small scanners turn option texts into statements and typed values. A definition is cut into
 * lines, and for each one the bar and optional entry name are read before the key=value list; a
 * variable's own definition goes straight to that same list reader. Parameter values stay plain
 * strings here, and the caller picks the value parser that suits the key. The scanners share no
 * state beyond the cursor "at", which each helper moves forward for the next. Definitions,
 * parameter lists and enum labels are collected locally first, so a failed parse leaves the
 * caller's vector as it was.
 */
#include "platform/BarOptions.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace bars {
namespace {

// Carriage return counts as a space so that lines ending in "\r\n" parse like the others. Newline
// does not: the two list parsers split on it or replace it beforehand.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsQuote(char c) { return c == '\'' || c == '"' || c == '`'; }
// The cast matters because isalnum is undefined for negative values, which a plain char can hold
// for non-ASCII bytes.
bool IsKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

void SkipSpaces(const std::string& text, size_t& at) {
    while (at < text.size() && IsSpace(text[at])) ++at;
}

// A quoted text runs to the same quote; an unquoted one to the first space
// (or the first stop character when one is given).
bool ReadToken(const std::string& text, size_t& at, std::string& token, const char* stops, std::string& error) {
    token.clear();
    if (at < text.size() && IsQuote(text[at])) {
        // There is no escape character; a text holding one kind of quote has to be wrapped in
        // another kind.
        const char quote = text[at++];
        const size_t end = text.find(quote, at);
        if (end == std::string::npos) {
            error = "unclosed quote";
            return false;
        }
        token = text.substr(at, end - at);
        at = end + 1;
        return true;
    }
    while (at < text.size() && !IsSpace(text[at]) && std::strchr(stops, text[at]) == nullptr) token += text[at++];
    return true;
}

// Spaces may stand before '=' but not after it. "step= 0.1" stores an empty step, then reads "0"
// as the next key and fails because '.' is not '='. Parameters read before an error stay in the
// vector, so callers pass a temporary one.
bool ParseParameterList(const std::string& text, size_t at, std::vector<BarParameter>& parameters,
                        std::string& error) {
    while (true) {
        SkipSpaces(text, at);
        if (at >= text.size()) return true;
        BarParameter parameter;
        while (at < text.size() && IsKeyChar(text[at])) parameter.key += text[at++];
        if (parameter.key.empty()) {
            error = std::string("unexpected character '") + text[at] + "'";
            return false;
        }
        SkipSpaces(text, at);
        if (at >= text.size() || text[at] != '=') {
            error = "parameter '" + parameter.key + "' has no value";
            return false;
        }
        ++at;
        // Nothing right after '=' is an empty value ("group=" takes a
        // variable out of its group).
        if (!ReadToken(text, at, parameter.value, "", error)) return false;
        parameters.push_back(std::move(parameter));
        // This catches text stuck to a closing quote, as in "a='1'b=2".
        if (at < text.size() && !IsSpace(text[at])) {
            error = "parameters must be separated by spaces";
            return false;
        }
    }
}

bool ParseStatement(const std::string& line, BarStatement& statement, std::string& error) {
    size_t at = 0;
    SkipSpaces(line, at);
    // Only the bar name stops at '/'. "Engine/Speed step=0.1" gives bar "Engine", entry "Speed"
    // and one parameter, while a quoted bar name may contain a slash.
    if (!ReadToken(line, at, statement.bar, "/", error)) return false;
    if (statement.bar.empty()) {
        error = "no bar name";
        return false;
    }
    if (at < line.size() && line[at] == '/') {
        ++at;
        statement.hasEntry = true;
        if (!ReadToken(line, at, statement.entry, "", error)) return false;
        if (statement.entry.empty()) {
            error = "no name after '/'";
            return false;
        }
    }
    if (at < line.size() && !IsSpace(line[at])) {
        error = "a space must follow the name";
        return false;
    }
    return ParseParameterList(line, at, statement.parameters, error);
}

}  // namespace

bool ParseDefinition(const std::string& text, std::vector<BarStatement>& statements, std::string& error) {
    size_t start = 0;
    std::vector<BarStatement> parsed;
    // With "<=", a text ending in a newline gets one last empty pass, which the blank-line check
    // skips. The last line sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        size_t probe = 0;
        SkipSpaces(line, probe);
        if (probe < line.size()) {
            BarStatement statement;
            if (!ParseStatement(line, statement, error)) return false;
            parsed.push_back(std::move(statement));
        }
        start = end + 1;
    }
    if (parsed.empty()) {
        error = "empty text";
        return false;
    }
    // Results are appended, so statements already in the vector are kept.
    for (auto& statement : parsed) statements.push_back(std::move(statement));
    return true;
}

bool ParseParameters(const std::string& text, std::vector<BarParameter>& parameters, std::string& error) {
    std::string flat = text;
    // Newlines become spaces even inside quotes, so a quoted value may span lines here, unlike in
    // ParseDefinition.
    for (char& c : flat) {
        if (c == '\n') c = ' ';
    }
    std::vector<BarParameter> parsed;
    if (!ParseParameterList(flat, 0, parsed, error)) return false;
    for (auto& parameter : parsed) parameters.push_back(std::move(parameter));
    return true;
}

bool ParseBoolValue(const std::string& value, bool& result) {
    std::string lower;
    for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true" || lower == "1") {
        result = true;
        return true;
    }
    if (lower == "false" || lower == "0") {
        result = false;
        return true;
    }
    return false;
}

// Numbers are written as they are read, so a false return can leave results partly overwritten:
// "10 x" with count 2 has already stored 10.
bool ParseIntValues(const std::string& value, int* results, int count) {
    const char* at = value.data();
    const char* end = value.data() + value.size();
    for (int i = 0; i < count; ++i) {
        while (at < end && IsSpace(*at)) ++at;
        // from_chars rejects a leading plus sign, so it is stepped over first.
        if (at < end && *at == '+') ++at;
        const auto [next, status] = std::from_chars(at, end, results[i]);
        if (status != std::errc() || next == at) return false;
        at = next;
        if (at < end && !IsSpace(*at)) return false;
    }
    while (at < end && IsSpace(*at)) ++at;
    return at == end;
}

bool ParseFloatValue(const std::string& value, double& result) {
    const char* at = value.data();
    const char* end = value.data() + value.size();
    while (at < end && IsSpace(*at)) ++at;
    if (at < end && *at == '+') ++at;
    const auto [next, status] = std::from_chars(at, end, result);
    if (status != std::errc() || next == at) return false;
    at = next;
    while (at < end && IsSpace(*at)) ++at;
    // Trailing text fails the parse after result has been set: "1.5x" stores 1.5 and returns
    // false.
    return at == end;
}

// On success the old labels are replaced, and a blank text succeeds with an empty list.
bool ParseEnumLabels(const std::string& value, std::vector<BarEnumLabel>& labels) {
    std::vector<BarEnumLabel> parsed;
    size_t at = 0;
    const std::string& text = value;
    while (true) {
        while (at < text.size() && (IsSpace(text[at]) || text[at] == ',')) ++at;
        if (at >= text.size()) break;
        BarEnumLabel label;
        const char* begin = text.data() + at;
        const char* end = text.data() + text.size();
        if (*begin == '+') ++begin;
        const auto [next, status] = std::from_chars(begin, end, label.value);
        if (status != std::errc() || next == begin) return false;
        at = static_cast<size_t>(next - text.data());
        SkipSpaces(text, at);
        if (at >= text.size() || text[at] != '{') return false;
        // The label ends at the first '}', so it may hold commas but no closing brace.
        const size_t close = text.find('}', at + 1);
        if (close == std::string::npos) return false;
        label.label = text.substr(at + 1, close - at - 1);
        at = close + 1;
        parsed.push_back(std::move(label));
    }
    labels = std::move(parsed);
    return true;
}

// Six digits hide the noise of a float widened to double: 0.1f is about 0.100000001 and prints as
// "0.1". Larger values lose digits, so 1234567 becomes "1.23457e+06".
std::string FormatFloat(double value) {
    char buffer[64];
    const auto [end, status] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (status != std::errc()) return "0";
    // to_chars writes no terminator, so the string is built from the end pointer.
    return std::string(buffer, end);
}

}  // namespace bars
